/*
 * Gathers the lines and counts of an import and turns them into text.
 */
#include "importer/import_report.h"

#include "import/report_text.h"

namespace inv::importer {

void ImportReport::refuse(const std::string& where, const std::string& why) {
  ++refused;
  if (refused == 1) say("Refused rows:");
  // With LISTED at 1000, refusal 1001 adds the one closing line, and from 1002 on only the count
  // rises.
  if (refused <= LISTED) say("  " + where + ": " + why);
  else if (refused == LISTED + 1) say("  (further refused rows are counted, not listed)");
}

std::string ImportReport::text() const {
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

std::string count(std::size_t n, const std::string& one, const std::string& many) {
  return importing::grouped(n) + " " + (n == 1 ? one : many);
}

}  // namespace inv::importer

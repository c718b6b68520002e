#include <algorithm>

#include "reports/family/report_def.h"

namespace inv::reports {

std::string notes_line(const std::string& notes, int k) {
  const std::size_t from = static_cast<std::size_t>(NOTES_LINE_WIDTH) * static_cast<std::size_t>(k - 1);
  std::string line = from < notes.size() ? notes.substr(from, NOTES_LINE_WIDTH) : std::string();
  line.resize(NOTES_LINE_WIDTH, ' ');
  return line;
}

int last_notes_line(const std::string& notes, int lines) {
  const std::size_t end = std::min(notes.size(), static_cast<std::size_t>(NOTES_LINE_WIDTH) * lines);
  if (end == 0) return 0;
  const std::size_t last = notes.find_last_not_of(' ', end - 1);
  return last == std::string::npos ? 0 : static_cast<int>(last / NOTES_LINE_WIDTH) + 1;
}

}  // namespace inv::reports

/*
 * Gives reports a notes text as numbered lines of fixed width, and finds where its written part
 * ends. Each call splits the whole text again, so a loop over lines does better to call
 * notes_lines once.
 */
#include <algorithm>

#include "data/records/notes.h"
#include "platform/runtime/values/strings.h"
#include "reports/family/report_def.h"

namespace inv::reports {

namespace {
constexpr int WIDTH = data::NotesRecord::LINE_LENGTH;
}  // namespace

std::vector<std::string> notes_lines(const std::string& notes) { return rt::fixed_lines(notes, WIDTH); }

std::string notes_line(const std::string& notes, int k) {
  const std::vector<std::string> lines = notes_lines(notes);
  return k >= 1 && k <= static_cast<int>(lines.size()) ? lines[static_cast<std::size_t>(k - 1)]
                                                          : std::string(static_cast<std::size_t>(WIDTH), ' ');
}

int last_notes_line(const std::string& notes, int lines) {
  const std::vector<std::string> all = notes_lines(notes);
  int last = std::min(lines, static_cast<int>(all.size()));
  while (last > 0 && rt::blank(all[static_cast<std::size_t>(last - 1)])) --last;
  return last;
}

}  // namespace inv::reports

/*
 * Treats a notes text as lines of WIDTH characters stored end to end, with no separators.
 */
#include <algorithm>

#include "data/records/notes.h"
#include "reports/family/report_def.h"

namespace inv::reports {

namespace {
constexpr std::size_t WIDTH = data::NotesRecord::LINE_LENGTH;
}  // namespace

std::string notes_line(const std::string& notes, int k) {
  const std::size_t from = WIDTH * static_cast<std::size_t>(k - 1);
  // substr throws for a start beyond the text, so such a line becomes all blanks instead.
  std::string line = from < notes.size() ? notes.substr(from, WIDTH) : std::string();
  line.resize(WIDTH, ' ');
  return line;
}

int last_notes_line(const std::string& notes, int lines) {
  const std::size_t end = std::min(notes.size(), WIDTH * static_cast<std::size_t>(lines));
  if (end == 0) return 0;
  const std::size_t last = notes.find_last_not_of(' ', end - 1);
  return last == std::string::npos ? 0 : static_cast<int>(last / WIDTH) + 1;
}

}  // namespace inv::reports

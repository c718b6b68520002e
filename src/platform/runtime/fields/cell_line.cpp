#include "platform/runtime/fields/cell_line.h"

#include "platform/runtime/text/cells.h"
#include "platform/runtime/text/graphemes.h"
#include "platform/runtime/text/normalization.h"
#include "platform/runtime/text/utf8.h"

namespace inv::rt::cell_line {

namespace {

int cells_of(std::string_view s) { return static_cast<int>(text::cells(s)); }

std::size_t trailing_blanks(std::string_view line) { return line.size() - (line.find_last_not_of(' ') + 1); }

// The line made again from its parts, normalised where they meet, at the
// width it had: false when what was put in needs more cells than the blanks
// at the end give. `at` stands after the first part and the text.
bool remake(std::string& line, std::size_t& at, std::string_view before, std::string_view text,
            std::string_view after) {
  const int width = cells_of(line);
  std::string head = text::nfc(std::string(before) + std::string(text));
  std::string made = text::nfc(head + std::string(after));
  const int over = cells_of(made) - width;
  if (over > 0) {
    if (trailing_blanks(made) < static_cast<std::size_t>(over) || made.size() - static_cast<std::size_t>(over) < head.size())
      return false;
    made.resize(made.size() - static_cast<std::size_t>(over));
  } else {
    made.append(static_cast<std::size_t>(-over), ' ');
  }
  // Normalising across the join may merge what was put in with what follows.
  std::size_t place = made.compare(0, head.size(), head) == 0 ? head.size() : before.size();
  while (place < made.size() && !text::is_grapheme_boundary(made, place)) ++place;
  line = std::move(made);
  at = place;
  return true;
}

}  // namespace

std::string blank(int width) { return std::string(width > 0 ? static_cast<std::size_t>(width) : 0, ' '); }

int column(std::string_view line, std::size_t at) { return cells_of(line.substr(0, at)); }

std::size_t used(std::string_view line) { return line.size() - trailing_blanks(line); }

std::size_t next(std::string_view line, std::size_t at) {
  return at >= line.size() ? line.size() : text::next_grapheme(line, at);
}

std::size_t previous(std::string_view line, std::size_t at) { return at == 0 ? 0 : text::previous_grapheme(line, at); }

std::size_t word_left(std::string_view line, std::size_t at) {
  while (at > 0 && line[at - 1] == ' ') at = previous(line, at);
  while (at > 0 && line[previous(line, at)] != ' ') at = previous(line, at);
  return at;
}

std::size_t word_right(std::string_view line, std::size_t at) {
  const std::size_t end = used(line);
  while (at < line.size() && line[at] != ' ') at = next(line, at);
  while (at < line.size() && line[at] == ' ') at = next(line, at);
  return at > end ? end : at;
}

std::size_t at_column(std::string_view line, int col) {
  std::size_t at = 0;
  while (at < line.size() && column(line, at) < col) at = next(line, at);
  return at;
}

bool joins_previous(std::string_view t) {
  return !t.empty() && text::code_point_cells(text::decode(t, 0).code_point) == 0 &&
         !text::is_control(text::decode(t, 0).code_point);
}

bool insert(std::string& line, std::size_t& at, std::string_view t) {
  const std::string_view l(line);
  return remake(line, at, l.substr(0, at), t, l.substr(at));
}

bool overwrite(std::string& line, std::size_t& at, std::string_view t) {
  if (at >= line.size()) return false;
  const std::string_view l(line);
  return remake(line, at, l.substr(0, at), t, l.substr(next(l, at)));
}

void erase(std::string& line, std::size_t at) {
  if (at >= line.size()) return;
  const std::size_t end = next(line, at);
  const int cells = cells_of(std::string_view(line).substr(at, end - at));
  line.erase(at, end - at);
  line.append(static_cast<std::size_t>(cells), ' ');
}

}  // namespace inv::rt::cell_line

#pragma once
// Editing of a memo kept as fixed lines: every line fills exactly the line
// length in cells (blanks on the right), the memo is the lines one after
// another, and a window of a few rows shows the lines from `top` on.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace inv::rt {

struct MemoEdit {
  std::vector<std::string> lines;
  int line = 0;         // the cursor's line, from 0
  std::size_t at = 0;   // and its place in that line (cell_line.h)
  int top = 0;          // first line in the window
  int rows = 1;         // rows of the window

  // Lines of line_length cells from text; count lines in all.
  void load(std::string_view text, int line_length, int count, int window_rows);
  // The lines one after another, without the blanks at the end.
  std::string text() const;
  // The cursor's column in its line, from 0.
  int col() const;
  // Applies an editing key (typed characters included); false when the key is
  // not one or cannot be carried out (no room left), with nothing changed.
  bool key(int k, bool insert);
  // Types pasted text, a line break as Enter does; false when not all of it
  // found room (what did is kept).
  bool paste(std::string_view text, bool insert);

 private:
  int length() const { return length_; }
  int count() const { return static_cast<int>(lines.size()); }
  bool type(std::string_view text, bool insert);
  bool split();
  void join(int first, std::size_t at);
  // The place in line n nearest below the cursor's column.
  void to_line(int n);
  void follow_cursor();

  int length_ = 1;
};

// Keys a memo keeps for itself even where they are alert keys.
bool memo_keeps(int key);

}  // namespace inv::rt

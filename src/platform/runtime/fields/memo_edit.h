#pragma once
// Editing of a memo kept as fixed lines: every line holds exactly the line
// length in characters (blanks on the right), the memo is the lines one after
// another, and a window of a few rows shows the lines from `top` on.
#include <string>
#include <string_view>
#include <vector>

namespace inv::rt {

struct MemoEdit {
  std::vector<std::string> lines;
  int line = 0, col = 0;  // the cursor, from 0
  int top = 0;            // first line in the window
  int rows = 1;           // rows of the window

  // Lines of line_length from text; count lines in all.
  void load(std::string_view text, int line_length, int count, int window_rows);
  // The lines one after another, without the blanks at the end.
  std::string text() const;
  // Applies an editing key (typed characters included); false when the key is
  // not one or cannot be carried out (no room left), with nothing changed.
  bool key(int k, bool insert);

 private:
  int length() const { return static_cast<int>(lines.front().size()); }
  int count() const { return static_cast<int>(lines.size()); }
  bool type(char c, bool insert);
  bool split();
  void join(int first, int at);
  void follow_cursor();
};

// Keys a memo keeps for itself even where they are alert keys.
bool memo_keeps(int key);

}  // namespace inv::rt

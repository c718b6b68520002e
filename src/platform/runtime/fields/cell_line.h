#pragma once
// A line of a fixed number of screen cells as a field or a memo edits it:
// its text (UTF-8, NFC) and after it the blanks that fill it to its width.
// Places in a line are byte offsets on grapheme boundaries, so that the
// cursor moves and deletes by grapheme; what is typed is normalised with
// what it joins ("e" and a combining accent become "é").
#include <cstddef>
#include <string>
#include <string_view>

namespace inv::rt::cell_line {

// width blanks.
std::string blank(int width);
// The cells of the line before `at`.
int column(std::string_view line, std::size_t at);
// The end of the text without its trailing blanks.
std::size_t used(std::string_view line);
// The grapheme boundaries next to `at`.
std::size_t next(std::string_view line, std::size_t at);
std::size_t previous(std::string_view line, std::size_t at);
// The start of the word before or after `at` (words are parted by blanks).
std::size_t word_left(std::string_view line, std::size_t at);
std::size_t word_right(std::string_view line, std::size_t at);
// The first place whose column is at least `col`.
std::size_t at_column(std::string_view line, int col);

// Whether text only adds marks to what stands before it (a combining
// accent): it goes into the grapheme before the cursor, even when typing
// over.
bool joins_previous(std::string_view text);

// Puts text in at `at`, taking the cells it needs from the blanks at the
// end; false, and nothing changed, when they are too few. `at` then stands
// after what was put in.
bool insert(std::string& line, std::size_t& at, std::string_view text);
// Puts text in place of the grapheme at `at` (typing over); false, and
// nothing changed, when there is no grapheme there or no room.
bool overwrite(std::string& line, std::size_t& at, std::string_view text);
// Takes out the grapheme at `at`; blanks at the end make up its cells.
void erase(std::string& line, std::size_t at);

}  // namespace inv::rt::cell_line

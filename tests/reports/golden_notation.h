#pragma once
// Expected report files are written by hand from the report layouts in a
// small notation, one record a line, which this reads into the exact bytes:
//
//   # a comment
//   L items          a printed line: carriage return, the items, line feed
//   B "bytes"        bytes as they are
//   FILL n           a carriage return and n line feeds (the footer's fill)
//   @def NAME        the records up to @end, used by "@use NAME k=v ...",
//   @end             with every {k} in them replaced by v
//   @include FILE    the records of another file of the same folder
//
// An item is COL"text" (the text from column COL), COL/W"text" (left-aligned
// in W columns), COL/W>"text" (right-aligned), COL/W^"text" (centred, the odd
// blank on the right) or COL"c"*N (c repeated N times). Texts are UTF-8 and
// take \xNN, \r, \n, \f, \\ and \". Items must come in column order without
// overlapping, and a text must fit its columns.
//
// Columns are counted by this file's own rule, as a printed page shows them:
// a character of the East Asian wide blocks (Hangul Jamo, CJK, kana,
// fullwidth forms, the emoji pictographs of U+1F300-1F64F and U+1F900-1F9FF)
// takes two, a combining mark (U+0300-036F, U+1AB0-1AFF, U+1DC0-1DFF,
// U+20D0-20FF, U+FE20-FE2F) none, any other character or byte one.
#include <filesystem>
#include <string>

namespace inv::test {

// Throws std::runtime_error with the file and line of a mistake.
std::string read_golden(const std::filesystem::path& file);
// Records given as text, one a line ("@include" names files of the golden folder).
std::string golden_text(const std::string& records);
// tests/reports/golden/NAME in the source tree.
std::filesystem::path golden_path(const std::string& name);

}  // namespace inv::test

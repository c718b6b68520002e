#pragma once
// Which character separates the fields of a file, decided from its first
// line before anything else is read:
// - a first line "sep=X" (as spreadsheets write it) names X, a comma,
//   semicolon, tab or bar, and is no header;
// - otherwise the header line's commas, semicolons and tabs outside double
//   quotes are counted and the most frequent wins; on a tie the comma, then
//   the semicolon; with none of them (a single column) the comma.
#include <string_view>

namespace inv::importing {

// The separator a "sep=X" line names, or 0 when the line is no such line.
char declared_separator(std::string_view first_line);

char separator_of_header(std::string_view header_line);

}  // namespace inv::importing

#pragma once
// What the user typed on the search line as the terms to find: words split
// at blanks, a "quoted phrase" one term with its blanks (a quote that is
// never closed runs to the end of the line); each folded as the find index
// folds its text (case and accents set aside). Every term must be in a
// record's text for the record to be found.
#include <string>
#include <string_view>
#include <vector>

namespace inv::find {

// line: UTF-8. Terms in the order typed, none twice, none empty.
std::vector<std::string> find_terms(std::string_view line);

// Characters (code points) in a folded term.
int term_length(std::string_view term);

}  // namespace inv::find

#pragma once
// String functions of the run time. Strings are UTF-8; where a function
// speaks of positions, widths or lengths it counts screen cells (a wide
// character two, a combining mark none) and never cuts a grapheme.
#include <string>
#include <string_view>
#include <vector>

namespace inv::rt {

constexpr std::size_t MAX_STRING = 255;

std::string clip(std::string_view s);                  // trailing blanks removed
// The graphemes that lie wholly within cells start .. start + length - 1
// (1-based); a wide one cut by either end is left out.
std::string sub(std::string_view s, int start, int length);
int len(std::string_view s);  // cells
// Unicode's case mapping ("ß" upper-cased is "SS"), whatever the user's language.
std::string upper(std::string_view s);
std::string lower(std::string_view s);
std::string left(std::string_view s, int width);       // leading blanks moved to the end, fit to width
std::string right(std::string_view s, int width);      // trailing blanks moved to the front
std::string centre(std::string_view s, int width);     // text centred, extra blank on the right
std::string all(std::string_view pattern, int length);  // pattern repeated to length
std::string pad(std::string_view s, int width);        // cut or blank-padded to width
// What a number field reads (parse_number), blank text excepted.
bool numeric(std::string_view s);
std::string limit(std::string_view s);                  // cut to MAX_STRING cells
bool blank(std::string_view s);
bool equal_nocase(std::string_view a, std::string_view b);  // upper-cased, trailing blanks ignored
// Splits text into lines of at most width cells (at least 1), at blanks
// where it can; the blank a line was cut at begins no line. A line feed
// always ends a line.
std::vector<std::string> wrap_text(std::string_view text, int width);
// Text kept as fixed lines of `width` cells one after another (a note): its
// lines, each cut from the text as the graphemes that fit and padded with
// blanks to exactly width cells. At least one line.
std::vector<std::string> fixed_lines(std::string_view text, int width);

}  // namespace inv::rt

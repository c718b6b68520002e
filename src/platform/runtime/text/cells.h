#pragma once
// Screen cells: how many columns of a character-cell terminal a character,
// a grapheme and a text take, and a text cut or padded to a number of cells
// on grapheme boundaries.
//
// The rule is ICU's Unicode data: wide and fullwidth East Asian characters
// and emoji presented as pictures take 2; combining marks, format and other
// default-ignorable characters and Hangul medial vowels and final consonants
// take 0; controls (C0, DEL, C1, the line and paragraph separators) take 0
// and a text field refuses them; the rest take 1 (East Asian ambiguous
// characters too, as outside a CJK locale). A grapheme takes the sum of its
// characters, except that an emoji sequence (a flag, a sequence joined by
// ZWJ, a skin tone, anything with the emoji variation selector U+FE0F) takes
// 2, and that a grapheme of zero-width characters alone (a combining mark at
// the start of a text) takes 1 so the cursor can stand on it: draw it on a
// blank.
//
// Where the terminal's wcwidth (glibc 2.36 in C.UTF-8, compared over every
// assigned code point) counts otherwise:
// - format characters that show: U+00AD soft hyphen, the Arabic and Kaithi
//   number signs U+0600-0605, U+06DD, U+070F, U+0890-0891, U+08E2, U+110BD,
//   U+110CD: 1 there, 0 here.
// - Hangul fillers U+115F, U+3164 (2 there) and U+FFA0 (1 there): 0 here.
// - U+3248-324F circled numbers and U+4DC0-4DFF hexagrams: 2 there, 1 here.
// - regional indicators U+1F1E6-1F1FF alone: 1 there, 2 here (a flag of two
//   is 2 cells either way, as terminals draw it).
// - U+2028, U+2029 and characters new in Unicode 15 (ICU 72 knows them,
//   glibc 2.36 does not): -1 there.
// - graphemes: there the sum of their characters, so an emoji ZWJ family is
//   6 cells, a skin-toned hand 4, a keycap 1, a lone combining mark 0.
// The screen draws a grapheme into the cells this rule gives it, so a
// difference only shifts what follows on a terminal that counts otherwise.
#include <cstddef>
#include <string>
#include <string_view>

namespace inv::rt::text {

// C0 and C1 controls, DEL, U+2028 and U+2029: no cells, and not text a
// user types.
bool is_control(char32_t u);

int code_point_cells(char32_t u);
// The cells of one grapheme (a piece Graphemes gives).
int grapheme_cells(std::string_view grapheme);
// The cells of a text: the sum over its graphemes.
std::size_t cells(std::string_view s);

struct Clipped {
  std::size_t bytes;  // the length of the prefix kept
  std::size_t cells;  // the cells it takes, at most the limit
};
// The longest prefix that ends on a grapheme boundary and takes at most
// `limit` cells (a wide grapheme that would straddle the limit is left out).
Clipped clip(std::string_view s, std::size_t limit);
// Clipped to `width` cells, then blanks to exactly `width` cells.
std::string pad(std::string_view s, std::size_t width);

}  // namespace inv::rt::text

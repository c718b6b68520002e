#pragma once
// Text as a record keeps it: a STRING(n) holds UTF-8 of at most n screen
// cells in NFC, without the blanks that pad it to n cells; a MEMO(n) the
// same of any length up to n cells. Stored bytes are read and written here
// by their layout (records/record.h's Str: a length, then the bytes).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace inv::rt {

// How many bytes a STRING(n) keeps for its text: enough for n cells of any
// script (up to four bytes a character) and a few combining marks.
constexpr std::size_t string_capacity(int cells) { return 4 * static_cast<std::size_t>(cells) + 8; }
// Bytes a STRING(n) takes: its length and its text.
constexpr std::size_t string_bytes(int cells) { return sizeof(uint16_t) + string_capacity(cells); }

// The text a STRING(n) keeps of s: in NFC, cut to n cells on a grapheme
// boundary (and to its capacity), trailing blanks removed.
std::string fitted_text(std::string_view s, int cells);
// The text of the STRING(n) stored at p and writing it: what the record-file
// service, the field editor and the file monitor use.
std::string_view string_text(const void* p);
void set_string_text(void* p, int cells, std::string_view s);
// Bytes above any text's (0xFF, which UTF-8 never holds), n of them: the
// highest value a key part can be positioned at.
void set_highest_text(void* p, int cells);
// Keeps the start of s that fits n cells (as fitted_text, its normalisation
// kept within the cut); the bytes of s taken.
std::size_t take_string_text(void* p, int cells, std::string_view s);

// The text a MEMO(n) keeps of s: in NFC, cut to n cells.
std::string fitted_memo(std::string_view s, int cells);

// Text blank-padded to a number of cells.
std::string padded_text(std::string_view text, int cells);

}  // namespace inv::rt

#pragma once
// Code page 437, where a PC's bytes are meant: the box and graphic
// characters the screens draw, printer control codes, raw printer ports.
// The program's text itself is UTF-8.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace inv::rt {

// The glyph a PC text screen shows for byte b (0 shows as a blank).
char32_t cp437_glyph(uint8_t b);

// The byte whose glyph is u; also accepts the control characters 1-31 and 127
// as themselves. Empty when code page 437 has no such character.
std::optional<uint8_t> cp437_from_unicode(char32_t u);

// A code 0-255 as it is typed and shown where codes are entered as
// characters (printer control codes): its PC glyph, NUL as U+2400 (a glyph
// of its own, never a blank); and back.
char32_t cp437_code_glyph(uint8_t b);
std::optional<uint8_t> cp437_code_of(char32_t glyph);

// Text for files and the database: bytes 0-127 stay as they are (printer
// control codes survive), 128-255 become their UTF-8 glyphs.
std::string cp437_to_utf8(std::string_view cp437);
// The reverse; a character outside code page 437 becomes '?'.
std::string utf8_to_cp437(std::string_view utf8);
// Adds the UTF-8 bytes of u to out.
void append_utf8(std::string& out, char32_t u);

// Upper and lower case as code page 437 knows them (a-z and the accented
// letters that have both forms, such as 0x87 <-> 0x80).
uint8_t cp437_upper(uint8_t b);
uint8_t cp437_lower(uint8_t b);

}  // namespace inv::rt

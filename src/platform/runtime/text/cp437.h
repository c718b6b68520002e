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

// A PC's bytes as UTF-8: bytes 0-127 stay as they are (printer control
// codes survive), 128-255 become their glyphs.
std::string cp437_to_utf8(std::string_view cp437);
// Adds the UTF-8 bytes of u to out.
void append_utf8(std::string& out, char32_t u);

}  // namespace inv::rt

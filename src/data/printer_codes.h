#pragma once
// Printer control codes as the printer records keep them: three-digit decimal
// codes (000 to 255) separated by one blank ("027 015"), at most 20 in the 80
// characters of a code field. DECEDIT checks a code field as typed, PRNTOG
// converts between the decimal text and the characters sent to a printer.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace inv::data {

// The two entry modes of a code field. PRNTOG converts into the mode given:
// DECIMAL turns characters into decimal text, ASCII decimal text into characters.
namespace code_mode {
constexpr uint8_t ASCII = 0;
constexpr uint8_t DECIMAL = 1;
}  // namespace code_mode

constexpr int MAX_CODES = 20;

// The message a code field typed in `mode` is refused with; empty when valid.
std::string code_field_problem(std::string_view text, uint8_t mode);
// 1 when the text is valid in the mode, else 0 after showing the message.
uint8_t DECEDIT(std::string_view text, uint8_t mode);

struct CodeConversion {
  std::string text;
  std::string warning;  // shown, and the conversion goes on; empty when none
};
CodeConversion convert_codes(std::string_view text, uint8_t into_mode);

// The characters of ASCII entry as a field holds and shows them (UTF-8):
// each code as the PC showed it, its code page 437 glyph (NUL as ␀); and
// back, empty when a character typed has no code.
std::string shown_codes(std::string_view characters);
std::optional<std::string> typed_codes(std::string_view shown);
// The converted text, after showing any warning.
std::string PRNTOG(std::string_view text, uint8_t into_mode);

}  // namespace inv::data

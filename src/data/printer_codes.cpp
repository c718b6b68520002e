/*
 * Checks printer codes, converts them between decimal text and raw bytes, and turns those bytes
 * into glyphs and back. code_field_problem and convert_codes work out the result and return any
 * message as text; DECEDIT and PRNTOG call them and show that message through kit::MESSAGE. The
 * conversion does not run the check first: it has its own rules, leaving out what it cannot use
 * and going on with a warning.
 */
#include "data/printer_codes.h"

#include <optional>

#include "platform/kit/boxes.h"
#include "platform/runtime/text/cp437.h"
#include "platform/runtime/text/utf8.h"
#include "platform/runtime/values/strings.h"

namespace inv::data {

namespace {

constexpr std::size_t CODE_WIDTH = 3, CODE_STEP = 4;  // "027 "

// Three digits, or nothing.
std::optional<int> code_value(std::string_view three) {
  // substr near the end of a text returns fewer than three characters, and this turns such a stub
  // down: "27" has no value, "027" is 27.
  if (three.size() != CODE_WIDTH) return std::nullopt;
  int value = 0;
  for (char c : three) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// A uint8_t has at most three digits, so the subtraction cannot go below zero: 7 gets two zeros in
// front and becomes "007".
std::string three_digits(uint8_t c) {
  std::string s = std::to_string(static_cast<int>(c));
  return std::string(CODE_WIDTH - s.size(), '0') + s;
}

}  // namespace

std::string code_field_problem(std::string_view text, uint8_t mode) {
  const std::string used = rt::clip(text);
  if (used.empty()) return {};
  if (mode == code_mode::ASCII) {
    if (used.find(' ') != std::string::npos) return "Blank entry found.  Please reenter.";
    // Every character becomes a code of four places in the decimal form.
    if (used.size() > static_cast<std::size_t>(MAX_CODES)) return "More than 20 codes found.  Please reenter.";
    return {};
  }
  // n codes take 4n - 1 characters, as the last has no blank after it: "027 015" has 7, and 7 + 1
  // divides by 4. Past this test each group in the loop has its full three characters.
  if ((used.size() + 1) % CODE_STEP != 0) return "Enter three numbers separated by blanks.";
  for (std::size_t at = 0; at < used.size(); at += CODE_STEP) {
    if (at > 0 && used[at - 1] != ' ') return "Non Blank separator found.  Please reenter.";
    const auto value = code_value(std::string_view(used).substr(at, CODE_WIDTH));
    if (!value) return "Non numberic entry found.  Please reenter.";
    if (*value > 255) return "Code greater than 255 found. Please reenter.";
  }
  return {};
}

uint8_t DECEDIT(std::string_view text, uint8_t mode) {
  const std::string problem = code_field_problem(text, mode);
  if (problem.empty()) return 1;
  kit::MESSAGE(problem);
  return 0;
}

CodeConversion convert_codes(std::string_view text, uint8_t into_mode) {
  CodeConversion out;
  const std::string used = rt::clip(text);
  if (used.empty()) return out;
  if (into_mode == code_mode::DECIMAL) {
    // The warning does not stop the conversion: a blank inside the text still becomes 032.
    if (used.find(' ') != std::string::npos) out.warning = "Warning - Blank space found.";
    std::size_t count = used.size();
    // A code is never cut in half: what does not fit the field is left out.
    if (count > static_cast<std::size_t>(MAX_CODES)) {
      count = MAX_CODES;
      if (out.warning.empty()) out.warning = "Warning - Only 20 codes fit; the rest is left out.";
    }
    for (std::size_t i = 0; i < count; ++i) {
      if (i > 0) out.text += ' ';
      out.text += three_digits(static_cast<uint8_t>(used[i]));
    }
    return out;
  }
  const std::size_t codes = (used.size() + 1) / CODE_STEP;
  for (std::size_t k = 0; k < codes; ++k) {
    const auto value = code_value(std::string_view(used).substr(k * CODE_STEP, CODE_WIDTH));
    // A code that does not read as 000 to 255 sends nothing rather than a
    // byte nobody entered.
    if (!value || *value > 255) {
      // The first warning is kept, while later bad codes are still skipped: "027 300 015" gives
      // the two characters 27 and 15.
      if (out.warning.empty())
        out.warning = value ? "Warning - Code greater than 255 found." : "Warning - Non Numeric entry found.";
      continue;
    }
    out.text += static_cast<char>(*value);
  }
  return out;
}

std::string shown_codes(std::string_view characters) {
  std::string out;
  for (char c : characters) rt::text::append(out, rt::cp437_code_glyph(static_cast<uint8_t>(c)));
  return out;
}

std::optional<std::string> typed_codes(std::string_view shown) {
  std::string out;
  // The step is the length of the decoded character, as one glyph may take several bytes. Empty
  // input gives an empty string, which is not the same as the nullopt for a character without a
  // code.
  for (std::size_t at = 0; at < shown.size();) {
    const rt::text::Decoded d = rt::text::decode(shown, at);
    const std::optional<uint8_t> code = d.valid ? rt::cp437_code_of(d.code_point) : std::nullopt;
    if (!code) return std::nullopt;
    out += static_cast<char>(*code);
    at += d.length;
  }
  return out;
}

std::string PRNTOG(std::string_view text, uint8_t into_mode) {
  CodeConversion c = convert_codes(text, into_mode);
  if (!c.warning.empty()) kit::MESSAGE(c.warning);
  return c.text;
}

}  // namespace inv::data

/*
 * Builds the short phrases put into problem reports, cutting text from the file to a fixed number
 * of bytes and blanking its control characters.
 */
#include "import/report_text.h"

namespace inv::importing {

namespace {

constexpr std::size_t SHOWN = 40;  // bytes of a name or value shown

// Cut at a character's start, control characters shown as blanks.
std::string printable(std::string_view text) {
  std::string out(text.substr(0, SHOWN));
  if (text.size() > SHOWN) {
    // text[cut] is the first byte dropped: while it continues a character, the cut moves back to
    // that character's first byte.
    std::size_t cut = SHOWN;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    out = std::string(text.substr(0, cut)) + "...";
  }
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  return out;
}

}  // namespace

std::string describe_column(std::size_t index, std::string_view header) {
  std::string name = "column " + std::to_string(index + 1);
  return header.empty() ? name : name + " (" + printable(header) + ")";
}

std::string quoted(std::string_view value) { return "\"" + printable(value) + "\""; }

std::string grouped(std::size_t n) {
  const std::string digits = std::to_string(n);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes where a multiple of three digits is left: in 65536 at i = 2, with 5 - 2 = 3 to
    // come.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

}  // namespace inv::importing

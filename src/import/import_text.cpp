/*
 * Rebuilds a cell's text one code point at a time, then trims it, normalises it and measures it.
 * Blanks inside the text are kept as they are; nothing is shortened to fit.
 */
#include "import/import_text.h"

#include <cstdio>

#include "import/report_text.h"
#include "import/utf8.h"
#include "platform/runtime/text/cells.h"
#include "platform/runtime/text/normalization.h"

namespace inv::importing {

namespace {

bool control(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

std::string code_of(char32_t c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
  return buf;
}

bool blank(char c) { return c == ' ' || c == '\n'; }

}  // namespace

bool looks_like_formula(std::string_view text) {
  return !text.empty() && (text[0] == '=' || text[0] == '+' || text[0] == '-' || text[0] == '@');
}

Parsed<TextValue> parse_text(std::string_view text, std::size_t max_characters, bool multiline) {
  using Result = Parsed<TextValue>;
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t start = at;
    const char32_t c = next_code_point(text, at);
    if (c == '\r' || c == '\n') {
      // A CR LF pair counts as one break, so a note gets no extra empty line.
      if (c == '\r' && at < text.size() && text[at] == '\n') ++at;
      out += multiline ? '\n' : ' ';
    } else if (c == '\t') {
      // Tabs and line breaks are handled before the control test, which would refuse them.
      out += ' ';
    } else if (control(c)) {
      return Result::refused(quoted(text) + " holds the control character " + code_of(c));
    } else {
      out.append(text.substr(start, at - start));
    }
  }
  std::size_t first = 0, last = out.size();
  while (first < last && blank(out[first])) ++first;
  while (last > first && blank(out[last - 1])) --last;
  // Kept as typed text is: in NFC, measured in screen cells (a wide
  // character takes two, a combining mark none).
  out = rt::text::nfc(out.substr(first, last - first));
  // Measured after trimming and NFC, so outer blanks do not count towards the limit.
  if (rt::text::cells(out) > max_characters)
    return Result::refused(quoted(text) + " is longer than " + std::to_string(max_characters) + " characters");
  // Tested on the trimmed text, so " =A1" is flagged too, and before out is moved from.
  const bool formula = looks_like_formula(out);
  return Result{{std::move(out), formula}, {}};
}

}  // namespace inv::importing

#pragma once
// Text from a file from outside, made fit for a field: blanks around it
// removed, a tab made a blank, a line break a blank in a one-line field and
// "\n" in a note, in NFC; any other control character refused, as is text
// longer than the field (in screen cells). Text is never evaluated: a cell that a spreadsheet would
// run as a formula ("=HYPERLINK(...)", or "+", "-", "@" first) is kept as
// written and flagged, so that whatever writes it out again can defuse it.
#include <cstddef>
#include <string>
#include <string_view>

#include "import/parsed.h"

namespace inv::importing {

struct TextValue {
  std::string text;  // UTF-8
  bool formula = false;
};

// `text` must be well-formed UTF-8 (the CSV reader has checked it).
Parsed<TextValue> parse_text(std::string_view text, std::size_t max_characters, bool multiline);

bool looks_like_formula(std::string_view text);

}  // namespace inv::importing

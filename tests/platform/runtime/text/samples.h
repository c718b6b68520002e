#pragma once
// Texts of every kind the text functions meet, for the checks that must hold
// on all of them.
#include <string>
#include <vector>

namespace inv::rt::text::samples {

inline const std::vector<std::string>& all() {
  static const std::vector<std::string> texts = {
      "",
      "Living Room 2",
      "Caf\u00E9",                                  // precomposed
      "Cafe\u0301",                                 // decomposed
      "\u0141\u00F3d\u017A Lodz",                   // Polish
      "Dvo\u0159\u00E1k \u0159e\u0159icha",         // Czech
      "\u0130stanbul \u0131\u015F\u0131k i I",      // Turkish dotted and dotless i
      "\u03A3\u03BF\u03C6\u03CC\u03C2",             // Greek
      "\u041A\u0443\u0445\u043D\u044F \u0439",      // Cyrillic
      "\u05E9\u05B8\u05C1\u05DC\u05D5\u05B9\u05DD",  // Hebrew with points
      "\u0645\u0631\u062D\u0628\u0627 123",         // Arabic
      "\u6771\u4EAC \uD55C\uAD6D\uC5B4 \u30AB\u30BF\u30AB\u30CA",  // CJK wide
      "\uFF21\uFF22 \u3000",                        // fullwidth
      "\U0001F468\u200D\U0001F469\u200D\U0001F467 \U0001F44D\U0001F3FD",  // ZWJ, skin tone
      "\U0001F1E9\U0001F1EA\U0001F1EB\U0001F1F7",   // flags
      "1\uFE0F\u20E3 \u263A\uFE0F \u263A",          // keycap, emoji and text presentation
      "\u1100\u1161\u11A8",                         // Hangul jamo
      "\u0928\u092E\u0938\u094D\u0924\u0947",       // Devanagari
      "a\u0301\u0323 \u0F40\u0F71\u0F72",             // marks out of canonical order, Tibetan vowels
      "a\r\nb\tc",
      "\u0301 lone mark",
      std::string("bad \xFF byte"),
      std::string("cut \xE2\x82"),
      std::string("overlong \xC0\xAF"),
      std::string("surrogate \xED\xA0\x80"),
      std::string("beyond \xF4\x90\x80\x80"),
  };
  return texts;
}

}  // namespace inv::rt::text::samples

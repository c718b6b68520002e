// The text library on INV_BENCH_ITEMS names (default 1,000,000) as the
// records layer and the screens will call it: the collation key of a key
// field against the key before it (code page 437 upper-cased, trailing
// blanks dropped), NFC and column padding of ASCII against plain copies, and the
// grapheme rule against ICU's break iterator. Each pair is timed
// alternately; the medians' ratio is checked against its bound.
#include <unicode/brkiter.h>
#include <unicode/utext.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/records/key_codec.h"
#include "platform/runtime/text/cells.h"
#include "platform/runtime/text/graphemes.h"
#include "platform/runtime/text/normalization.h"
#include "platform/runtime/text/cp437.h"
#include "platform/runtime/text/sort_key.h"
#include "support/measure.h"
#include "support/set_files.h"

namespace {

using namespace inv;

// The width of a description field: names arrive blank-padded to it.
constexpr std::size_t WIDTH = 30;

std::string padded(std::string s) {
  s.resize(WIDTH, ' ');
  return s;
}

// Names as users type them: mixed case, words, numbers, a few signs.
std::vector<std::string> ascii_names(int n) {
  static const char* const words[] = {"Living", "room",   "Kitchen", "drawer", "Lamp",   "Oak",    "chair",
                                      "Table",  "Sofa",   "Garage",  "Office", "desk",   "Bedroom", "TV",
                                      "Camera", "Laptop", "Ring",    "Grandmother's", "Bike", "Tools", "Piano"};
  constexpr std::size_t W = sizeof words / sizeof *words;
  std::vector<std::string> out;
  out.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const uint64_t h = bench::scatter(static_cast<uint64_t>(i));
    out.push_back(padded(std::string(words[h % W]) + " " + words[(h >> 8) % W] + " " + std::to_string((h >> 16) % 100)));
  }
  return out;
}

// The same kind of names in other scripts and with accents, all in NFC.
std::vector<std::string> mixed_names(int n) {
  static const char* const words[] = {"K\u00FCche", "\u0141\u00F3d\u017A", "\u00C6r\u00F8", "caf\u00E9",
                                      "\u0159e\u0159icha", "\u0130stanbul", "\u03C3\u03B1\u03BB\u03CC\u03BD\u03B9",
                                      "\u043A\u0443\u0445\u043D\u044F", "\u05E1\u05DC\u05D5\u05DF",
                                      "\u063A\u0631\u0641\u0629", "\u6771\u4EAC", "\u53F0\u6240", "\uC8FC\uBC29",
                                      "\u30AD\u30C3\u30C1\u30F3"};
  constexpr std::size_t W = sizeof words / sizeof *words;
  std::vector<std::string> out;
  out.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const uint64_t h = bench::scatter(static_cast<uint64_t>(i));
    out.push_back(std::string(words[h % W]) + " " + words[(h >> 8) % W] + " " + std::to_string((h >> 16) % 100) +
                  std::string(10, ' '));
  }
  return out;
}

// A pass over every name, keeping a sum so that nothing is left out.
template <typename Work>
bench::Timed over(const std::vector<std::string>& names, std::size_t& sum, Work work) {
  return bench::timed([&names, &sum, work] {
    std::string out;
    for (const std::string& s : names) sum += work(out, s);
  });
}

void report_rate(const char* what, int n, double seconds) {
  std::printf("  %-54s %6.1f million a second\n", what, n / seconds / 1e6);
}

std::size_t icu_boundaries(icu::BreakIterator& it, const std::string& s) {
  UErrorCode status = U_ZERO_ERROR;
  UText* ut = utext_openUTF8(nullptr, s.data(), static_cast<int64_t>(s.size()), &status);
  it.setText(ut, status);
  std::size_t count = 0;
  for (int32_t p = it.first(); p != icu::BreakIterator::DONE; p = it.next()) ++count;
  utext_close(ut);
  return count;
}

}  // namespace

int main() {
  const int n = bench::large_size();
  bench::Checks checks("text_bench");
  std::printf("text_bench: %d names\n", n);
  const std::vector<std::string> ascii = ascii_names(n), mixed = mixed_names(n);
  std::vector<std::string> mixed_cp437;  // what today's program stores of them
  for (const std::string& s : mixed) mixed_cp437.push_back(rt::utf8_to_cp437(s));
  std::size_t sum = 0;
  const bench::Sides keys{"ICU key", "CP437 key"}, copy{"ours", "copy"};

  auto icu_key = [](std::string& out, const std::string& s) {
    rt::text::sort_key_into(out, s);
    return out.size();
  };
  // The key before collation keys: code page 437 upper-cased, trailing blanks dropped.
  auto cp437_key = [](std::string& out, const std::string& s) {
    std::size_t n = s.size();
    while (n > 0 && s[n - 1] == ' ') --n;
    out.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
      auto b = static_cast<uint8_t>(s[i]);
      out[i] = static_cast<char>(b >= 'a' && b <= 'z' ? b - 32 : b < 0x80 ? b : rt::cp437_upper(b));
    }
    return out.size();
  };
  auto m = bench::warmed(over(ascii, sum, icu_key), over(ascii, sum, cp437_key), 7);
  report_rate("ASCII names, ICU keys", n, m.first);
  report_rate("ASCII names, CP437 keys", n, m.second);
  // An add writes about five key columns and takes some 40 us: at 2.5 times
  // today's key (~75 ns) the keys stay under 1% of it.
  checks.ratio("key of an ASCII name", keys, m, 2.5);

  m = bench::warmed(over(mixed, sum, icu_key), over(mixed_cp437, sum, cp437_key), 7);
  report_rate("mixed-script names, ICU keys", n, m.first);
  report_rate("mixed-script names, CP437 keys (of '?')", n, m.second);
  // ICU's own path; at 15 times today's key (~0.5 us) five keys are some 5%
  // of an add.
  checks.ratio("key of a mixed-script name", keys, m, 15);

  auto plain_copy = [](std::string& out, const std::string& s) {
    out.assign(s);
    return out.size();
  };
  auto nfc = [](std::string& out, const std::string& s) {
    rt::text::nfc_into(out, s);
    return out.size();
  };
  m = bench::warmed(over(ascii, sum, nfc), over(ascii, sum, plain_copy), 7);
  report_rate("NFC of ASCII names", n, m.first);
  // The check reads the text once more than the copy does.
  checks.ratio("NFC of an ASCII name against a copy", copy, m, 3.0);
  m = bench::warmed(over(mixed, sum, nfc), over(mixed, sum, plain_copy), 7);
  report_rate("NFC of mixed-script names already in NFC", n, m.first);
  // ICU's quick check, some 50 ns a field: nothing beside a key press.
  checks.ratio("NFC of a mixed-script name against a copy", copy, m, 15);

  auto column = [](std::string& out, const std::string& s) {
    out = rt::text::pad(s, 20);
    return out.size();
  };
  // A byte a column, as code page 437 text was padded: a new string cut
  // or blank-padded.
  auto cp437_column = [](std::string& out, const std::string& s) {
    std::string column(s, 0, std::min<std::size_t>(s.size(), 20));
    column.resize(20, ' ');
    out = column;
    return out.size();
  };
  // Report columns of ASCII text must cost about what they cost today.
  m = bench::warmed(over(ascii, sum, column), over(ascii, sum, cp437_column), 7);
  checks.ratio("an ASCII name padded to a column", {"cells", "CP437"}, m, 2.0);
  m = bench::warmed(over(mixed, sum, column), over(mixed_cp437, sum, cp437_column), 7);
  report_rate("mixed-script names padded to a column", n, m.first);
  // About 0.2 us a field, a microsecond for a report line of six columns.
  checks.ratio("a mixed-script name padded to a column", {"cells", "CP437"}, m, 30);

  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::BreakIterator> it(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
  auto graphemes = [](std::string&, const std::string& s) { return rt::text::grapheme_boundaries(s).size(); };
  auto icu_graphemes = [&it](std::string&, const std::string& s) { return icu_boundaries(*it, s); };
  m = bench::warmed(over(mixed, sum, graphemes), over(mixed, sum, icu_graphemes), 7);
  report_rate("graphemes of mixed-script names, our rule", n, m.first);
  report_rate("graphemes of mixed-script names, ICU's iterator", n, m.second);
  // The rule is used because it is faster than ICU's iterator.
  checks.ratio("graphemes of a mixed-script name", {"rule", "ICU"}, m, 1.0);

  checks.require("every name worked on", sum > 0);
  return checks.finish();
}

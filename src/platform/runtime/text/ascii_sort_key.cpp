#include "platform/runtime/text/ascii_sort_key.h"

#include "platform/runtime/text/root_collator.h"

namespace inv::rt::text {

namespace {

// ICU's sort key bytes (collationkeys.cpp, collation.h).
constexpr uint8_t LEVEL_SEPARATOR = 0x01, MERGE_SEPARATOR = 0x02;
constexpr uint8_t PRIMARY_COMPRESSION_LOW = 0x03, PRIMARY_COMPRESSION_HIGH = 0xFF;
// A run of common secondary weights is one byte; a run longer than
// SECONDARY_RUN is written in pieces.
constexpr uint8_t SECONDARY_COMMON = 0x05, SECONDARY_MIDDLE = SECONDARY_COMMON + 0x20;
constexpr std::size_t SECONDARY_RUN = 0x21;

void append_primary_tail(std::string& out, uint32_t p) {
  for (int shift = 16; shift >= 0; shift -= 8) {
    const auto b = static_cast<uint8_t>(p >> shift);
    if (b == 0) break;
    out.push_back(static_cast<char>(b));
  }
}

}  // namespace

AsciiSortKeys::AsciiSortKeys() {
  if (!learn()) return;
  usable_ = true;
  for (int a = 0; a < 128 && usable_; ++a)
    for (int b = 0; b < 128 && usable_; ++b) {
      const char pair[] = {static_cast<char>(a), static_cast<char>(b)};
      usable_ = agrees_with_icu(std::string_view(pair, 2));
    }
  std::string all, letters;
  for (int c = 0; c < 128; ++c) all.push_back(static_cast<char>(c));
  for (int i = 0; i < 100; ++i) letters.push_back(static_cast<char>('a' + i % 3));
  usable_ = usable_ && agrees_with_icu(all + all) && agrees_with_icu(letters) &&
            agrees_with_icu(std::string(SECONDARY_RUN, 'x')) && agrees_with_icu(std::string(SECONDARY_RUN + 1, 'x'));
}

// Each character's key alone is its primary weight, the level separator and
// one common secondary; two of it show whether its lead byte is compressed.
bool AsciiSortKeys::learn() {
  std::array<int, 256> compressible{};  // 0 unknown, 1 no, 2 yes
  std::string key;
  for (int c = 0; c < 128; ++c) {
    const char ch = static_cast<char>(c);
    icu_sort_key(key, std::string_view(&ch, 1));
    if (key == std::string(1, static_cast<char>(LEVEL_SEPARATOR))) continue;  // ignored
    const std::size_t n = key.size();
    if (n < 3 || n > 6 || key[n - 2] != LEVEL_SEPARATOR || key[n - 1] != SECONDARY_COMMON) return false;
    const std::string weight = key.substr(0, n - 2);
    uint32_t p = 0;
    for (std::size_t i = 0; i < 4; ++i)
      p = (p << 8) | (i < weight.size() ? static_cast<uint8_t>(weight[i]) : 0);
    if ((p >> 24) <= MERGE_SEPARATOR) return false;
    primary_[static_cast<std::size_t>(c)] = p;

    const char twice[] = {ch, ch};
    icu_sort_key(key, std::string_view(twice, 2));
    const std::string tail = std::string(1, static_cast<char>(LEVEL_SEPARATOR)) + static_cast<char>(SECONDARY_COMMON + 1);
    int kind;
    if (key == weight + weight.substr(1) + tail)
      kind = 2;
    else if (key == weight + weight + tail)
      kind = 1;
    else
      return false;
    int& known = compressible[p >> 24];
    if (known != 0 && known != kind) return false;
    known = kind;
    compressible_lead_[p >> 24] = kind == 2;
  }
  return true;
}

bool AsciiSortKeys::agrees_with_icu(std::string_view text) const {
  std::string ours, icu;
  write(ours, text);
  icu_sort_key(icu, text);
  return ours == icu;
}

void AsciiSortKeys::write(std::string& out, std::string_view ascii) const {
  out.clear();
  uint32_t compressing = 0;  // the last primary whose lead byte was compressible
  std::size_t secondaries = 0;
  for (char ch : ascii) {
    const uint32_t p = primary_[static_cast<unsigned char>(ch) & 0x7F];
    if (p == 0) continue;
    ++secondaries;
    const auto lead = static_cast<uint8_t>(p >> 24);
    const bool compressible = compressible_lead_[lead];
    if (!compressible || lead != compressing >> 24) {
      // Leaving a compressed run: a byte below or above any second byte.
      if (compressing != 0) {
        if (p >= compressing)
          out.push_back(static_cast<char>(PRIMARY_COMPRESSION_HIGH));
        else if (lead > MERGE_SEPARATOR)
          out.push_back(static_cast<char>(PRIMARY_COMPRESSION_LOW));
      }
      out.push_back(static_cast<char>(lead));
      compressing = compressible ? p : 0;
    }
    append_primary_tail(out, p);
  }
  out.push_back(static_cast<char>(LEVEL_SEPARATOR));
  // Every secondary weight is common: one run, ended by the end of the level.
  if (secondaries > 0) {
    --secondaries;
    for (; secondaries >= SECONDARY_RUN; secondaries -= SECONDARY_RUN) out.push_back(static_cast<char>(SECONDARY_MIDDLE));
    out.push_back(static_cast<char>(SECONDARY_COMMON + secondaries));
  }
}

const AsciiSortKeys& ascii_sort_keys() {
  static const AsciiSortKeys keys;
  return keys;
}

}  // namespace inv::rt::text

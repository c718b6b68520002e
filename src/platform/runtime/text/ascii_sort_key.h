#pragma once
// Sort keys of ASCII text without ICU's general machinery: the bytes ICU
// would write, from each character's primary weight (learnt from ICU's own
// keys) and ICU's compression of primary lead bytes and common secondary
// weights. Built once; before use it checks itself against ICU on every pair
// of ASCII characters and on long texts, and stays unused if ICU's keys for
// ASCII are not of the form it writes.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace inv::rt::text {

class AsciiSortKeys {
 public:
  AsciiSortKeys();
  // Whether write() gives exactly ICU's key for every ASCII text.
  bool usable() const { return usable_; }
  // The key of text all below 128 (ICU's, without its terminating zero).
  void write(std::string& out, std::string_view ascii) const;

 private:
  bool learn();
  bool agrees_with_icu(std::string_view text) const;

  std::array<uint32_t, 128> primary_{};       // 0 for a character the collation ignores
  std::array<bool, 256> compressible_lead_{};  // lead bytes written once for a run
  bool usable_ = false;
};

const AsciiSortKeys& ascii_sort_keys();

}  // namespace inv::rt::text

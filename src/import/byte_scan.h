#pragma once
// Finding the next byte that matters to a parser (a separator, a quote, a
// line break) sixteen bytes at a time, so that plain text between them costs
// little more than a copy.
#include <array>
#include <initializer_list>

namespace inv::importing {

class ByteScanner {
 public:
  // Up to five bytes to stop at.
  ByteScanner(std::initializer_list<char> stops);

  // The first stop byte in [p, end), or end. `high` becomes true when a byte
  // of 0x80 or more may lie before the result (it may also be set for bytes
  // after it: a hint that the text needs checking as UTF-8, never a miss).
  const char* find(const char* p, const char* end, bool& high) const;

 private:
  std::array<char, 5> stops_{};
  std::array<bool, 256> is_stop_{};
};

}  // namespace inv::importing

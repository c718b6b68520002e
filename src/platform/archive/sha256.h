#pragma once
// SHA-256 (FIPS 180-4), for the checksums of a backup's files.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace inv::archive {

class Sha256 {
 public:
  Sha256();
  void add(std::string_view bytes);
  // The digest as 64 lower-case hexadecimal digits; the object is spent.
  std::string hex();

 private:
  void block(const uint8_t* p);
  std::array<uint32_t, 8> h_;
  std::array<uint8_t, 64> buffer_{};
  std::size_t used_ = 0;
  uint64_t length_ = 0;  // bytes added
};

std::string sha256_hex(std::string_view bytes);

}  // namespace inv::archive

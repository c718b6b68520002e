#pragma once
// SHA-256 (FIPS 180-4), for the checksums of a backup's files: libcrypto's,
// which uses the processor's SHA instructions where it has them (a backup
// hashes every byte it writes).
#include <memory>
#include <string>
#include <string_view>

namespace inv::archive {

class Sha256 {
 public:
  Sha256();
  ~Sha256();
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;
  void add(std::string_view bytes);
  // The digest as 64 lower-case hexadecimal digits; the object is spent.
  std::string hex();

 private:
  struct Context;
  std::unique_ptr<Context> context_;
};

std::string sha256_hex(std::string_view bytes);

}  // namespace inv::archive

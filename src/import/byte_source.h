#pragma once
// Where a reader's bytes come from: a file read block by block, or text
// already in memory (tests, and text handed over by a screen).
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace inv::importing {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Up to n bytes into buf; 0 at the end or on failure (error() then says why).
  virtual std::size_t read(char* buf, std::size_t n) = 0;
  // Empty while all is well.
  virtual const std::string& error() const = 0;
};

// A regular file; anything else (a folder, a device, a pipe that never
// ends) is refused with the reason in error().
std::unique_ptr<ByteSource> file_source(const std::string& path);
std::unique_ptr<ByteSource> text_source(std::string text);

}  // namespace inv::importing

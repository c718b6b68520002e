#pragma once
// The output file (a report's work file or a document) read block by block
// from the start, as many times as there are copies to make: never read whole
// into memory, never blocking (see regular_files.h).
#include <cstdint>
#include <string>
#include <string_view>

namespace inv::reports {

class OutputBlocks {
 public:
  static constexpr std::size_t BLOCK = 128 * 1024;

  // name: the file's DOS name, as the message names it.
  explicit OutputBlocks(const std::string& name);
  ~OutputBlocks();
  OutputBlocks(const OutputBlocks&) = delete;
  OutputBlocks& operator=(const OutputBlocks&) = delete;

  // Empty when the file is open, else the message that says why it is not
  // (or why reading it failed).
  const std::string& problem() const { return problem_; }
  const std::string& name() const { return name_; }
  uint64_t size() const { return size_; }
  // Bytes given since the start.
  uint64_t done() const { return done_; }

  // The next block: empty at the end, or after a failure (problem says it).
  std::string_view next();
  // The bytes from offset on, from the next call of next().
  void seek(uint64_t offset);

 private:
  std::string name_, problem_;
  int fd_ = -1;
  uint64_t size_ = 0, done_ = 0;
  std::string block_;
};

}  // namespace inv::reports

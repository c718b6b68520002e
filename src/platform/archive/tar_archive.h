#pragma once
// A POSIX ustar archive, as `tar` reads and writes it: 512-byte headers,
// member data padded to 512 bytes, two zero blocks at the end. The writer
// writes plain files and folders only; the reader is strict (every header's
// checksum, zero padding, nothing but zeros after the end), so that a
// damaged archive is told apart from a good one, and it hands out the
// names as stored for the caller to judge.
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>

namespace inv::archive {

class TarWriter {
 public:
  // Makes the file (0600); an existing one is replaced only when finish() succeeds
  // through the caller's rename.
  explicit TarWriter(const std::filesystem::path& path);
  void folder(const std::string& name, std::time_t mtime);
  void file(const std::string& name, std::string_view data, std::time_t mtime);
  void file_from(const std::string& name, const std::filesystem::path& source, std::time_t mtime);
  // The end blocks, flushed to the disk; false when any write failed.
  bool finish();
  const std::string& error() const { return error_; }

 private:
  void header(const std::string& name, char type, uint64_t size, std::time_t mtime, unsigned mode);
  void write(std::string_view bytes);
  void pad(uint64_t size);
  std::filesystem::path path_;
  int fd_ = -1;
  std::string error_;
};

struct TarEntry {
  std::string name;
  char type = '0';  // '0' a file, '5' a folder
  uint64_t size = 0;
};

class TarReader {
 public:
  explicit TarReader(const std::filesystem::path& path);
  // The next member's header; false at the end of the archive or on damage
  // (error() is then set).
  bool next(TarEntry& entry);
  // The member's data in pieces, then its padding checked. false on damage
  // or when sink returns false.
  bool read_data(const std::function<bool(std::string_view)>& sink);
  const std::string& error() const { return error_; }

 private:
  bool fail(std::string text);
  bool read_block(char* block);
  std::ifstream in_;
  uint64_t pending_ = 0;  // data of the current member not read yet
  bool ended_ = false;
  std::string error_;
};

}  // namespace inv::archive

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
#include <memory>
#include <string>
#include <string_view>

namespace inv::archive {

// An archive on disk is plain tar, or tar compressed with zstd (as
// `tar -I zstd` writes and reads it).
enum class Compression { None, Zstd };

class TarWriter {
 public:
  // Makes the new file (0600); an existing name is refused, so that the
  // caller's temporary name never writes through a link or over a file.
  explicit TarWriter(const std::filesystem::path& path, Compression compression = Compression::None);
  ~TarWriter();
  TarWriter(const TarWriter&) = delete;
  TarWriter& operator=(const TarWriter&) = delete;
  void folder(const std::string& name, std::time_t mtime);
  void file(const std::string& name, std::string_view data, std::time_t mtime);
  void file_from(const std::string& name, const std::filesystem::path& source, std::time_t mtime);
  // The end blocks, flushed to the disk; false when any write failed.
  bool finish();
  const std::string& error() const { return error_; }

 private:
  void header(const std::string& name, char type, uint64_t size, std::time_t mtime, unsigned mode);
  void write(std::string_view bytes);
  void write_out(std::string_view bytes);
  void compress(std::string_view bytes, bool end);
  void pad(uint64_t size);
  std::filesystem::path path_;
  int fd_ = -1;
  struct Zstd;
  std::unique_ptr<Zstd> zstd_;
  std::string error_;
};

struct TarEntry {
  std::string name;
  char type = '0';  // '0' a file, '5' a folder
  uint64_t size = 0;
};

class TarReader {
 public:
  // Either form: a zstd archive is known by its first bytes.
  explicit TarReader(const std::filesystem::path& path);
  ~TarReader();
  TarReader(const TarReader&) = delete;
  TarReader& operator=(const TarReader&) = delete;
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
  // Up to n bytes of the archive (decompressed); fewer only at its end.
  std::size_t read(char* out, std::size_t n);
  std::ifstream in_;
  struct Unzstd;
  std::unique_ptr<Unzstd> unzstd_;
  uint64_t pending_ = 0;  // data of the current member not read yet
  bool ended_ = false;
  std::string error_;
};

}  // namespace inv::archive

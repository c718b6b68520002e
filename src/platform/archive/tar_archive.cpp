#include "platform/archive/tar_archive.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace inv::archive {

namespace {

constexpr std::size_t BLOCK = 512;
constexpr std::size_t NAME_LENGTH = 100;
constexpr std::size_t CHECKSUM_AT = 148, CHECKSUM_LENGTH = 8;

// An octal number right-aligned in a field of `width` bytes, NUL at the end.
void octal(char* field, std::size_t width, uint64_t value) {
  std::memset(field, '0', width - 1);
  field[width - 1] = '\0';
  for (std::size_t i = width - 1; i-- > 0 && value > 0; value >>= 3) field[i] = static_cast<char>('0' + (value & 7));
}

unsigned checksum(const char* block) {
  unsigned sum = 0;
  for (std::size_t i = 0; i < BLOCK; ++i) {
    bool in_field = i >= CHECKSUM_AT && i < CHECKSUM_AT + CHECKSUM_LENGTH;
    sum += in_field ? ' ' : static_cast<unsigned char>(block[i]);
  }
  return sum;
}

// An octal field as the writer writes it: digits to the last byte, which
// is NUL (the checksum: six digits, NUL and a blank). Nothing else is taken,
// so that a damaged byte anywhere in a header shows.
bool parse_octal(const char* field, std::size_t width, uint64_t& value, bool checksum_field = false) {
  std::size_t digits = checksum_field ? width - 2 : width - 1;
  value = 0;
  for (std::size_t i = 0; i < digits; ++i) {
    if (field[i] < '0' || field[i] > '7') return false;
    value = value * 8 + static_cast<uint64_t>(field[i] - '0');
  }
  if (field[digits] != '\0') return false;
  return !checksum_field || field[digits + 1] == ' ';
}

// A text field: up to its width, NUL after the text and nothing after that NUL.
bool parse_text(const char* field, std::size_t width, std::string& text) {
  const char* end = static_cast<const char*>(std::memchr(field, '\0', width));
  std::size_t n = end ? static_cast<std::size_t>(end - field) : width;
  for (std::size_t i = n; i < width; ++i)
    if (field[i] != '\0') return false;
  text.assign(field, n);
  return true;
}

bool all_zero(const char* p, std::size_t n) {
  return std::all_of(p, p + n, [](char c) { return c == '\0'; });
}

}  // namespace

// Writing --------------------------------------------------------------------

TarWriter::TarWriter(const std::filesystem::path& path) : path_(path) {
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd_ < 0) error_ = path.string() + ": " + std::strerror(errno);
}

void TarWriter::write(std::string_view bytes) {
  while (error_.empty() && !bytes.empty()) {
    ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error_ = path_.string() + ": " + std::strerror(errno);
      return;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

void TarWriter::pad(uint64_t size) {
  std::size_t rest = static_cast<std::size_t>(size % BLOCK);
  if (rest) write(std::string(BLOCK - rest, '\0'));
}

void TarWriter::header(const std::string& name, char type, uint64_t size, std::time_t mtime, unsigned mode) {
  if (name.size() >= NAME_LENGTH) {
    error_ = "the name " + name + " is too long for the archive";
    return;
  }
  if (size >= (uint64_t{1} << 33)) {  // eleven octal digits
    error_ = name + " is too large for the archive";
    return;
  }
  char h[BLOCK] = {};
  std::memcpy(h, name.data(), name.size());
  octal(h + 100, 8, mode);
  octal(h + 108, 8, 0);  // uid
  octal(h + 116, 8, 0);  // gid
  octal(h + 124, 12, size);
  octal(h + 136, 12, static_cast<uint64_t>(std::max<std::time_t>(mtime, 0)));
  h[156] = type;
  std::memcpy(h + 257, "ustar", 6);
  std::memcpy(h + 263, "00", 2);
  // Six digits, NUL and a blank, as tar writes it.
  octal(h + CHECKSUM_AT, 7, checksum(h));
  h[CHECKSUM_AT + 7] = ' ';
  write(std::string_view(h, BLOCK));
}

void TarWriter::folder(const std::string& name, std::time_t mtime) { header(name + "/", '5', 0, mtime, 0700); }

void TarWriter::file(const std::string& name, std::string_view data, std::time_t mtime) {
  header(name, '0', data.size(), mtime, 0600);
  write(data);
  pad(data.size());
}

void TarWriter::file_from(const std::string& name, const std::filesystem::path& source, std::time_t mtime) {
  std::ifstream in(source, std::ios::binary);
  std::error_code ec;
  uint64_t size = std::filesystem::file_size(source, ec);
  if (!in || ec) {
    if (error_.empty()) error_ = source.string() + ": cannot be read";
    return;
  }
  header(name, '0', size, mtime, 0600);
  std::string chunk(1 << 16, '\0');
  uint64_t left = size;
  while (error_.empty() && left > 0) {
    in.read(chunk.data(), static_cast<std::streamsize>(std::min<uint64_t>(left, chunk.size())));
    std::streamsize got = in.gcount();
    if (got <= 0) {
      error_ = source.string() + ": changed while it was read";
      return;
    }
    write(std::string_view(chunk.data(), static_cast<std::size_t>(got)));
    left -= static_cast<uint64_t>(got);
  }
  pad(size);
}

bool TarWriter::finish() {
  write(std::string(2 * BLOCK, '\0'));
  if (fd_ >= 0) {
    if (error_.empty() && ::fsync(fd_) != 0) error_ = path_.string() + ": " + std::strerror(errno);
    if (::close(fd_) != 0 && error_.empty()) error_ = path_.string() + ": " + std::strerror(errno);
    fd_ = -1;
  }
  return error_.empty();
}

// Reading --------------------------------------------------------------------

TarReader::TarReader(const std::filesystem::path& path) : in_(path, std::ios::binary) {
  if (!in_) error_ = path.string() + ": cannot be read";
}

bool TarReader::fail(std::string text) {
  if (error_.empty()) error_ = std::move(text);
  return false;
}

bool TarReader::read_block(char* block) {
  in_.read(block, BLOCK);
  return in_.gcount() == static_cast<std::streamsize>(BLOCK);
}

bool TarReader::next(TarEntry& entry) {
  if (!error_.empty() || ended_) return false;
  if (pending_ > 0 && !read_data([](std::string_view) { return true; })) return false;
  char h[BLOCK];
  if (!read_block(h)) return fail("the archive ends early");
  if (all_zero(h, BLOCK)) {
    // The end: a second zero block, then nothing but zeros.
    if (!read_block(h) || !all_zero(h, BLOCK)) return fail("the archive's end is damaged");
    while (in_.read(h, BLOCK), in_.gcount() > 0)
      if (!all_zero(h, static_cast<std::size_t>(in_.gcount()))) return fail("there is data after the archive's end");
    ended_ = true;
    return false;
  }
  uint64_t stored = 0;
  if (!parse_octal(h + CHECKSUM_AT, CHECKSUM_LENGTH, stored, true) || stored != checksum(h))
    return fail("a header of the archive is damaged (its checksum does not match)");
  if (std::memcmp(h + 257, "ustar", 6) != 0 || std::memcmp(h + 263, "00", 2) != 0)
    return fail("the archive is not in the POSIX tar format");
  std::string name, prefix, link;
  uint64_t numbers = 0;
  bool ok = parse_text(h, NAME_LENGTH, name) && parse_text(h + 345, 155, prefix) && parse_text(h + 157, 100, link) &&
            parse_octal(h + 100, 8, numbers) && parse_octal(h + 124, 12, entry.size) &&
            parse_octal(h + 136, 12, numbers);
  if (!ok) return fail("a header of the archive is damaged");
  entry.name = prefix.empty() ? name : prefix + "/" + name;
  entry.type = h[156] == '\0' ? '0' : h[156];
  if (entry.type != '0' && entry.type != '5') return fail("the archive holds " + entry.name + ", which is not a plain file");
  if (entry.type == '5' && entry.size != 0) return fail("a header of the archive is damaged");
  pending_ = entry.size;
  return true;
}

bool TarReader::read_data(const std::function<bool(std::string_view)>& sink) {
  if (!error_.empty()) return false;
  std::string chunk(1 << 16, '\0');
  uint64_t padded = (pending_ + BLOCK - 1) / BLOCK * BLOCK;
  uint64_t padding = padded - pending_;
  while (pending_ > 0) {
    in_.read(chunk.data(), static_cast<std::streamsize>(std::min<uint64_t>(pending_, chunk.size())));
    std::streamsize got = in_.gcount();
    if (got <= 0) return fail("the archive ends early");
    pending_ -= static_cast<uint64_t>(got);
    if (!sink(std::string_view(chunk.data(), static_cast<std::size_t>(got)))) return false;
  }
  if (padding > 0) {
    in_.read(chunk.data(), static_cast<std::streamsize>(padding));
    if (in_.gcount() != static_cast<std::streamsize>(padding)) return fail("the archive ends early");
    if (!all_zero(chunk.data(), static_cast<std::size_t>(padding))) return fail("the archive is damaged after a file");
  }
  return true;
}

}  // namespace inv::archive

/*
 * Reads and writes tar archives block by block, with zstd as an optional layer underneath. In the
 * writer, header, data and padding go through write() to write_out(), directly or by way of
 * compress(); a failure kept in error_ turns later writes into nothing, so callers can go on and
 * look at the result of finish(), which must come last. In the reader, read() hides the
 * compression, next() checks a header and sets pending_, and read_data() uses pending_ up.
 */
#include "platform/archive/tar_archive.h"

#include <fcntl.h>
#include <unistd.h>
#include <zstd.h>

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
  // Digits are set from the right over a field of zeros: 384 in width 8 gives "0000600". Digits
  // that do not fit are dropped, which is why header() limits the size beforehand.
  std::memset(field, '0', width - 1);
  field[width - 1] = '\0';
  for (std::size_t i = width - 1; i-- > 0 && value > 0; value >>= 3) field[i] = static_cast<char>('0' + (value & 7));
}

// The checksum field itself counts as eight blanks, so the sum is the same before and after it is
// filled in. The highest sum, 504 * 255 + 8 * 32 = 128776, fits in six octal digits.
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
  // A text that fills the field has no NUL; memchr then gives null and the whole width is the
  // text.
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

// A fast level: the copy is written while the user works, and compresses
// well at any level (records are much alike).
constexpr int ZSTD_LEVEL = 3;

struct TarWriter::Zstd {
  ZSTD_CCtx* context = ZSTD_createCCtx();
  std::string out = std::string(ZSTD_CStreamOutSize(), '\0');
  ~Zstd() { ZSTD_freeCCtx(context); }
};

TarWriter::TarWriter(const std::filesystem::path& path, Compression compression) : path_(path) {
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  // The constructor does not throw for this: with error_ set, nothing is written later and
  // finish() returns false.
  if (fd_ < 0) error_ = path.string() + ": " + std::strerror(errno);
  if (compression == Compression::Zstd) {
    zstd_ = std::make_unique<Zstd>();
    ZSTD_CCtx_setParameter(zstd_->context, ZSTD_c_compressionLevel, ZSTD_LEVEL);
    // Puts a checksum of the content into the zstd frame, which the decoder verifies, so damage
    // shows up on reading.
    ZSTD_CCtx_setParameter(zstd_->context, ZSTD_c_checksumFlag, 1);
  }
}

TarWriter::~TarWriter() {
  if (fd_ >= 0) ::close(fd_);
}

void TarWriter::write(std::string_view bytes) {
  if (zstd_)
    compress(bytes, false);
  else
    write_out(bytes);
}

// Each round offers an empty output buffer and writes out what came of it. Before the end it is
// enough that the input is taken in, as zstd may hold output back; at the end the loop goes on
// until zstd reports 0 bytes left to flush.
void TarWriter::compress(std::string_view bytes, bool end) {
  ZSTD_inBuffer in{bytes.data(), bytes.size(), 0};
  for (;;) {
    if (!error_.empty()) return;
    ZSTD_outBuffer out{zstd_->out.data(), zstd_->out.size(), 0};
    std::size_t left = ZSTD_compressStream2(zstd_->context, &out, &in, end ? ZSTD_e_end : ZSTD_e_continue);
    if (ZSTD_isError(left)) {
      error_ = path_.string() + ": " + ZSTD_getErrorName(left);
      return;
    }
    write_out(std::string_view(zstd_->out.data(), out.pos));
    if (end ? left == 0 : in.pos == in.size) return;
  }
}

void TarWriter::write_out(std::string_view bytes) {
  while (error_.empty() && !bytes.empty()) {
    // A write may take only part: after 200 of 512 bytes the remaining 312 go round again.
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
  // The field keeps at least one NUL, so 99 bytes are the most a name can have, and a folder's
  // added "/" counts.
  if (name.size() >= NAME_LENGTH) {
    error_ = "the name " + name + " is too long for the archive";
    return;
  }
  // 8^11 is 2^33: a larger size would lose its top digits in octal(), and a reader would then look
  // for the next header in the wrong place.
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
  // A time before 1970 becomes 0, since a negative number cast to uint64_t would turn into a huge
  // one.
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
  int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
  std::error_code ec;
  // The size goes into the header before the data is read, so exactly that many bytes must follow.
  // Bytes appended meanwhile are left out; a file that shrinks is an error, as its header is
  // already written.
  uint64_t size = std::filesystem::file_size(source, ec);
  if (in < 0 || ec) {
    if (error_.empty()) error_ = source.string() + ": cannot be read";
    if (in >= 0) ::close(in);
    return;
  }
  header(name, '0', size, mtime, 0600);
  std::string chunk(1 << 20, '\0');
  uint64_t left = size;
  while (error_.empty() && left > 0) {
    ssize_t got = ::read(in, chunk.data(), static_cast<std::size_t>(std::min<uint64_t>(left, chunk.size())));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      error_ = source.string() + ": changed while it was read";
      break;
    }
    write(std::string_view(chunk.data(), static_cast<std::size_t>(got)));
    left -= static_cast<uint64_t>(got);
  }
  ::close(in);
  pad(size);
}

// The order matters: end blocks, the zstd frame's end, then fsync and close. A failing close
// counts too, as it can report a late write error; fd_ is reset so that the destructor does not
// close it again.
bool TarWriter::finish() {
  write(std::string(2 * BLOCK, '\0'));
  if (zstd_) compress({}, true);
  if (fd_ >= 0) {
    if (error_.empty() && ::fsync(fd_) != 0) error_ = path_.string() + ": " + std::strerror(errno);
    if (::close(fd_) != 0 && error_.empty()) error_ = path_.string() + ": " + std::strerror(errno);
    fd_ = -1;
  }
  return error_.empty();
}

// Reading --------------------------------------------------------------------

struct TarReader::Unzstd {
  ZSTD_DCtx* context = ZSTD_createDCtx();
  std::string in = std::string(ZSTD_DStreamInSize(), '\0');
  ZSTD_inBuffer input{in.data(), 0, 0};
  bool ended = false;  // the compressed file has no more bytes
  ~Unzstd() { ZSTD_freeDCtx(context); }
};

TarReader::TarReader(const std::filesystem::path& path) : in_(path, std::ios::binary) {
  if (!in_) {
    error_ = path.string() + ": cannot be read";
    return;
  }
  char magic[4] = {};
  in_.read(magic, sizeof magic);
  const bool zstd = in_.gcount() == 4 && std::memcmp(magic, "\x28\xb5\x2f\xfd", 4) == 0;
  // A file shorter than four bytes sets the stream's fail bit, and seekg() would then do nothing.
  in_.clear();
  in_.seekg(0);
  if (zstd) unzstd_ = std::make_unique<Unzstd>();
}

TarReader::~TarReader() = default;

std::size_t TarReader::read(char* out, std::size_t n) {
  if (!unzstd_) {
    in_.read(out, static_cast<std::streamsize>(n));
    return static_cast<std::size_t>(in_.gcount());
  }
  Unzstd& z = *unzstd_;
  ZSTD_outBuffer output{out, n, 0};
  while (output.pos < n) {
    // New input is fetched only when the last is used up. An empty fetch marks the end of the
    // file, but the decoder is still called, as it may hold output back.
    if (z.input.pos == z.input.size && !z.ended) {
      in_.read(z.in.data(), static_cast<std::streamsize>(z.in.size()));
      z.input = ZSTD_inBuffer{z.in.data(), static_cast<std::size_t>(in_.gcount()), 0};
      z.ended = z.input.size == 0;
    }
    const std::size_t made = output.pos, taken = z.input.pos;
    std::size_t r = ZSTD_decompressStream(z.context, &output, &z.input);
    if (ZSTD_isError(r)) {
      fail(std::string("the archive's compression is damaged (") + ZSTD_getErrorName(r) + ")");
      break;
    }
    // At the end of the file, once nothing more comes out.
    if (z.ended && output.pos == made && z.input.pos == taken) break;
  }
  return output.pos;
}

bool TarReader::fail(std::string text) {
  if (error_.empty()) error_ = std::move(text);
  return false;
}

bool TarReader::read_block(char* block) { return read(block, BLOCK) == BLOCK; }

// False with an empty error() is the regular end. The entry may be partly filled when false is
// returned, so use it only after true. A member whose data was not taken is read past first.
bool TarReader::next(TarEntry& entry) {
  if (!error_.empty() || ended_) return false;
  if (pending_ > 0 && !read_data([](std::string_view) { return true; })) return false;
  char h[BLOCK];
  if (!read_block(h)) return fail("the archive ends early");
  if (all_zero(h, BLOCK)) {
    // The end: a second zero block, then nothing but zeros.
    if (!read_block(h) || !all_zero(h, BLOCK)) return fail("the archive's end is damaged");
    // The tar program fills up its last record with zero blocks, so more of them are accepted.
    for (std::size_t got; (got = read(h, BLOCK)) > 0;)
      if (!all_zero(h, got)) return fail("there is data after the archive's end");
    // The loop also stops when decompression fails, so that must not be taken for a proper end.
    if (!error_.empty()) return false;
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
  // 1000 pending bytes round up to 1024, which leaves 24 of padding. A full piece is 128 whole
  // blocks, so a member read in part still gives the same padding.
  uint64_t padded = (pending_ + BLOCK - 1) / BLOCK * BLOCK;
  uint64_t padding = padded - pending_;
  while (pending_ > 0) {
    std::size_t got = read(chunk.data(), static_cast<std::size_t>(std::min<uint64_t>(pending_, chunk.size())));
    if (got == 0) return fail(error_.empty() ? "the archive ends early" : error_);
    // Counted off before sink sees the piece, so a refused piece is not handed out again. A
    // refusal sets no error_, which tells it from damage.
    pending_ -= static_cast<uint64_t>(got);
    if (!sink(std::string_view(chunk.data(), got))) return false;
  }
  if (padding > 0) {
    if (read(chunk.data(), static_cast<std::size_t>(padding)) != padding) return fail("the archive ends early");
    if (!all_zero(chunk.data(), static_cast<std::size_t>(padding))) return fail("the archive is damaged after a file");
  }
  return true;
}

}  // namespace inv::archive

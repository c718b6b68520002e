/*
 * Attaches a list of files to one owner record, all within one transaction. Each file is read once
 * for its digest, size and first bytes, then gets a link record, and is read a second time to
 * store its content in parts under the digest. An Outcome separates a refusal, which passes over
 * one file and goes into the report, from an error, which ends the whole call with nothing kept.
 * The link file's buffer ATT is shared by these steps, so every read through links() overwrites
 * the fields set before it.
 */
#include "attachments/adding.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <span>

#include "data/records/attach.h"
#include "engine/file_errors.h"
#include "platform/archive/sha256.h"
#include "platform/kit/work_progress.h"
#include "platform/media/kind.h"
#include "platform/runtime/os/regular_files.h"
#include "platform/runtime/records/contents.h"
#include "platform/runtime/values/clock.h"
#include "platform/runtime/text/utf8.h"
#include "reports/routing/disk_target.h"

namespace inv::attachments {

namespace {

namespace fs = std::filesystem;
using data::ATT;
rt::RecordFile& links() { return data::file::ATTACH; }

// An open file, closed when it goes.
class OpenFile {
 public:
  explicit OpenFile(int fd) : fd_(fd) {}
  ~OpenFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

// Reads the next block; its size (0 at the end), or -1 with errno.
ssize_t read_block(int fd, std::vector<uint8_t>& block) {
  std::size_t got = 0;
  // Short reads are joined until the block is full, so only the last block of a file can be
  // smaller than the rest. That keeps the division into parts the same however read() splits the
  // data.
  while (got < block.size()) {
    const ssize_t n = ::read(fd, block.data() + got, block.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return static_cast<ssize_t>(got);
}

void add_to(archive::Sha256& hash, std::span<const uint8_t> bytes) {
  hash.add(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// One file's facts as its first reading found them.
struct Read {
  std::string digest;
  std::vector<uint8_t> head;  // its first HEAD_BYTES
  int64_t bytes = 0;
};

// What one file's adding came to.
struct Outcome {
  std::string refusal;  // passed over, and why
  int error = 0;        // the rule fails: a file error or kit::STOPPED
  std::string error_text;

  // An Outcome with an empty refusal and error 0, as {} gives, means the file was added.
  static Outcome refuse(std::string why) { return {std::move(why), 0, {}}; }
  static Outcome fail(int code, std::string text) { return {{}, code, std::move(text)}; }
  static Outcome stop() { return {{}, kit::STOPPED, {}}; }
};

class Adder {
 public:
  // The block has the size of one part, so each block read in store_content becomes exactly one
  // stored part. The request and the progress are held by reference and must outlive the Adder.
  Adder(const AddRequest& request, kit::WorkProgress& progress)
      : request_(request), progress_(progress), contents_(links()), block_(static_cast<std::size_t>(PART_BYTES)) {}

  Outcome add(const fs::path& path, int done, int total, int32_t& pointer);

 private:
  // Called for every block with the same two numbers, so that a long file can be stopped midway;
  // false means stop.
  bool step() { return progress_.step(done_, total_); }
  std::optional<Read> first_reading(int fd, std::string& refusal);
  Outcome store_content(int fd, const Read& read);
  Outcome link(const fs::path& path, const Read& read, int32_t& pointer);
  int32_t next_id();

  const AddRequest& request_;
  kit::WorkProgress& progress_;
  rt::Contents contents_;
  std::vector<uint8_t> block_;
  int done_ = 0, total_ = 0;
};

// An empty result has two meanings, told apart by refusal: with a text the file is passed over,
// without one the user stopped the work.
std::optional<Read> Adder::first_reading(int fd, std::string& refusal) {
  Read r;
  archive::Sha256 hash;
  for (;;) {
    const ssize_t n = read_block(fd, block_);
    if (n < 0) {
      refusal = std::string("cannot be read: ") + std::strerror(errno);
      return std::nullopt;
    }
    if (n == 0) break;
    const std::span<const uint8_t> got(block_.data(), static_cast<std::size_t>(n));
    if (r.head.size() < media::HEAD_BYTES)
      r.head.insert(r.head.end(), got.begin(), got.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(
                                                                got.size(), media::HEAD_BYTES - r.head.size())));
    add_to(hash, got);
    r.bytes += n;
    // add() has checked the size already, but a file may grow while it is read, so the bytes
    // really read are held to the limit too.
    if (r.bytes > request_.max_bytes) {
      refusal = "it has grown past " + size_text(request_.max_bytes) + ", the most a file may have";
      return std::nullopt;
    }
    if (!step()) return std::nullopt;
  }
  r.digest = hash.hex();
  return r;
}

// The parts written from a second reading, which must give the same bytes.
Outcome Adder::store_content(int fd, const Read& read) {
  const rt::ContentSize kept = contents_.size(read.digest);
  if (contents_.error()) return Outcome::fail(contents_.error(), contents_.error_text());
  // Content is kept once per digest: when it is there with the right size, a second link to the
  // same bytes writes no parts.
  if (kept.parts > 0 && kept.bytes == read.bytes) return {};
  // Parts of another size are a damaged copy: written again whole.
  if (kept.parts > 0) contents_.erase(read.digest);
  // The same descriptor is rewound rather than the path opened again, so a file put in its place
  // under that name is not read by mistake.
  if (::lseek(fd, 0, SEEK_SET) != 0) return Outcome::refuse(std::string("cannot be read again: ") + std::strerror(errno));
  archive::Sha256 hash;
  int32_t part = 0;
  int64_t bytes = 0;
  for (;;) {
    const ssize_t n = read_block(fd, block_);
    if (n < 0) return Outcome::refuse(std::string("cannot be read: ") + std::strerror(errno));
    // A file of two and a half blocks gives parts 0, 1 and 2, and the next read of 0 bytes ends
    // the loop here. An empty file reaches this line with part 0, so it goes on to store one part
    // of no bytes and leaves at the end of the loop. That one part lets the size check above
    // recognise empty content as stored.
    if (n == 0 && part > 0) break;
    const std::span<const uint8_t> got(block_.data(), static_cast<std::size_t>(n));
    add_to(hash, got);
    bytes += n;
    contents_.put(read.digest, part++, got);
    if (contents_.error()) return Outcome::fail(contents_.error(), contents_.error_text());
    if (!step()) return Outcome::stop();
    if (n == 0) break;
  }
  // The parts were stored under the first reading's digest, so bytes that differ must not stay
  // there: a later file with that digest could be taken as stored already.
  if (hash.hex() != read.digest || bytes != read.bytes) {
    contents_.erase(read.digest);
    if (contents_.error()) return Outcome::fail(contents_.error(), contents_.error_text());
    return Outcome::refuse("it changed while it was read: add it again once it is written whole");
  }
  return {};
}

int32_t Adder::next_id() {
  // Reads the last record in KATTID order and adds one: 41 gives 42, and an empty file gives 1.
  // The read replaces what ATT held.
  links().set_end(data::AttachRecord::KATTID);
  links().previous();
  return engine::ended(links()) ? 1 : ATT.ATTID + 1;
}

Outcome Adder::link(const fs::path& path, const Read& read, int32_t& pointer) {
  // A name the file system holds in another character set is kept readable.
  const std::string name = rt::text::repaired(path.filename().string());
  links().clear();
  ATT.OWNER = request_.owner.file;
  ATT.OWNERID = request_.owner.id;
  ATT.SHA256 = read.digest;
  // Looks for the same content on the same owner. When it is found, ATT holds that record, which
  // is where the name in the refusal comes from.
  links().get(data::AttachRecord::KCONTENT);
  if (!engine::ended(links())) return Outcome::refuse("it is attached here already, as " + ATT.NAME.clip());
  // Taken before the buffer is cleared and filled, since next_id() would overwrite the new
  // record's fields.
  const int32_t id = next_id();
  links().clear();
  ATT.OWNER = request_.owner.file;
  ATT.OWNERID = request_.owner.id;
  ATT.ATTID = id;
  ATT.NAME = name;
  // The kind is judged from the file's first bytes, not from its name.
  ATT.KIND = media::kind_name(media::detect_kind(read.head));
  // The record's size is 32 bits wide, so max_bytes must not be above 2,147,483,647.
  ATT.SIZE = static_cast<int32_t>(read.bytes);
  ATT.ADDED = rt::clock().today();
  ATT.CAPTION = request_.caption;
  ATT.SHA256 = read.digest;
  links().add();
  if (rt::is_duplicate_key(links().error())) return Outcome::refuse("it is attached here already");
  if (links().error()) return Outcome::fail(links().error(), links().error_text());
  // Set only once the record is in the file. add_files relies on this: a pointer other than 0 on a
  // refused file means there is a link to remove.
  pointer = links().pointer();
  return {};
}

Outcome Adder::add(const fs::path& path, int done, int total, int32_t& pointer) {
  done_ = done;
  total_ = total;
  if (!step()) return Outcome::stop();
  // The inventory's own files (its databases among them) are no attachments of it.
  if (!reports::own_file_refusal(path, path.string(), "").empty())
    return Outcome::refuse("it is one of the program's own files");
  const rt::RegularFile file = rt::open_regular(path, O_RDONLY);
  if (file.fd < 0) return Outcome::refuse(file.why());
  // From here on every return closes the descriptor.
  OpenFile open(file.fd);
  struct stat st {};
  if (::fstat(file.fd, &st) != 0) return Outcome::refuse(std::string("cannot be read: ") + std::strerror(errno));
  // Checked before the first reading, so a file that is far too large is refused without being
  // read through.
  if (st.st_size > request_.max_bytes)
    return Outcome::refuse("it is " + size_text(st.st_size) + "; files of up to " + size_text(request_.max_bytes) +
                           " can be attached");
  std::string refusal;
  const std::optional<Read> read = first_reading(file.fd, refusal);
  if (!read) return refusal.empty() ? Outcome::stop() : Outcome::refuse(refusal);
  // The link comes before the content, so a file attached here already is refused before any part
  // is written. If storing then fails, the link exists and pointer tells the caller so.
  Outcome o = link(path, *read, pointer);
  if (!o.refusal.empty() || o.error) return o;
  return store_content(file.fd, *read);
}

}  // namespace

AddReport add_files(const AddRequest& request) {
  AddReport report;
  kit::WorkProgress progress("Added", "Files");
  Adder adder(request, progress);
  // Declared before the transaction, so on an early return t goes first, with its rollback, and
  // keep after it.
  rt::RecordFile::Snapshot keep(links());
  rt::Transaction t;
  links().begin_writing();
  if (links().error()) {
    report.error = links().error();
    report.error_text = links().error_text();
    return report;
  }
  // Looked up inside the transaction and after begin_writing, before the first link is added.
  if (!owner_exists(request.owner)) {
    report.error = rt::error_code::NOT_FOUND;
    report.error_text = "the record they belong to was deleted meanwhile.";
    return report;
  }
  const int total = static_cast<int>(request.files.size());
  for (int i = 0; i < total; ++i) {
    const fs::path& path = request.files[static_cast<std::size_t>(i)];
    // Starts at 0 for each file, so a refusal is never matched with the link of the file before
    // it.
    int32_t pointer = 0;
    Outcome o = adder.add(path, i, total, pointer);
    if (o.error) {
      // Nothing of the rule is kept: the transaction rolls back as it goes.
      report = AddReport{};
      report.error = o.error;
      report.error_text = o.error_text;
      return report;
    }
    if (!o.refusal.empty()) {
      // A link added before the second reading failed goes again.
      if (pointer != 0) {
        links().get(pointer);
        if (!engine::ended(links())) links().del();
      }
      report.refused.push_back(rt::text::repaired(path.filename().string()) + ": " + o.refusal);
      continue;
    }
    // The count is 0 only at the first file that was really added; refused files before it do not
    // set first.
    if (report.added++ == 0) report.first = pointer;
  }
  // The answer is not used: once all files are through, a stop no longer undoes them.
  progress.step(total, total);
  t.commit();
  // A failed commit empties the report, so it claims no added files. DISK_FULL stands in when the
  // transaction names no code, because an error of 0 would read as success.
  if (!t.committed()) {
    report = AddReport{};
    report.error = t.error() ? t.error() : rt::error_code::DISK_FULL;
    report.error_text = rt::error_text(report.error);
  }
  return report;
}

std::string report_text(const AddReport& report) {
  // Tested before the general error, since a stop carries no text of its own. An empty result
  // means every file was added. With one added and one refused the text is "1 file was added. Not
  // added:" followed by the refused file's line.
  if (report.error == kit::STOPPED) return "Stopped: no file was added.";
  if (report.error) return "No file was added: " + report.error_text;
  if (report.refused.empty()) return {};
  std::string text = std::to_string(report.added) + (report.added == 1 ? " file was" : " files were") +
                     " added. Not added:";
  for (const std::string& line : report.refused) text += "\n" + line;
  return text;
}

}  // namespace inv::attachments

// A record file's life (open, create, close, remove), its error code and the
// buffer's own operations.
#include "platform/runtime/records/record_file.h"

#include <cstring>
#include <filesystem>
#include <limits>

#include "platform/runtime/os/paths.h"
#include "platform/runtime/records/key_codec.h"
#include "platform/runtime/records/record_file_impl.h"
#include "platform/runtime/records/tag_queue.h"

namespace inv::rt {

namespace {

// Left for the process to free: files that are globals close from their
// destructors after function statics would be gone.
std::vector<RecordFile*>& registry() {
  static auto* files = new std::vector<RecordFile*>;
  return *files;
}

RecordFile::BusyPrompt& busy_prompt() {
  static auto* prompt = new RecordFile::BusyPrompt;
  return *prompt;
}

}  // namespace

std::function<void(const RecordFile::CommittedWrite&)>& write_watcher() {
  static auto* watcher = new std::function<void(const RecordFile::CommittedWrite&)>;
  return *watcher;
}

void RecordFile::set_write_watcher(std::function<void(const CommittedWrite&)> watcher) {
  write_watcher() = std::move(watcher);
}

// Decides whether a failed operation runs again, which takes both the held error and an installed
// prompt. With may_give_up false the prompt is still asked, but either answer means yes, so the
// caller's loop goes on until the operation succeeds or fails for another reason.
bool retry_when_busy(const Failure& f, const std::string& database, bool may_give_up) {
  if (f.code != error_code::RECORD_HELD || !busy_prompt()) return false;
  return busy_prompt()(database, may_give_up) || !may_give_up;
}

std::string database_path(const std::string& database) {
  std::filesystem::path p = dos_path(database);
  // += lengthens the last name itself, where /= would add a folder level: INV00001 becomes
  // INV00001.db.
  if (!has_extension(database)) p += ".db";
  return p.string();
}

std::unique_ptr<UseLock> lock_database_use(const std::string& database, UseLock::Kind kind, int wait_ms, Failure& f) {
  std::string p = database_path(database);
  return backend_for(p).lock_use(p, kind, wait_ms, f);
}

// def_ is a reference and buffer_ a bare pointer, so both must outlive the file. Nothing is opened
// yet.
RecordFile::RecordFile(const FileDef& def, void* buffer, std::function<std::string()> disk_name,
                       std::function<std::string(const std::string&)> database)
    : def_(def),
      buffer_(buffer),
      disk_name_(std::move(disk_name)),
      database_(std::move(database)),
      impl_(std::make_unique<Impl>()) {}

RecordFile::~RecordFile() { close(); }

std::string RecordFile::path() const { return database_path(database()); }

bool RecordFile::is_open() const { return impl_->table != nullptr; }

std::string RecordFile::error_text() const {
  // The qualified name reaches the free function; a plain error_text would find this member
  // instead.
  std::string t = ::inv::rt::error_text(error_);
  return error_detail_.empty() ? t : t + ": " + error_detail_;
}

void RecordFile::fail(const Failure& f) {
  error_ = f.code;
  error_detail_ = f.code == error_code::DUPLICATE_KEY ? "" : f.detail;
}

void RecordFile::succeed() {
  error_ = 0;
  error_detail_.clear();
}

bool RecordFile::check_open() {
  if (is_open()) return true;
  fail({error_code::FILE_NOT_OPEN, def_.label});
  return false;
}

// Connection and table are built in locals and moved into impl_ only when both exist, so a failed
// open leaves the file closed, with the error set.
void RecordFile::open() {
  if (is_open()) return succeed();
  std::string p = path();
  Backend& backend = backend_for(p);
  Failure f;
  std::shared_ptr<Connection> connection;
  std::unique_ptr<Table> table;
  // Opening makes missing indexes, a write that may find another program writing.
  do {
    connection = backend.connect(p, false, f);
    if (connection) table = backend.open_table(connection, def_, buffer_, f);
  } while (!table && retry_when_busy(f, database(), false));
  if (!table) return fail(f);
  Impl& m = *impl_;
  m.connection = std::move(connection);
  m.table = std::move(table);
  // The callback holds a bare pointer to the Impl. That holds good because close(), which the
  // destructor calls too, removes the reader before the Impl goes.
  Impl* impl = impl_.get();
  m.reader = m.connection->add_reader([impl] { impl->end_walk(); });
  registry().push_back(this);
  succeed();
}

void RecordFile::create() {
  std::string p = path();
  Backend& backend = backend_for(p);
  Failure f;
  do {
    // This handle lives for one pass only, so it is released before the busy prompt is asked. When
    // connect fails, f keeps its reason; otherwise the result of create_table replaces it.
    std::shared_ptr<Connection> connection = backend.connect(p, true, f);
    if (connection) f = backend.create_table(*connection, def_);
  } while (retry_when_busy(f, database(), false));
  if (f.code) return fail(f);
  succeed();
}

void RecordFile::open_or_create() {
  if (is_open()) return succeed();
  open();
  // Only a missing file leads to create(); any other failure of open() stays as the error.
  // create() does not open the file, hence the second open().
  if (error_ == error_code::FILE_NOT_FOUND && def_.create_when_missing) {
    create();
    if (error_ != 0) return;
    open();
  }
}

// The order counts: the walk ends while its table and connection are still there, and the reader
// is taken off while the connection is still held. The position is forgotten, but sequence_key_
// stays.
void RecordFile::close() {
  if (!is_open()) return succeed();
  Impl& m = *impl_;
  m.end_walk();
  m.table.reset();
  m.connection->remove_reader(m.reader);
  m.connection.reset();
  m.here = Position{};
  m.as_read_kept = false;
  std::erase(registry(), this);
  succeed();
}

void RecordFile::remove() {
  std::string p = path();
  // Closing first ends this file's own walk and lets go of its table before the table is dropped.
  // The path was worked out beforehand and does not depend on the file being open.
  close();
  Backend& backend = backend_for(p);
  Failure f;
  std::shared_ptr<Connection> connection;
  do {
    connection = backend.connect(p, false, f);
    if (connection) f = backend.drop_table(*connection, def_);
  } while (retry_when_busy(f, database()));
  if (f.code) return fail(f);
  // A file that is removed takes its tags with it.
  tag_queue().clear(tag_file());
  watched(CommittedWrite::Kind::Remove);
  // The last file of a database takes the database with it, unless another
  // file of it is still open.
  f = backend.remove_if_empty(std::move(connection));
  // A failure here is reported although the table is already dropped and its tags are cleared.
  if (f.code) return fail(f);
  succeed();
}

void RecordFile::clear(ClearMode mode) {
  pointer_ = 0;
  impl_->as_read_kept = false;
  char* base = static_cast<char*>(buffer_);
  // Highest and Lowest fill the fields with the ends of their ranges, so that the buffer's key can
  // serve as a bound: a DECIMAL(5,2) gets a scaled 99999 or -99999. A BYTE has no negative values,
  // so its lowest is the same 0 as its blank, and a memo is emptied in every mode.
  bool high = mode == ClearMode::Highest, low = mode == ClearMode::Lowest;
  for (const FieldDef& f : def_.fields) {
    char* p = base + f.offset;
    switch (f.type) {
      // Blanks are the lowest string in key order: trailing blanks do not count.
      case FieldType::String:
        if (high)
          set_highest_text(p, f.size);
        else
          set_string_text(p, f.size, {});
        break;
      case FieldType::Memo: reinterpret_cast<std::string*>(p)->clear(); break;
      case FieldType::Byte: *reinterpret_cast<uint8_t*>(p) = high ? 255 : 0; break;
      case FieldType::Short:
        *reinterpret_cast<int16_t*>(p) = high ? INT16_MAX : low ? INT16_MIN : 0;
        break;
      case FieldType::Long:
        *reinterpret_cast<int32_t*>(p) = high ? INT32_MAX : low ? INT32_MIN : 0;
        break;
      case FieldType::Real: {
        double big = std::numeric_limits<double>::max();
        *reinterpret_cast<double*>(p) = high ? big : low ? -big : 0;
        break;
      }
      case FieldType::Decimal:
        *reinterpret_cast<int64_t*>(p) = high ? decimal_max(f) : low ? -decimal_max(f) : 0;
        break;
    }
  }
}

KeyValue RecordFile::key_value(const Key& key) const { return buffer_key(def_, key.def(), buffer_); }

int RecordFile::compare(const Key& key, const KeyValue& a, const KeyValue& b) const {
  return compare_keys(def_, key.def(), a, b);
}

void RecordFile::release_all_reads() {
  // This reaches open files only: open() enters a file in the registry and close() takes it out.
  for (RecordFile* f : registry()) f->impl_->end_walk();
}

void RecordFile::set_busy_timeout(int milliseconds) {
  for (Backend* b : every_backend()) b->set_busy_timeout(milliseconds);
}

void RecordFile::set_busy_prompt(BusyPrompt prompt) {
  busy_prompt() = std::move(prompt);
}

int64_t RecordFile::changes_elsewhere() {
  return is_open() ? impl_->connection->change_counter() : 0;
}

// The flag has to be tested as well as the pointer, because the optional stays filled after its
// copy has stopped being current.
const RecordCopy* RecordFile::as_read() const {
  return pointer_ != 0 && impl_->as_read_kept ? &*impl_->as_read : nullptr;
}

void RecordFile::keep_as_read(bool whole) {
  Impl& m = *impl_;
  // A read of some fields only, or no current record, just lowers the flag. The old copy stays in
  // place, so that the next whole read can reuse its room through take() instead of building a new
  // one.
  m.as_read_kept = whole && pointer_ != 0;
  if (!m.as_read_kept) return;
  m.as_read_under = m.connection->write_lock_held();
  if (m.as_read)
    m.as_read->take(buffer_);
  else
    m.as_read.emplace(def_, buffer_);
}

}  // namespace inv::rt

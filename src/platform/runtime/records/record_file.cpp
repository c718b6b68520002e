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

}  // namespace

RecordFile::RecordFile(const FileDef& def, void* buffer, std::function<std::string()> disk_name,
                       std::function<std::string(const std::string&)> database)
    : def_(def),
      buffer_(buffer),
      disk_name_(std::move(disk_name)),
      database_(std::move(database)),
      impl_(std::make_unique<Impl>()) {}

RecordFile::~RecordFile() { close(); }

std::string RecordFile::path() const {
  std::string name = database();
  std::filesystem::path p = dos_path(name);
  if (!has_extension(name)) p += ".db";
  return p.string();
}

bool RecordFile::is_open() const { return impl_->table != nullptr; }

std::string RecordFile::error_text() const {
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

void RecordFile::open() {
  if (is_open()) return succeed();
  std::string p = path();
  Backend& backend = backend_for(p);
  Failure f;
  std::shared_ptr<Connection> connection = backend.connect(p, false, f);
  if (!connection) return fail(f);
  std::unique_ptr<Table> table = backend.open_table(connection, def_, buffer_, f);
  if (!table) return fail(f);
  Impl& m = *impl_;
  m.connection = std::move(connection);
  m.table = std::move(table);
  Impl* impl = impl_.get();
  m.reader = m.connection->add_reader([impl] { impl->end_walk(); });
  registry().push_back(this);
  succeed();
}

void RecordFile::create() {
  std::string p = path();
  Backend& backend = backend_for(p);
  Failure f;
  std::shared_ptr<Connection> connection = backend.connect(p, true, f);
  if (!connection) return fail(f);
  f = backend.create_table(*connection, def_);
  if (f.code) return fail(f);
  succeed();
}

void RecordFile::open_or_create() {
  if (is_open()) return succeed();
  open();
  if (error_ == error_code::FILE_NOT_FOUND && def_.create_when_missing) {
    create();
    if (error_ != 0) return;
    open();
  }
}

void RecordFile::close() {
  if (!is_open()) return succeed();
  Impl& m = *impl_;
  m.end_walk();
  m.table.reset();
  m.connection->remove_reader(m.reader);
  m.connection.reset();
  m.here = Position{};
  std::erase(registry(), this);
  succeed();
}

void RecordFile::remove() {
  std::string p = path();
  close();
  Backend& backend = backend_for(p);
  Failure f;
  std::shared_ptr<Connection> connection = backend.connect(p, false, f);
  if (!connection) return fail(f);
  f = backend.drop_table(*connection, def_);
  if (f.code) return fail(f);
  // A file that is removed takes its tags with it.
  tag_queue().clear(tag_file());
  // The last file of a database takes the database with it, unless another
  // file of it is still open.
  f = backend.remove_if_empty(std::move(connection));
  if (f.code) return fail(f);
  succeed();
}

void RecordFile::clear(ClearMode mode) {
  pointer_ = 0;
  char* base = static_cast<char*>(buffer_);
  bool high = mode == ClearMode::Highest, low = mode == ClearMode::Lowest;
  for (const FieldDef& f : def_.fields) {
    char* p = base + f.offset;
    switch (f.type) {
      // Blanks are the lowest string in key order: trailing blanks do not count.
      case FieldType::String: std::memset(p, high ? 0xFF : ' ', static_cast<std::size_t>(f.size)); break;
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
  for (RecordFile* f : registry()) f->impl_->end_walk();
}

void RecordFile::set_busy_timeout(int milliseconds) {
  for (Backend* b : every_backend()) b->set_busy_timeout(milliseconds);
}

}  // namespace inv::rt

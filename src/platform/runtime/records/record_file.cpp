#include "platform/runtime/records/record_file.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>

#include "platform/runtime/dos/paths.h"
#include "platform/runtime/records/database.h"
#include "platform/runtime/records/key_codec.h"
#include "platform/runtime/records/schema.h"
#include "platform/runtime/records/tag_queue.h"

namespace inv::rt {

namespace {

// Left for the process to free: files that are globals close from their
// destructors after function statics would be gone.
std::vector<RecordFile*>& registry() {
  static auto* files = new std::vector<RecordFile*>;
  return *files;
}

enum Fixed { INSERT, DELETE, BY_POINTER, AFTER_POINTER, COUNT, NEXT_RECNO, FIXED_SLOTS };
constexpr int KEY_SLOTS = 2 * SEEK_KINDS + 3;  // stream and probe per seek, get, duplicate, stored key

template <typename T>
T clamp_int(int64_t v) {
  return static_cast<T>(std::clamp<int64_t>(v, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
}

// The names of the indexes of a table into names: SQLITE_OK or why not.
int index_names(Database& db, const std::string& table, std::vector<std::string>& names) {
  names.clear();
  return text_rows(db.handle(), "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = ?1", names, table);
}

bool has_all_keys(const std::vector<std::string>& names, const Schema& schema, const FileDef& def) {
  for (int k = 0; k < static_cast<int>(def.keys.size()); ++k)
    if (std::find(names.begin(), names.end(), schema.index_name(k)) == names.end()) return false;
  return true;
}

// A table made while its keys' indexes were named after the key alone has
// those names, and lacks the indexes whose names another table of the
// database took first (its unique keys were not kept then): its indexes are
// made again under their own names.
Failure ensure_keys(Database& db, const Schema& schema, const FileDef& def) {
  // Files open and close all the time: a table found with all its indexes is
  // not looked at again through this connection. One whose indexes are made
  // here is looked at on its next open, as a scope may still roll them back.
  if (db.keys_checked.count(def.label)) return {};
  std::vector<std::string> names;
  if (int rc = index_names(db, def.label, names); rc != SQLITE_OK) return map_sqlite(rc, db.handle(), db.path());
  if (has_all_keys(names, schema, def)) {
    db.keys_checked.insert(def.label);
    return {};
  }
  if (Failure f = db.begin_write(); f.code) return f;
  int rc = index_names(db, def.label, names);
  for (std::size_t k = 0; rc == SQLITE_OK && k < def.keys.size(); ++k)
    if (std::find(names.begin(), names.end(), def.keys[k].name) != names.end())
      rc = db.exec(("DROP INDEX " + quoted(def.keys[k].name)).c_str());
  for (const std::string& sql : schema.index_sql())
    if (rc == SQLITE_OK) rc = db.exec(sql.c_str());
  Failure f;
  if (rc == SQLITE_CONSTRAINT || (rc & 0xff) == SQLITE_CONSTRAINT)
    f = {error_code::BAD_FILE, db.path() + ": " + def.label + " holds two records with the same value of a unique key"};
  else if (rc != SQLITE_OK)
    f = map_sqlite(rc, db.handle(), db.path());
  Failure end = db.end_write(f.code == 0);
  return f.code ? f : end;
}

}  // namespace

// Where a file stands in a key's order.
struct RecordFile::Position {
  enum class Pos { None, Start, End, Before, After };
  int key = -1;
  Pos pos = Pos::None;
  KeyValue at;     // before or after the entry (at, at_rp)
  int64_t at_rp = 0;
  bool stepped_back = false;  // the last step read with previous()
};

struct RecordFile::Impl {
  using Pos = Position::Pos;

  explicit Impl(const FileDef& d) : def(d) {}
  ~Impl() { finalize(); }

  // Built on first use: the files are globals whose layouts may live in other
  // translation units, not yet constructed when the files are.
  void prepare_schema() {
    if (schema) return;
    schema.emplace(def);
    slots.assign(FIXED_SLOTS + def.keys.size() * KEY_SLOTS, nullptr);
  }

  const FileDef& def;
  std::optional<Schema> schema;
  std::shared_ptr<Database> db;
  int reader = 0;
  std::vector<sqlite3_stmt*> slots;
  // Rewrites, one statement for each set of fields that changed ("0110..." a field).
  std::map<std::string, sqlite3_stmt*> updates;
  std::string scratch;

  Position here;
  // The statement that next() or previous() steps while the direction holds.
  sqlite3_stmt* stream = nullptr;
  bool stream_forward = false;

  // The fields a walk reads into the buffer (FieldsRead); none: every field.
  std::optional<std::vector<int>> narrow;
  struct NarrowWalk {
    std::vector<int> fields;        // ascending, the key's parts among them
    std::vector<int> part_columns;  // result column of each key part
    std::vector<sqlite3_stmt*> statements = std::vector<sqlite3_stmt*>(SEEK_KINDS, nullptr);
  };
  std::map<std::pair<int, std::vector<int>>, NarrowWalk> narrow_walks;
  // The walk the last seek prepared: nullptr when it reads every field.
  const NarrowWalk* walk = nullptr;

  void drop_stream() {
    if (stream) sqlite3_reset(stream);
    stream = nullptr;
  }
  void finalize() {
    drop_stream();
    for (auto*& s : slots) {
      sqlite3_finalize(s);
      s = nullptr;
    }
    for (auto& [fields, s] : updates) sqlite3_finalize(s);
    updates.clear();
    for (auto& [which, w] : narrow_walks)
      for (sqlite3_stmt* s : w.statements) sqlite3_finalize(s);
    narrow_walks.clear();
    walk = nullptr;
  }

  // The narrow walk of key k for the fields asked for, made on first use.
  NarrowWalk& narrow_walk(int k) {
    std::vector<int> fields = *narrow;
    for (int f : def.keys[static_cast<std::size_t>(k)].parts) fields.push_back(f);
    std::sort(fields.begin(), fields.end());
    fields.erase(std::unique(fields.begin(), fields.end()), fields.end());
    auto [it, added] = narrow_walks.try_emplace({k, fields});
    if (added) {
      it->second.fields = fields;
      it->second.part_columns = schema->part_columns(k, fields);
    }
    return it->second;
  }
  static int seek_slot(int k, Seek s, bool probe) {
    return FIXED_SLOTS + k * KEY_SLOTS + (probe ? SEEK_KINDS : 0) + static_cast<int>(s);
  }
  static int get_slot(int k) { return FIXED_SLOTS + k * KEY_SLOTS + 2 * SEEK_KINDS; }
  static int duplicate_slot(int k) { return get_slot(k) + 1; }
  static int stored_key_slot(int k) { return get_slot(k) + 2; }

  // Prepares a cached statement from sql() on first use (the text is made
  // only then); the SQLite result, s left null when it fails.
  template <typename Sql>
  int prepare_once(sqlite3_stmt*& s, const Sql& sql) {
    if (s) return SQLITE_OK;
    int rc = sqlite3_prepare_v3(db->handle(), sql().c_str(), -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
    if (rc != SQLITE_OK) {
      sqlite3_finalize(s);
      s = nullptr;
    }
    return rc;
  }

  // The cached statement of a slot, prepared on first use.
  template <typename Sql>
  sqlite3_stmt* statement(int slot, const Sql& sql, Failure& f) {
    sqlite3_stmt*& s = slots[static_cast<std::size_t>(slot)];
    if (int rc = prepare_once(s, sql); rc != SQLITE_OK) f = map_sqlite(rc, db->handle(), db->path());
    return s;
  }
};

namespace {

void bind_part(sqlite3_stmt* s, int n, const FieldDef& f, const KeyPart& part) {
  if (const auto* t = std::get_if<std::string>(&part)) {
    // A zero-length BLOB needs a non-null pointer, or it binds NULL.
    sqlite3_bind_blob(s, n, t->empty() ? "" : t->data(), static_cast<int>(t->size()), SQLITE_TRANSIENT);
    return;
  }
  int64_t v = std::get<int64_t>(part);
  if (f.type == FieldType::Decimal) {
    sqlite3_bind_double(s, n, static_cast<double>(v) / static_cast<double>(decimal_scale(f)));
  } else {
    sqlite3_bind_int64(s, n, v);
  }
}

// Binds a key value's parts as parameters 1 to n; returns n + 1, the next parameter.
int bind_key(sqlite3_stmt* s, const FileDef& def, const KeyDef& k, const KeyValue& v) {
  for (std::size_t j = 0; j < k.parts.size(); ++j)
    bind_part(s, static_cast<int>(j) + 1, def.fields[static_cast<std::size_t>(k.parts[j])], v.parts[j]);
  return static_cast<int>(k.parts.size()) + 1;
}

// A key part as stored in column c (normalised text, an integer, a decimal
// scaled), into part: its string keeps its buffer from row to row.
void column_part(sqlite3_stmt* s, int c, const FieldDef& f, KeyPart& part) {
  if (f.type == FieldType::String) {
    const char* b = static_cast<const char*>(sqlite3_column_blob(s, c));
    auto n = static_cast<std::size_t>(sqlite3_column_bytes(s, c));
    if (auto* t = std::get_if<std::string>(&part))
      t->assign(b ? b : "", n);
    else
      part = std::string(b ? b : "", n);
  } else if (f.type == FieldType::Decimal) {
    part = static_cast<int64_t>(std::llround(sqlite3_column_double(s, c) * static_cast<double>(decimal_scale(f))));
  } else {
    part = static_cast<int64_t>(sqlite3_column_int64(s, c));
  }
}

// A write that failed inside a transaction scope: a refused record (duplicate
// key, a record gone) leaves the scope to its caller; any other failure, or a
// transaction SQLite ended on its own (lost), dooms it.
void scope_failure(const Failure& f, bool lost) {
  if (!Database::scope_open()) return;
  bool refused = f.code == error_code::DUPLICATE_KEY || f.code == error_code::NOT_AVAILABLE;
  Database::scope_failed(f, lost || !refused);
}

}  // namespace

RecordFile::RecordFile(const FileDef& def, void* buffer, std::function<std::string()> disk_name,
                       std::function<std::string(const std::string&)> database)
    : def_(def),
      buffer_(buffer),
      disk_name_(std::move(disk_name)),
      database_(std::move(database)),
      impl_(std::make_unique<Impl>(def)) {}

RecordFile::~RecordFile() { close(); }

std::string RecordFile::path() const {
  std::string name = database();
  std::filesystem::path p = dos_path(name);
  if (!has_extension(name)) p += ".db";
  return p.string();
}

bool RecordFile::is_open() const { return impl_->db != nullptr; }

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
  impl_->prepare_schema();
  std::string p = path();
  Failure f;
  auto db = Database::open(p, false, f);
  if (!db) return fail(f);
  // A database holds several files: this one is there when its table is.
  int tables = db->tables_named(def_.label);
  if (tables < 0) return fail(map_sqlite(sqlite3_errcode(db->handle()), db->handle(), p));
  if (tables == 0) return fail({error_code::FILE_NOT_FOUND, p + ": " + def_.label});
  // Every column must be there: a table of that name with others is not ours.
  sqlite3_stmt* probe = nullptr;
  int rc = sqlite3_prepare_v2(db->handle(), impl_->schema->probe_sql().c_str(), -1, &probe, nullptr);
  sqlite3_finalize(probe);
  if (rc != SQLITE_OK) return fail(map_sqlite(rc, db->handle(), p));
  if (Failure k = ensure_keys(*db, *impl_->schema, def_); k.code) return fail(k);
  impl_->db = db;
  Impl* impl = impl_.get();
  impl_->reader = db->add_reader([impl] { impl->drop_stream(); });
  registry().push_back(this);
  succeed();
}

void RecordFile::create() {
  impl_->prepare_schema();
  std::string p = path();
  Failure f;
  auto db = Database::open(p, true, f);
  if (!db) return fail(f);
  // The table goes only into a database that lacks it: a new one, one whose
  // creation was cut short, or one another copy of the program is creating
  // it in now (its write lock makes this wait). A table that is there stays
  // as it is.
  if (db->tables_named(def_.label) > 0) return succeed();
  // All of the table and its keys or none of it.
  int rc = db->exec("BEGIN IMMEDIATE");
  int tables = rc == SQLITE_OK ? db->tables_named(def_.label) : 0;
  if (tables < 0) rc = sqlite3_errcode(db->handle());
  if (tables == 0) {
    rc = db->mark_ours();
    for (const std::string& sql : impl_->schema->create_sql())
      if (rc == SQLITE_OK) rc = db->exec(sql.c_str());
  }
  if (rc == SQLITE_OK) rc = db->exec("COMMIT");
  if (rc != SQLITE_OK) {
    f = map_sqlite(rc, db->handle(), p);
    db->exec("ROLLBACK");
    return fail(f);
  }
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
  impl_->finalize();
  impl_->db->remove_reader(impl_->reader);
  impl_->db.reset();
  impl_->here = Position{};
  std::erase(registry(), this);
  succeed();
}

void RecordFile::remove() {
  std::string p = path();
  close();
  Failure f;
  auto db = Database::open(p, false, f);
  if (!db) return fail(f);
  f = db->drop_table(def_.label);
  if (f.code) return fail(f);
  // A file that is removed takes its tags with it.
  tag_queue().clear(tag_file());
  // The last file of a database takes the database with it, unless another
  // file of it is still open.
  if (db->tables_named("") == 0 && db.use_count() == 1) {
    db.reset();
    if (::unlink(p.c_str()) != 0 && errno != ENOENT) {
      int err = errno;
      return fail({err == EACCES || err == EPERM || err == EROFS ? error_code::ACCESS_DENIED : error_code::DISK_FULL,
                   p + ": " + std::strerror(err)});
    }
    ::unlink((p + "-wal").c_str());
    ::unlink((p + "-shm").c_str());
  }
  succeed();
}

// Reading --------------------------------------------------------------------

void RecordFile::read_row(sqlite3_stmt* s, const std::vector<int>* fields) {
  char* base = static_cast<char*>(buffer_);
  pointer_ = static_cast<int32_t>(sqlite3_column_int64(s, 0));
  const std::size_t n = fields ? fields->size() : def_.fields.size();
  for (std::size_t at = 0; at < n; ++at) {
    const std::size_t i = fields ? static_cast<std::size_t>((*fields)[at]) : at;
    const FieldDef& f = def_.fields[i];
    int c = static_cast<int>(at) + 1;
    char* p = base + f.offset;
    switch (f.type) {
      case FieldType::String: {
        const unsigned char* t = sqlite3_column_text(s, c);
        utf8_into_field(p, static_cast<std::size_t>(f.size), t, static_cast<std::size_t>(sqlite3_column_bytes(s, c)));
        break;
      }
      case FieldType::Byte: *reinterpret_cast<uint8_t*>(p) = clamp_int<uint8_t>(sqlite3_column_int64(s, c)); break;
      case FieldType::Short: *reinterpret_cast<int16_t*>(p) = clamp_int<int16_t>(sqlite3_column_int64(s, c)); break;
      case FieldType::Long: *reinterpret_cast<int32_t*>(p) = clamp_int<int32_t>(sqlite3_column_int64(s, c)); break;
      case FieldType::Real: *reinterpret_cast<double*>(p) = sqlite3_column_double(s, c); break;
      case FieldType::Decimal:
        *reinterpret_cast<int64_t*>(p) =
            std::llround(sqlite3_column_double(s, c) * static_cast<double>(decimal_scale(f)));
        break;
      case FieldType::Memo: {
        const unsigned char* t = sqlite3_column_text(s, c);
        std::string text = utf8_to_text(t, static_cast<std::size_t>(sqlite3_column_bytes(s, c)));
        if (text.size() > static_cast<std::size_t>(f.size)) text.resize(static_cast<std::size_t>(f.size));
        *reinterpret_cast<std::string*>(p) = std::move(text);
        break;
      }
    }
  }
}

bool RecordFile::read_backward() const { return impl_->here.stepped_back; }

void RecordFile::remember_row(sqlite3_stmt* s, bool after) {
  Impl& m = *impl_;
  const KeyDef& k = def_.keys[static_cast<std::size_t>(m.here.key)];
  const std::vector<int>& columns = m.walk ? m.walk->part_columns : m.schema->part_columns(m.here.key);
  m.here.at.parts.resize(k.parts.size());
  for (std::size_t j = 0; j < k.parts.size(); ++j)
    column_part(s, columns[j], def_.fields[static_cast<std::size_t>(k.parts[j])], m.here.at.parts[j]);
  m.here.at_rp = sqlite3_column_int64(s, 0);
  m.here.pos = after ? Impl::Pos::After : Impl::Pos::Before;
  m.here.stepped_back = !after;
}

// The statement that reads on from the position, bound; nullptr when there is
// nothing that way (f.code stays 0) or it cannot be prepared.
sqlite3_stmt* RecordFile::seek(bool forward, bool probe, Failure& f) {
  Impl& m = *impl_;
  const KeyDef& k = def_.keys[static_cast<std::size_t>(m.here.key)];
  Seek s = Seek::AtOrAfter;
  KeyValue bound;
  const KeyValue* value = &m.here.at;
  int64_t rp = m.here.at_rp;
  switch (m.here.pos) {
    case Impl::Pos::None: return nullptr;
    case Impl::Pos::Start:
      if (!forward) return nullptr;
      bound = complete_key(def_, k, {});
      value = &bound;
      rp = 0;
      break;
    case Impl::Pos::End:
      if (forward) return nullptr;
      // Above every entry: a stored part is at most its field's width.
      for (int fi : k.parts) {
        const FieldDef& fd = def_.fields[static_cast<std::size_t>(fi)];
        if (fd.type == FieldType::String)
          bound.parts.emplace_back(std::string(static_cast<std::size_t>(fd.size) + 1, '\xFF'));
        else
          bound.parts.emplace_back(std::numeric_limits<int64_t>::max());
      }
      value = &bound;
      rp = std::numeric_limits<int64_t>::max();
      s = Seek::Before;
      break;
    case Impl::Pos::Before: s = forward ? Seek::AtOrAfter : Seek::Before; break;
    case Impl::Pos::After: s = forward ? Seek::After : Seek::AtOrBefore; break;
  }
  sqlite3_stmt* st = nullptr;
  // A probe (peek) leaves the walk of the open stream as it is: the stream
  // goes on reading its own columns.
  if (!probe) m.walk = nullptr;
  if (!probe && m.narrow) {
    Impl::NarrowWalk& w = m.narrow_walk(m.here.key);
    sqlite3_stmt*& cached = w.statements[static_cast<std::size_t>(s)];
    int rc = m.prepare_once(cached, [&] { return m.schema->seek_sql(m.here.key, s, w.fields); });
    if (rc != SQLITE_OK) {
      f = map_sqlite(rc, m.db->handle(), m.db->path());
      return nullptr;
    }
    st = cached;
    m.walk = &w;
  } else {
    st = m.statement(Impl::seek_slot(m.here.key, s, probe), [&] { return m.schema->seek_sql(m.here.key, s); }, f);
  }
  if (!st) return nullptr;
  int param = bind_key(st, def_, k, *value);
  if (!k.unique) sqlite3_bind_int64(st, param, rp);
  return st;
}

// One step in key order: 0 and the record read (when read), or 33.
void RecordFile::step(bool forward, bool read) {
  if (!check_open()) return;
  Impl& m = *impl_;
  if (m.here.key < 0) return fail({error_code::NOT_AVAILABLE, ""});
  if (!m.stream || m.stream_forward != forward) {
    m.drop_stream();
    Failure f;
    m.stream = seek(forward, false, f);
    if (!m.stream) return fail(f.code ? f : Failure{error_code::NOT_AVAILABLE, ""});
    m.stream_forward = forward;
  }
  int rc = sqlite3_step(m.stream);
  if (rc == SQLITE_ROW) {
    if (read) read_row(m.stream, m.walk ? &m.walk->fields : nullptr);
    remember_row(m.stream, forward);
    return succeed();
  }
  Failure f = map_sqlite(rc, m.db->handle(), m.db->path());
  m.drop_stream();
  fail(f.code ? f : Failure{error_code::NOT_AVAILABLE, ""});
}

void RecordFile::next() { step(true, true); }
void RecordFile::previous() { step(false, true); }

void RecordFile::skip(int count) {
  bool forward = count >= 0;
  for (int i = 0; i < std::abs(count); ++i) {
    step(forward, false);
    if (error_ != 0) return;
  }
  succeed();
}

bool RecordFile::peek(bool forward) {
  if (!check_open()) return true;
  Impl& m = *impl_;
  if (m.here.key < 0) return true;
  Failure f;
  sqlite3_stmt* s = seek(forward, true, f);
  if (!s) {
    if (f.code) fail(f);
    return true;
  }
  int rc = sqlite3_step(s);
  sqlite3_reset(s);
  if (rc == SQLITE_ROW) {
    succeed();
    return false;
  }
  f = map_sqlite(rc, m.db->handle(), m.db->path());
  if (f.code) fail(f); else succeed();
  return true;
}

bool RecordFile::at_end() { return peek(true); }
bool RecordFile::at_start() { return peek(false); }

void RecordFile::position(const Key& key, int pos, const KeyValue* value, int64_t record_pointer) {
  if (!check_open()) return;
  Impl& m = *impl_;
  m.drop_stream();
  m.here.key = key.index;
  sequence_key_ = key.index;  // kept over a close, for the reopen
  m.here.pos = static_cast<Impl::Pos>(pos);
  m.here.stepped_back = false;
  if (value) m.here.at = complete_key(def_, key.def(), *value);
  m.here.at_rp = record_pointer;
  succeed();
}

void RecordFile::set(const Key& key) {
  KeyValue v = key_value(key);
  position(key, static_cast<int>(Impl::Pos::Before), &v, 0);
}
void RecordFile::set(const Key& key, const KeyValue& value) {
  position(key, static_cast<int>(Impl::Pos::Before), &value, 0);
}
void RecordFile::set_start(const Key& key) { position(key, static_cast<int>(Impl::Pos::Start), nullptr, 0); }
void RecordFile::set_end(const Key& key) { position(key, static_cast<int>(Impl::Pos::End), nullptr, 0); }
void RecordFile::reset(const Key& key, const KeyValue& value, int32_t record_pointer) {
  position(key, static_cast<int>(Impl::Pos::Before), &value, record_pointer);
}

void RecordFile::get(const Key& key) {
  if (!check_open()) return;
  Impl& m = *impl_;
  Failure f;
  sqlite3_stmt* s = m.statement(Impl::get_slot(key.index), [&] { return m.schema->get_sql(key.index); }, f);
  if (!s) return fail(f);
  bind_key(s, def_, key.def(), key_value(key));
  finish_get(s);
}

void RecordFile::get(int32_t record_pointer) {
  if (!check_open()) return;
  Impl& m = *impl_;
  Failure f;
  sqlite3_stmt* s = m.statement(BY_POINTER, [&] { return m.schema->by_pointer_sql(); }, f);
  if (!s) return fail(f);
  sqlite3_bind_int64(s, 1, record_pointer);
  finish_get(s);
}

void RecordFile::get_after(int32_t record_pointer) {
  if (!check_open()) return;
  Impl& m = *impl_;
  Failure f;
  sqlite3_stmt* s = m.statement(AFTER_POINTER, [&] { return m.schema->after_pointer_sql(); }, f);
  if (!s) return fail(f);
  sqlite3_bind_int64(s, 1, record_pointer);
  finish_get(s);
  if (error_ == error_code::NOT_FOUND) fail({error_code::NOT_AVAILABLE, ""});
}

void RecordFile::finish_get(sqlite3_stmt* s) {
  int rc = sqlite3_step(s);
  if (rc == SQLITE_ROW) {
    read_row(s);
    succeed();
  } else {
    // Nothing is current after a failed get, so a following put or del
    // cannot rewrite whichever record was read before.
    pointer_ = 0;
    Failure f = map_sqlite(rc, impl_->db->handle(), impl_->db->path());
    fail(f.code ? f : Failure{error_code::NOT_FOUND, ""});
  }
  sqlite3_reset(s);
}

KeyValue RecordFile::stored_key(int32_t record_pointer, const Key& key) {
  auto found = stored_keys({record_pointer}, key);
  if (error_ != 0) return {};
  if (found.empty()) {
    fail({error_code::NOT_FOUND, ""});
    return {};
  }
  return std::move(found.front().second);
}

std::vector<std::pair<int32_t, KeyValue>> RecordFile::stored_keys(const std::vector<int32_t>& record_pointers,
                                                                  const Key& key) {
  std::vector<std::pair<int32_t, KeyValue>> found;
  if (!check_open()) return found;
  Impl& m = *impl_;
  Failure f;
  sqlite3_stmt* s = m.statement(Impl::stored_key_slot(key.index), [&] { return m.schema->stored_key_sql(key.index); }, f);
  if (!s) {
    fail(f);
    return found;
  }
  sqlite3* db = m.db->handle();
  // One read for all of them: a statement on its own takes and drops the
  // file's read lock each time.
  bool together = record_pointers.size() > 1 && sqlite3_get_autocommit(db);
  if (together && sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) together = false;
  const KeyDef& k = key.def();
  found.reserve(record_pointers.size());
  for (int32_t p : record_pointers) {
    sqlite3_bind_int64(s, 1, p);
    int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) {
      KeyValue& v = found.emplace_back(p, KeyValue{}).second;
      v.parts.resize(k.parts.size());
      for (std::size_t j = 0; j < k.parts.size(); ++j)
        column_part(s, static_cast<int>(j), def_.fields[static_cast<std::size_t>(k.parts[j])], v.parts[j]);
    } else {
      f = map_sqlite(rc, db, m.db->path());
    }
    sqlite3_reset(s);
    if (f.code) break;
  }
  if (together) sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  if (f.code) fail(f); else succeed();
  return found;
}

int32_t RecordFile::records() {
  if (!check_open()) return 0;
  Impl& m = *impl_;
  Failure f;
  sqlite3_stmt* s = m.statement(COUNT, [&] { return m.schema->count_sql(); }, f);
  if (!s) {
    fail(f);
    return 0;
  }
  int rc = sqlite3_step(s);
  int64_t n = rc == SQLITE_ROW ? sqlite3_column_int64(s, 0) : 0;
  f = map_sqlite(rc, m.db->handle(), m.db->path());
  sqlite3_reset(s);
  if (f.code) fail(f); else succeed();
  return static_cast<int32_t>(n);
}

bool RecordFile::duplicate() {
  if (!check_open()) return false;
  Impl& m = *impl_;
  for (std::size_t k = 0; k < def_.keys.size(); ++k) {
    const KeyDef& kd = def_.keys[k];
    if (!kd.unique) continue;
    Failure f;
    int ki = static_cast<int>(k);
    sqlite3_stmt* s = m.statement(Impl::duplicate_slot(ki), [&] { return m.schema->duplicate_sql(ki); }, f);
    if (!s) {
      fail(f);
      return false;
    }
    int param = bind_key(s, def_, kd, buffer_key(def_, kd, buffer_));
    sqlite3_bind_int64(s, param, pointer_);
    int rc = sqlite3_step(s);
    f = map_sqlite(rc, m.db->handle(), m.db->path());
    sqlite3_reset(s);
    if (f.code) {
      fail(f);
      return false;
    }
    if (rc == SQLITE_ROW) {
      succeed();
      return true;
    }
  }
  succeed();
  return false;
}

// Writing --------------------------------------------------------------------

// Binds every field from n on, then every normalised column; returns the next parameter.
void RecordFile::bind_field(sqlite3_stmt* s, int n, const FieldDef& f) {
  Impl& m = *impl_;
  const char* p = static_cast<const char*>(buffer_) + f.offset;
  switch (f.type) {
    case FieldType::String: {
      std::size_t len = static_cast<std::size_t>(f.size);
      while (len > 0 && p[len - 1] == ' ') --len;
      cp437_into_utf8(m.scratch, std::string_view(p, len));
      sqlite3_bind_text(s, n, m.scratch.data(), static_cast<int>(m.scratch.size()), SQLITE_TRANSIENT);
      break;
    }
    case FieldType::Memo: {
      cp437_into_utf8(m.scratch, *reinterpret_cast<const std::string*>(p));
      sqlite3_bind_text(s, n, m.scratch.data(), static_cast<int>(m.scratch.size()), SQLITE_TRANSIENT);
      break;
    }
    case FieldType::Real: sqlite3_bind_double(s, n, *reinterpret_cast<const double*>(p)); break;
    case FieldType::Decimal: bind_part(s, n, f, part_number(f, buffer_)); break;
    default: sqlite3_bind_int64(s, n, part_number(f, buffer_)); break;
  }
}

void RecordFile::bind_normalised(sqlite3_stmt* s, int n, const FieldDef& f) {
  Impl& m = *impl_;
  normalise_into(m.scratch, std::string_view(static_cast<const char*>(buffer_) + f.offset, static_cast<std::size_t>(f.size)),
                 static_cast<std::size_t>(f.size));
  sqlite3_bind_blob(s, n, m.scratch.empty() ? "" : m.scratch.data(), static_cast<int>(m.scratch.size()),
                    SQLITE_TRANSIENT);
}

int RecordFile::bind_record(sqlite3_stmt* s, int n) {
  for (const FieldDef& f : def_.fields) bind_field(s, n++, f);
  for (int fi : impl_->schema->normalised()) bind_normalised(s, n++, def_.fields[static_cast<std::size_t>(fi)]);
  return n;
}

bool RecordFile::stored_as(sqlite3_stmt* s, int c, const FieldDef& f) {
  Impl& m = *impl_;
  const char* p = static_cast<const char*>(buffer_) + f.offset;
  auto same_text = [&](std::string_view cp437) {
    cp437_into_utf8(m.scratch, cp437);
    auto n = static_cast<std::size_t>(sqlite3_column_bytes(s, c));
    const unsigned char* t = sqlite3_column_text(s, c);
    return n == m.scratch.size() && (n == 0 || std::memcmp(t, m.scratch.data(), n) == 0);
  };
  // Stored text that the buffer cannot hold as it is (a character outside its
  // code page, more than the field's width) reads into it altered; a buffer
  // that still holds what the read gave was not edited, and the stored text
  // stays as it is.
  auto bytes = [&] { return sqlite3_column_text(s, c); };
  auto size = [&] { return static_cast<std::size_t>(sqlite3_column_bytes(s, c)); };
  switch (f.type) {
    case FieldType::String: {
      std::size_t len = static_cast<std::size_t>(f.size);
      while (len > 0 && p[len - 1] == ' ') --len;
      if (same_text(std::string_view(p, len))) return true;
      std::string as_read(static_cast<std::size_t>(f.size), ' ');
      utf8_into_field(as_read.data(), as_read.size(), bytes(), size());
      return std::memcmp(as_read.data(), p, as_read.size()) == 0;
    }
    case FieldType::Memo: {
      const std::string& text = *reinterpret_cast<const std::string*>(p);
      if (same_text(text)) return true;
      std::string as_read = utf8_to_text(bytes(), size());
      if (as_read.size() > static_cast<std::size_t>(f.size)) as_read.resize(static_cast<std::size_t>(f.size));
      return as_read == text;
    }
    case FieldType::Real: return sqlite3_column_double(s, c) == *reinterpret_cast<const double*>(p);
    case FieldType::Decimal:
      return sqlite3_column_double(s, c) ==
             static_cast<double>(part_number(f, buffer_)) / static_cast<double>(decimal_scale(f));
    default: return sqlite3_column_type(s, c) == SQLITE_INTEGER && sqlite3_column_int64(s, c) == part_number(f, buffer_);
  }
}

// Runs one write statement inside the write rules; run returns the SQLite
// result of the statement (or sets an error of its own in f).
void RecordFile::write(int slot, const std::function<std::string()>& sql, const std::function<int(sqlite3_stmt*, Failure&)>& run) {
  if (!check_open()) return;
  Impl& m = *impl_;
  Failure f;
  sqlite3_stmt* s = m.statement(slot, sql, f);
  if (!s) return fail(f);
  f = m.db->begin_write();
  if (f.code) {
    scope_failure(f, false);
    return fail(f);
  }
  int rc = run(s, f);
  if (!f.code && rc != SQLITE_DONE) f = map_sqlite(rc, m.db->handle(), m.db->path());
  sqlite3_reset(s);
  sqlite3_clear_bindings(s);
  Failure end = m.db->end_write(f.code == 0);
  if (f.code) {
    scope_failure(f, !m.db->scope_intact());
    return fail(f);
  }
  if (end.code) return fail(end);
  succeed();
}

void RecordFile::add() {
  Impl& m = *impl_;
  int64_t added = 0;
  write(INSERT, [&] { return m.schema->insert_sql(); }, [&](sqlite3_stmt* s, Failure& f) {
    // Record pointers grow past every pointer ever used (AUTOINCREMENT keeps
    // the mark), so a pointer kept in a tag queue never names another record.
    int64_t& next = m.db->next_recno[def_.label];
    if (next == 0) {
      sqlite3_stmt* q = m.statement(NEXT_RECNO, [&] { return m.schema->next_recno_sql(); }, f);
      if (!q) return SQLITE_ERROR;
      sqlite3_bind_text(q, 1, def_.label.c_str(), -1, SQLITE_TRANSIENT);
      int rc = sqlite3_step(q);
      if (rc == SQLITE_ROW) next = sqlite3_column_int64(q, 0);
      sqlite3_reset(q);
      if (rc != SQLITE_ROW) {
        f = map_sqlite(rc, m.db->handle(), m.db->path());
        return rc;
      }
    }
    sqlite3_bind_int64(s, 1, next);
    sqlite3_bind_int64(s, 2, next);
    bind_record(s, 3);
    int rc = sqlite3_step(s);
    if (rc == SQLITE_DONE) added = next++;
    return rc;
  });
  if (error_ == 0) pointer_ = static_cast<int32_t>(added);
}

void RecordFile::put() {
  if (check_open() && pointer_ == 0) return fail({error_code::NOT_AVAILABLE, ""});
  // Only the fields whose stored value differs from the buffer's are written:
  // a key none of them is part of keeps its index entries, so a rename moves
  // the one key it changes instead of every key of the record. The record
  // stored is the buffer all the same, but for text the buffer could not hold
  // as stored and still holds as it was read (stored_as).
  Impl& m = *impl_;
  write(BY_POINTER, [&] { return m.schema->by_pointer_sql(); }, [&](sqlite3_stmt* stored, Failure& f) {
    sqlite3_bind_int64(stored, 1, pointer_);
    int rc = sqlite3_step(stored);
    if (rc == SQLITE_DONE) f = {error_code::NOT_AVAILABLE, ""};
    if (rc != SQLITE_ROW) return rc;
    std::vector<int> changed;
    std::string which(def_.fields.size(), '0');
    for (std::size_t i = 0; i < def_.fields.size(); ++i) {
      if (stored_as(stored, static_cast<int>(i) + 1, def_.fields[i])) continue;
      changed.push_back(static_cast<int>(i));
      which[i] = '1';
    }
    sqlite3_reset(stored);
    if (changed.empty()) return SQLITE_DONE;
    sqlite3_stmt*& s = m.updates[which];
    rc = m.prepare_once(s, [&] { return m.schema->update_sql(changed); });
    if (rc != SQLITE_OK) return rc;
    int n = 1;
    for (int fi : changed) bind_field(s, n++, def_.fields[static_cast<std::size_t>(fi)]);
    for (int fi : m.schema->normalised())
      if (which[static_cast<std::size_t>(fi)] == '1') bind_normalised(s, n++, def_.fields[static_cast<std::size_t>(fi)]);
    sqlite3_bind_int64(s, n, pointer_);
    rc = sqlite3_step(s);
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return rc;
  });
}

void RecordFile::del() {
  if (check_open() && pointer_ == 0) return fail({error_code::NOT_AVAILABLE, ""});
  write(DELETE, [&] { return impl_->schema->delete_sql(); }, [&](sqlite3_stmt* s, Failure& f) {
    sqlite3_bind_int64(s, 1, pointer_);
    int rc = sqlite3_step(s);
    if (rc == SQLITE_DONE && sqlite3_changes(impl_->db->handle()) == 0) f = {error_code::NOT_AVAILABLE, ""};
    return rc;
  });
  if (error_ == 0) tag_queue().untag(tag_file(), pointer_);
}

void RecordFile::begin_writing() {
  if (!check_open()) return;
  if (!Database::scope_open()) return succeed();
  Failure f = impl_->db->begin_write();
  if (f.code) {
    scope_failure(f, false);
    return fail(f);
  }
  succeed();
}

// Writes are serialised by the database's write lock, so a hold has nothing
// left to guard; it succeeds for the procedures that ask for one.
void RecordFile::hold() {
  if (check_open()) succeed();
}
void RecordFile::release() {
  if (check_open()) succeed();
}

void RecordFile::flush() {
  if (!check_open()) return;
  if (sqlite3_get_autocommit(impl_->db->handle())) {
    impl_->db->drop_reads();
    sqlite3_wal_checkpoint_v2(impl_->db->handle(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  }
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

void RecordFile::visit_in_file_order(const std::vector<Match>& any, const std::function<bool(int32_t)>& visit,
                                     const std::function<void(int64_t, int64_t)>& progress) {
  if (!check_open()) return;
  Impl& m = *impl_;
  sqlite3* h = m.db->handle();
  const std::string table = quoted(def_.label);
  std::string match;
  for (std::size_t i = 0; i < any.size(); ++i)
    match += (i ? " OR " : "") + quoted(def_.fields.at(static_cast<std::size_t>(any[i].field)).name) + " = ?" +
             std::to_string(i + 3);
  const std::string sql[] = {"SELECT max(RECNO), count(*) FROM " + table,
                             "SELECT RECNO FROM " + table + " WHERE RECNO > ?1 AND RECNO <= ?2 AND " +
                                 (match.empty() ? std::string("0") : "(" + match + ")") + " ORDER BY RECNO"};
  sqlite3_stmt* st[2] = {nullptr, nullptr};
  auto finish = [&](int rc) {
    for (sqlite3_stmt* x : st) sqlite3_finalize(x);
    if (rc == SQLITE_OK || rc == SQLITE_DONE) return succeed();
    fail(map_sqlite(rc, h, m.db->path()));
  };
  for (int i = 0; i < 2; ++i) {
    int rc = sqlite3_prepare_v2(h, sql[i].c_str(), -1, &st[i], nullptr);
    if (rc != SQLITE_OK) return finish(rc);
  }
  int rc = sqlite3_step(st[0]);
  if (rc != SQLITE_ROW) return finish(rc);
  const int64_t last = sqlite3_column_int64(st[0], 0), total = sqlite3_column_int64(st[0], 1);
  sqlite3_reset(st[0]);
  // Blocks small enough to stay in the database's page cache while visit
  // works on their records. The share of the pointers passed stands for the
  // share of the records checked (counting them would cost another pass).
  constexpr int64_t BLOCK = 2048, SHOWN_EVERY = 32 * BLOCK;
  if (progress) progress(0, total);
  for (std::size_t i = 0; i < any.size(); ++i) sqlite3_bind_int64(st[1], static_cast<int>(i) + 3, any[i].value);
  std::vector<int32_t> found;
  for (int64_t from = 0; from < last; from += BLOCK) {
    const int64_t to = std::min(from + BLOCK, last);
    found.clear();
    sqlite3_bind_int64(st[1], 1, from);
    sqlite3_bind_int64(st[1], 2, to);
    while ((rc = sqlite3_step(st[1])) == SQLITE_ROW) found.push_back(static_cast<int32_t>(sqlite3_column_int64(st[1], 0)));
    sqlite3_reset(st[1]);
    if (rc != SQLITE_DONE) return finish(rc);
    for (int32_t p : found)
      if (!visit(p)) return finish(SQLITE_OK);
    if (progress && (to == last || to % SHOWN_EVERY == 0)) progress(to == last ? total : total * to / last, total);
  }
  finish(SQLITE_OK);
}

KeyValue RecordFile::key_value(const Key& key) const { return buffer_key(def_, key.def(), buffer_); }

int RecordFile::compare(const Key& key, const KeyValue& a, const KeyValue& b) const {
  return compare_keys(def_, key.def(), a, b);
}

int RecordFile::each_with_first_part(const Key& key, const KeyPart& value, const std::vector<int>& fields,
                                     const std::function<void()>& visit) {
  if (!check_open()) return error_;
  Impl& m = *impl_;
  std::vector<int> sorted = fields;
  std::sort(sorted.begin(), sorted.end());
  sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
  // A statement of its own: the walk in the sequence goes on undisturbed.
  sqlite3_stmt* s = nullptr;
  int rc = sqlite3_prepare_v2(m.db->handle(), m.schema->first_part_sql(key.index, sorted).c_str(), -1, &s, nullptr);
  if (rc == SQLITE_OK) {
    const int first = key.def().parts.front();
    bind_part(s, 1, def_.fields[static_cast<std::size_t>(first)], part_for(def_.fields[static_cast<std::size_t>(first)], value));
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
      read_row(s, &sorted);
      visit();
    }
  }
  Failure f = map_sqlite(rc, m.db->handle(), m.db->path());
  sqlite3_finalize(s);
  if (f.code) {
    fail(f);
    return f.code;
  }
  succeed();
  return 0;
}

RecordFile::FieldsRead::FieldsRead(RecordFile& file, std::vector<int> fields)
    : file_(file), saved_(file.impl_->narrow) {
  file_.impl_->drop_stream();
  file_.impl_->narrow = std::move(fields);
}

RecordFile::FieldsRead::~FieldsRead() {
  // The next step seeks again from where the walk stands, reading every field.
  file_.impl_->drop_stream();
  file_.impl_->narrow = saved_;
}

RecordFile::Snapshot::Snapshot(RecordFile& file)
    : file_(file),
      buffer_(file.def(), file.buffer()),
      pointer_(file.pointer_),
      sequence_key_(file.sequence_key_),
      error_(file.error_),
      error_detail_(file.error_detail_),
      position_(std::make_unique<Position>(file.impl_->here)) {}

RecordFile::Snapshot::~Snapshot() {
  buffer_.restore(file_.buffer_);
  file_.pointer_ = pointer_;
  file_.sequence_key_ = sequence_key_;
  file_.error_ = error_;
  file_.error_detail_ = error_detail_;
  // The next step seeks again from the restored position.
  file_.impl_->drop_stream();
  file_.impl_->here = *position_;
}

void RecordFile::release_all_reads() {
  for (RecordFile* f : registry()) f->impl_->drop_stream();
}

std::vector<RecordFile*> RecordFile::open_files() { return registry(); }

void RecordFile::set_busy_timeout(int milliseconds) { set_busy_timeout_ms(milliseconds); }

}  // namespace inv::rt

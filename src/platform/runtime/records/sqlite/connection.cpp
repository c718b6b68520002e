#include "platform/runtime/records/sqlite/connection.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>

#include "platform/runtime/records/record_file.h"
#include "platform/runtime/records/sqlite/schema.h"

namespace inv::rt {

namespace {

int g_busy_timeout_ms = 5000;

// Left for the process to free, like the scope: connections close from the
// destructors of global files after function statics would be gone.
std::map<std::string, std::weak_ptr<Database>>& registry() {
  static auto* r = new std::map<std::string, std::weak_ptr<Database>>;
  return *r;
}

struct Scope {
  int depth = 0;
  bool doomed = false;
  Failure failure;  // the first write that failed inside the scope
  std::vector<std::shared_ptr<Database>> joined;
};
Scope& scope() {
  static auto* s = new Scope;
  return *s;
}

// Why a doomed scope did not commit.
Failure doom_failure() {
  const Failure& f = scope().failure;
  return f.code != 0 ? f : Failure{error_code::NOT_AVAILABLE, "the changes were abandoned"};
}

bool writable(const std::string& path) {
  std::filesystem::path p(path);
  std::filesystem::path folder = p.parent_path().empty() ? std::filesystem::path(".") : p.parent_path();
  if (access(folder.c_str(), W_OK) != 0) return false;
  return access(p.c_str(), F_OK) != 0 || access(p.c_str(), W_OK) == 0;
}

Failure errno_failure(int err, const std::string& path) {
  switch (err) {
    case EACCES:
    case EPERM:
    case EROFS:
      return {error_code::ACCESS_DENIED, path + ": the folder or file is read-only"};
    case ENOENT:
    case ENOTDIR:
      return {error_code::FILE_NOT_FOUND, path};
    default:
      return {error_code::DISK_FULL, path + ": " + std::strerror(err)};
  }
}

// Makes the folders of path that are missing, readable by their owner only.
Failure make_folders(const std::filesystem::path& folder) {
  if (folder.empty() || std::filesystem::is_directory(folder)) return {};
  if (Failure f = make_folders(folder.parent_path()); f.code != 0) return f;
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return errno_failure(errno, folder.string());
  return {};
}

Failure make_file(const std::string& path) {
  if (Failure f = make_folders(std::filesystem::path(path).parent_path()); f.code != 0) return f;
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return errno == EEXIST ? Failure{} : errno_failure(errno, path);
  fchmod(fd, 0600);
  ::close(fd);
  return {};
}

}  // namespace

// A database that is not the program's is refused before anything (the
// journal mode above all) is written into it. One statement, so one
// snapshot: another copy creating the first table meanwhile is seen with its
// mark or not at all.
Failure check_ours(sqlite3* db, const std::string& path) {
  sqlite3_stmt* s = nullptr;
  int rc = sqlite3_prepare_v2(
      db, "SELECT (SELECT count(*) FROM sqlite_master), (SELECT application_id FROM pragma_application_id)", -1, &s,
      nullptr);
  int objects = -1, id = 0;
  if (rc == SQLITE_OK) rc = sqlite3_step(s);
  if (rc == SQLITE_ROW) {
    objects = sqlite3_column_int(s, 0);
    id = sqlite3_column_int(s, 1);
  }
  sqlite3_finalize(s);
  if (objects < 0) {
    Failure f = map_sqlite(rc == SQLITE_ROW ? SQLITE_ERROR : rc, db, path);
    return f.code ? f : Failure{error_code::BAD_FILE, path + " is not a data file of this program"};
  }
  if (objects > 0 && id != APPLICATION_ID) return {error_code::BAD_FILE, path + " is not a data file of this program"};
  return {};
}

int text_rows(sqlite3* db, const std::string& sql, std::vector<std::string>& rows, const std::string& bind) {
  sqlite3_stmt* s = nullptr;
  int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr);
  if (rc == SQLITE_OK && !bind.empty()) sqlite3_bind_text(s, 1, bind.c_str(), -1, SQLITE_TRANSIENT);
  while (rc == SQLITE_OK && (rc = sqlite3_step(s)) == SQLITE_ROW) {
    const unsigned char* t = sqlite3_column_text(s, 0);
    rows.emplace_back(t ? reinterpret_cast<const char*>(t) : "");
    rc = SQLITE_OK;
  }
  sqlite3_finalize(s);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int program_tables(sqlite3* db, std::vector<std::string>& names) {
  return text_rows(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name",
                   names);
}

// A process crash loses nothing committed with WAL at synchronous NORMAL.
const char* const CONNECTION_SETTINGS = "PRAGMA synchronous=NORMAL";

void set_busy_timeout_ms(int ms) {
  g_busy_timeout_ms = ms;
  for (auto& [path, weak] : registry())
    if (auto db = weak.lock()) sqlite3_busy_timeout(db->handle(), ms);
}

Failure map_sqlite(int rc, sqlite3* db, const std::string& path) {
  std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  switch (rc & 0xff) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
      return {};
    case SQLITE_CONSTRAINT:
      return {error_code::DUPLICATE_KEY, msg};
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return {error_code::RECORD_HELD, path + ": in use by another program"};
    case SQLITE_NOTADB:
      return {error_code::BAD_FILE, path + " is not a data file of this program"};
    case SQLITE_CORRUPT:
      return {error_code::BAD_FILE, path + " is damaged"};
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return {error_code::ACCESS_DENIED, path + ": the folder or file is read-only"};
    case SQLITE_CANTOPEN:
      if (!writable(path)) return {error_code::ACCESS_DENIED, path + ": the folder or file is read-only"};
      return {error_code::FILE_NOT_FOUND, path + ": " + msg};
    case SQLITE_ERROR:
      // A statement over our own columns fails only when the table is not ours.
      return {error_code::BAD_FILE, path + " is not a data file of this program (" + msg + ")"};
    case SQLITE_FULL:
      return {error_code::DISK_FULL, path + ": the disk is full"};
    default:
      return {error_code::DISK_FULL, path + ": " + msg};
  }
}

std::shared_ptr<Database> Database::open(const std::string& path, bool create, Failure& failure) {
  failure = {};
  std::error_code ec;
  std::string id = std::filesystem::weakly_canonical(path, ec).string();
  if (ec) id = path;
  if (auto existing = registry()[id].lock()) return existing;

  if (create) {
    failure = make_file(path);
    if (failure.code != 0) return nullptr;
  } else if (access(path.c_str(), F_OK) != 0) {
    failure = {error_code::FILE_NOT_FOUND, path};
    return nullptr;
  }
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, CONNECTION_FLAGS, nullptr);
  if (rc != SQLITE_OK) {
    failure = map_sqlite(rc, db, path);
    sqlite3_close(db);
    return nullptr;
  }
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, g_busy_timeout_ms);
  failure = check_ours(db, path);
  if (failure.code != 0) {
    sqlite3_close(db);
    return nullptr;
  }
  std::shared_ptr<Database> d(new Database(db, path));
  // WAL: readers never block the writer, and a process crash loses nothing committed.
  // Switching a new file to WAL reports busy at once, without the busy wait,
  // while another copy of the program opens it too: wait here instead.
  for (int waited = 0; (rc = d->exec("PRAGMA journal_mode=WAL")) != SQLITE_OK && (rc & 0xff) == SQLITE_BUSY &&
                       waited < g_busy_timeout_ms;
       waited += 5)
    usleep(5000);
  if (rc == SQLITE_OK) rc = d->exec(CONNECTION_SETTINGS);
  if (rc != SQLITE_OK) {
    failure = map_sqlite(rc, db, path);
    return nullptr;
  }
  registry()[id] = d;
  return d;
}

Database::~Database() {
  for (auto it = registry().begin(); it != registry().end();)
    it = it->second.expired() ? registry().erase(it) : std::next(it);
  sqlite3_close_v2(db_);
}

int Database::exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }

int Database::tables_named(const std::string& name) {
  std::vector<std::string> names;
  int rc = name.empty() ? program_tables(db_, names)
                        : text_rows(db_, "SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?1", names, name);
  return rc == SQLITE_OK ? static_cast<int>(names.size()) : -1;
}

int Database::mark_ours() { return exec(("PRAGMA application_id = " + std::to_string(APPLICATION_ID)).c_str()); }

Failure Database::drop_table(const std::string& name) {
  if (Failure f = begin_write(); f.code) return f;
  int tables = tables_named(name);
  int rc = tables < 0 ? sqlite3_errcode(db_) : SQLITE_OK;
  if (tables > 0) {
    rc = exec(("DROP TABLE " + quoted(name)).c_str());
    keys_checked.erase(name);
    // Record pointers of a file made again start afresh with it.
    std::vector<std::string> sequence;
    if (rc == SQLITE_OK &&
        text_rows(db_, "SELECT name FROM sqlite_master WHERE name = 'sqlite_sequence'", sequence) == SQLITE_OK &&
        !sequence.empty()) {
      sqlite3_stmt* s = nullptr;
      rc = sqlite3_prepare_v2(db_, "DELETE FROM sqlite_sequence WHERE name = ?1", -1, &s, nullptr);
      if (rc == SQLITE_OK) {
        sqlite3_bind_text(s, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        rc = sqlite3_step(s) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db_);
      }
      sqlite3_finalize(s);
    }
  }
  Failure f = rc == SQLITE_OK ? Failure{} : map_sqlite(rc, db_, path_);
  Failure end = end_write(f.code == 0);
  if (f.code) return f;
  if (end.code) return end;
  if (tables == 0) return {error_code::FILE_NOT_FOUND, path_ + ": " + name};
  return {};
}

int Database::add_reader(std::function<void()> drop) {
  readers_.emplace_back(++next_reader_, std::move(drop));
  return next_reader_;
}

void Database::remove_reader(int id) {
  std::erase_if(readers_, [id](const auto& r) { return r.first == id; });
}

void Database::drop_reads() {
  for (auto& [id, drop] : readers_) drop();
}

Failure Database::begin_write() {
  // A doomed scope rolls back whatever it writes; refusing keeps a write
  // from landing outside it in a transaction that SQLite already ended.
  if (scope_open() && scope_doomed()) return doom_failure();
  if (in_scope_) return {};
  // A statement still stepping would hold an older snapshot and make the
  // upgrade to a write fail; the files re-seek from their positions later.
  drop_reads();
  int rc = exec("BEGIN IMMEDIATE");
  if (rc != SQLITE_OK) return map_sqlite(rc, db_, path_);
  next_recno.clear();
  if (scope_open()) {
    in_scope_ = true;
    scope().joined.push_back(shared_from_this());
  }
  return {};
}

Failure Database::end_write(bool ok) {
  if (in_scope_) return {};
  return finish(ok);
}

Failure Database::finish(bool commit) {
  drop_reads();
  in_scope_ = false;
  next_recno.clear();
  if (sqlite3_get_autocommit(db_)) return {};
  if (commit) {
    int rc = exec("COMMIT");
    if (rc == SQLITE_OK) return {};
    Failure f = map_sqlite(rc, db_, path_);
    exec("ROLLBACK");
    return f;
  }
  exec("ROLLBACK");
  return {};
}

void Database::scope_enter() { ++scope().depth; }

bool Database::scope_open() { return scope().depth > 0; }

bool Database::scope_doomed() { return scope().doomed; }

void Database::scope_failed(const Failure& f, bool doom) {
  Scope& s = scope();
  if (s.failure.code == 0) s.failure = f;
  if (doom) s.doomed = true;
}

bool Database::scope_intact() const { return !in_scope_ || !sqlite3_get_autocommit(db_); }

Failure Database::scope_leave(bool commit) {
  Scope& s = scope();
  if (!commit) s.doomed = true;
  if (--s.depth > 0) return {};
  // Each database commits on its own: when one commit fails, those before it
  // stay committed and the rest roll back.
  Failure first = s.doomed ? doom_failure() : Failure{};
  bool go = !s.doomed;
  for (auto& db : s.joined) {
    Failure f = db->finish(go);
    if (f.code != 0) {
      if (first.code == 0) first = f;
      go = false;
    }
  }
  s.joined.clear();
  s.doomed = false;
  s.failure = {};
  return first;
}

}  // namespace inv::rt

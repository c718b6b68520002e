#include "platform/runtime/records/sqlite/connection.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <map>

#include "platform/runtime/records/reading_only.h"
#include "platform/runtime/records/sqlite/catalog.h"
#include "platform/runtime/records/transaction_scope.h"

namespace inv::rt {

namespace {

int g_busy_timeout_ms = 5000;

// Left for the process to free, like the scope: connections close from the
// destructors of global files after function statics would be gone.
std::map<std::string, std::weak_ptr<Database>>& registry() {
  static auto* r = new std::map<std::string, std::weak_ptr<Database>>;
  return *r;
}

// Makes the folders of path that are missing, readable by their owner only.
Failure make_folders(const std::filesystem::path& folder) {
  if (folder.empty() || std::filesystem::is_directory(folder)) return {};
  if (Failure f = make_folders(folder.parent_path()); f.code != 0) return f;
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return errno_failure(errno, folder.string());
  // Something else of that name is in the way: say so, not that a file is missing.
  if (!std::filesystem::is_directory(folder))
    return {error_code::ACCESS_DENIED, folder.string() + " is a file, not a folder: move it away so the folder can be made"};
  return {};
}

Failure make_file(const std::string& path) {
  if (Failure f = make_parent_folders(path); f.code != 0) return f;
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return errno == EEXIST ? Failure{} : errno_failure(errno, path);
  fchmod(fd, 0600);
  ::close(fd);
  return {};
}

// "file:/path?immutable=1", the path's bytes that a URI gives a meaning to escaped.
std::string immutable_uri(const std::string& path) {
  std::string uri = "file:";
  for (unsigned char c : std::filesystem::absolute(path).string()) {
    if (c == '%' || c == '?' || c == '#' || c < 0x21 || c >= 0x7f) {
      static const char* hex = "0123456789ABCDEF";
      uri += '%';
      uri += hex[c >> 4];
      uri += hex[c & 15];
    } else {
      uri += static_cast<char>(c);
    }
  }
  return uri + "?immutable=1";
}

}  // namespace

Failure make_parent_folders(const std::string& path) { return make_folders(std::filesystem::path(path).parent_path()); }

int open_for_reading(const std::string& path, sqlite3** db) {
  *db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) return rc;
  sqlite3_extended_result_codes(*db, 1);
  sqlite3_busy_timeout(*db, g_busy_timeout_ms);
  rc = sqlite3_exec(*db, "PRAGMA schema_version", nullptr, nullptr, nullptr);
  struct stat log {};
  bool log_to_read = ::stat((path + "-wal").c_str(), &log) == 0 && log.st_size > 0;
  if ((rc & 0xff) != SQLITE_CANTOPEN || log_to_read) return SQLITE_OK;
  // On read-only media a database in WAL mode without its -shm file cannot
  // be read as usual; with no log to read, the file alone holds it all, and
  // nothing can change it there.
  sqlite3_close(*db);
  *db = nullptr;
  rc = sqlite3_open_v2(immutable_uri(path).c_str(), db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI,
                       nullptr);
  if (rc == SQLITE_OK) sqlite3_extended_result_codes(*db, 1);
  return rc;
}

// A process crash loses nothing committed with WAL at synchronous NORMAL.
const char* const CONNECTION_SETTINGS = "PRAGMA synchronous=NORMAL";

void set_busy_timeout_ms(int ms) {
  g_busy_timeout_ms = ms;
  for (auto& [path, weak] : registry())
    if (auto db = weak.lock()) sqlite3_busy_timeout(db->handle(), ms);
}

int busy_timeout_ms() { return g_busy_timeout_ms; }

std::shared_ptr<Database> Database::open(const std::string& path, bool create, Failure& failure) {
  failure = {};
  std::error_code ec;
  std::string id = std::filesystem::weakly_canonical(path, ec).string();
  if (ec) id = path;
  const bool read_only = databases_read_only();
  if (read_only) id += " (read only)";
  if (auto existing = registry()[id].lock()) return existing;

  if (create && !read_only) {
    failure = make_file(path);
    if (failure.code != 0) return nullptr;
  } else if (access(path.c_str(), F_OK) != 0) {
    failure = {error_code::FILE_NOT_FOUND, path};
    return nullptr;
  }
  sqlite3* db = nullptr;
  int rc = read_only ? open_for_reading(path, &db) : sqlite3_open_v2(path.c_str(), &db, CONNECTION_FLAGS, nullptr);
  if (rc != SQLITE_OK) {
    failure = map_sqlite(rc, db, path);
    sqlite3_close(db);
    return nullptr;
  }
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, g_busy_timeout_ms);
  // A double-quoted name is a column and nothing else: a column a table
  // lacks fails to prepare, never reads as a text of its own name.
  sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
  failure = check_ours(db, path);
  if (failure.code != 0) {
    sqlite3_close(db);
    return nullptr;
  }
  std::shared_ptr<Database> d(new Database(db, path));
  if (read_only) {
    registry()[id] = d;
    return d;
  }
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
  sqlite3_finalize(data_version_);
  sqlite3_close_v2(db_);
}

int Database::exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }

int Database::add_reader(std::function<void()> end_read) {
  readers_.emplace_back(++next_reader_, std::move(end_read));
  return next_reader_;
}

void Database::remove_reader(int id) {
  std::erase_if(readers_, [id](const auto& r) { return r.first == id; });
}

void Database::drop_reads() {
  for (auto& [id, drop] : readers_) drop();
}

int64_t Database::change_counter() {
  // SQLite's own counter: it moves when another connection commits, read
  // from the log's index in memory without touching the file.
  if (!data_version_ && sqlite3_prepare_v3(db_, "PRAGMA data_version", -1, SQLITE_PREPARE_PERSISTENT,
                                           &data_version_, nullptr) != SQLITE_OK)
    return 0;
  int64_t version = sqlite3_step(data_version_) == SQLITE_ROW ? sqlite3_column_int64(data_version_, 0) : 0;
  sqlite3_reset(data_version_);
  return version;
}

Failure Database::begin_write() {
  // A doomed scope rolls back whatever it writes; refusing keeps a write
  // from landing outside it in a transaction that SQLite already ended.
  if (transaction_scope::open() && transaction_scope::doomed()) return transaction_scope::doom_failure();
  if (in_scope_) return {};
  // A statement still stepping would hold an older snapshot and make the
  // upgrade to a write fail; the files re-seek from their positions later.
  drop_reads();
  int rc = exec("BEGIN IMMEDIATE");
  if (rc != SQLITE_OK) return failure(rc);
  held_ = ++holds_;
  next_recno.clear();
  find_kept.clear();
  next_identifier.clear();
  if (transaction_scope::open()) {
    in_scope_ = true;
    transaction_scope::join(shared_from_this());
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
  held_ = 0;
  next_recno.clear();
  find_kept.clear();
  next_identifier.clear();
  if (sqlite3_get_autocommit(db_)) return {};
  if (commit) {
    int rc = exec("COMMIT");
    if (rc == SQLITE_OK) return {};
    Failure f = failure(rc);
    exec("ROLLBACK");
    return f;
  }
  exec("ROLLBACK");
  return {};
}

bool Database::scope_intact() const { return !in_scope_ || !sqlite3_get_autocommit(db_); }

bool Database::begin_reading() { return sqlite3_get_autocommit(db_) && exec("BEGIN") == SQLITE_OK; }

void Database::end_reading() { exec("COMMIT"); }

void Database::flush() {
  if (!sqlite3_get_autocommit(db_)) return;
  drop_reads();
  sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

}  // namespace inv::rt

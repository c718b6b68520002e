// The SQLite backend: a database file per database name, its tables made,
// opened with their keys checked, and removed.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/runtime/records/reading_only.h"
#include "platform/runtime/records/rebuild_progress.h"
#include "platform/runtime/records/sqlite/added_columns.h"
#include "platform/runtime/records/sqlite/catalog.h"
#include "platform/runtime/records/sqlite/connection.h"
#include "platform/runtime/records/sqlite/content_store.h"
#include "platform/runtime/records/sqlite/find_index.h"
#include "platform/runtime/records/sqlite/key_columns.h"
#include "platform/runtime/records/backends.h"
#include "platform/runtime/records/sqlite/key_version.h"
#include "platform/runtime/records/sqlite/sqlite_table.h"
#include "platform/runtime/records/sqlite/use_lock.h"
#include "platform/runtime/records/sqlite/text_columns.h"
#include "platform/runtime/records/sqlite/whole_database.h"

namespace inv::rt {

namespace {

Database& database(Connection& c) { return static_cast<Database&>(c); }

// The keys whose index is missing or has other columns than the schema
// gives it: a table made before the index shape changed, or whose indexes
// were named after the key alone (the unique keys of another table of the
// database took those names first).
int stale_keys(sqlite3* db, const Schema& schema, const FileDef& def, std::vector<int>& stale) {
  stale.clear();
  std::vector<std::string> columns;
  for (int k = 0; k < static_cast<int>(def.keys.size()); ++k) {
    if (int rc = index_columns(db, schema.index_name(k), columns); rc != SQLITE_OK) return rc;
    if (columns != schema.index_columns(k)) stale.push_back(k);
  }
  return SQLITE_OK;
}

Failure ensure_keys(Database& db, const Schema& schema, const FileDef& def) {
  // Files open and close all the time: a table found with all its indexes is
  // not looked at again through this connection. One whose indexes are made
  // here is looked at on its next open, as a scope may still roll them back.
  if (db.keys_checked.count(def.label)) return {};
  std::vector<int> stale;
  if (int rc = stale_keys(db.handle(), schema, def, stale); rc != SQLITE_OK) return db.failure(rc);
  if (stale.empty() || databases_read_only()) {
    db.keys_checked.insert(def.label);
    return {};
  }
  if (Failure f = db.begin_write(); f.code) return f;
  std::vector<std::string> names;
  int rc = index_names(db.handle(), def.label, names);
  // Another copy of the program may have built them meanwhile.
  if (rc == SQLITE_OK) rc = stale_keys(db.handle(), schema, def, stale);
  for (std::size_t k = 0; rc == SQLITE_OK && k < def.keys.size(); ++k)
    if (std::find(names.begin(), names.end(), def.keys[k].name) != names.end())
      rc = db.exec(("DROP INDEX " + quoted(def.keys[k].name)).c_str());
  for (std::size_t i = 0; rc == SQLITE_OK && i < stale.size(); ++i) {
    const std::string name = schema.index_name(stale[i]);
    report_rebuild("Building " + name, static_cast<int64_t>(i), static_cast<int64_t>(stale.size()));
    rc = db.exec(("DROP INDEX IF EXISTS " + quoted(name)).c_str());
    if (rc == SQLITE_OK) rc = db.exec(schema.index_sql(stale[i]).c_str());
  }
  if (!stale.empty()) end_rebuild();
  Failure f;
  if (rc == SQLITE_CONSTRAINT || (rc & 0xff) == SQLITE_CONSTRAINT)
    f = {error_code::BAD_FILE, db.path() + ": " + def.label + " holds two records with the same value of a unique key"};
  else if (rc != SQLITE_OK)
    f = db.failure(rc);
  Failure end = db.end_write(f.code == 0);
  return f.code ? f : end;
}

class SqliteBackend final : public Backend {
 public:
  std::shared_ptr<Connection> connect(const std::string& database, bool create, Failure& f) override {
    return Database::open(database, create, f);
  }

  std::unique_ptr<Table> open_table(const std::shared_ptr<Connection>& c, const FileDef& def, void* buffer,
                                    Failure& f) override {
    auto db = std::static_pointer_cast<Database>(c);
    // A database holds several files: this one is there when its table is.
    int tables = tables_named(db->handle(), def.label);
    if (tables < 0) {
      f = db->failure(sqlite3_errcode(db->handle()));
      return nullptr;
    }
    if (tables == 0) {
      f = {error_code::FILE_NOT_FOUND, db->path() + ": " + def.label};
      return nullptr;
    }
    auto table = std::make_unique<SqliteTable>(db, def, buffer);
    const Schema& schema = table->schema();
    // Every column must be there: a table of that name with others is not ours.
    sqlite3_stmt* probe = nullptr;
    int rc = sqlite3_prepare_v2(db->handle(), schema.probe_sql().c_str(), -1, &probe, nullptr);
    sqlite3_finalize(probe);
    if (bool added = false; rc != SQLITE_OK) {
      // Made before the file's last fields were there: they are added.
      if (f = add_missing_columns(*db, def, added); f.code) return nullptr;
      if (added) {
        rc = sqlite3_prepare_v2(db->handle(), schema.probe_sql().c_str(), -1, &probe, nullptr);
        sqlite3_finalize(probe);
      }
    }
    if (rc != SQLITE_OK) {
      f = db->failure(rc);
      return nullptr;
    }
    f = ensure_key_version(*db);
    if (f.code) return nullptr;
    f = ensure_keys(*db, schema, def);
    if (f.code) return nullptr;
    return table;
  }

  Failure create_table(Connection& c, const FileDef& def) override {
    Database& db = database(c);
    // The table goes only into a database that lacks it: a new one, one whose
    // creation was cut short, or one another copy of the program is creating
    // it in now (its write lock makes this wait). A table that is there stays
    // as it is.
    if (tables_named(db.handle(), def.label) > 0) return {};
    // All of the table and its keys or none of it.
    int rc = db.exec("BEGIN IMMEDIATE");
    int tables = rc == SQLITE_OK ? tables_named(db.handle(), def.label) : 0;
    if (tables < 0) rc = sqlite3_errcode(db.handle());
    if (tables == 0) {
      rc = mark_ours(db.handle());
      // The keys the table will hold are made with the running collation:
      // a database that has others makes them again first.
      if (rc == SQLITE_OK) {
        Failure settled = settle_key_version(db);
        if (settled.code) {
          db.exec("ROLLBACK");
          return settled;
        }
      }
      for (const std::string& sql : Schema(def).create_sql())
        if (rc == SQLITE_OK) rc = db.exec(sql.c_str());
      if (rc == SQLITE_OK) rc = keep_new_file(db, def);
    }
    if (rc == SQLITE_OK) rc = db.exec("COMMIT");
    if (rc == SQLITE_OK) return {};
    Failure f = db.failure(rc);
    db.exec("ROLLBACK");
    return f;
  }

  Failure drop_table(Connection& c, const FileDef& def) override {
    Database& db = database(c);
    const std::string& name = def.label;
    if (Failure f = db.begin_write(); f.code) return f;
    int tables = tables_named(db.handle(), name);
    int rc = tables < 0 ? sqlite3_errcode(db.handle()) : SQLITE_OK;
    if (tables > 0) {
      rc = db.exec(("DROP TABLE " + quoted(name)).c_str());
      if (rc == SQLITE_OK) rc = forget_file(db, def);
      db.keys_checked.erase(name);
      // Record pointers of a file made again start afresh with it.
      std::vector<std::string> sequence;
      if (rc == SQLITE_OK &&
          text_rows(db.handle(), "SELECT name FROM sqlite_master WHERE name = 'sqlite_sequence'", sequence) ==
              SQLITE_OK &&
          !sequence.empty()) {
        sqlite3_stmt* s = nullptr;
        rc = sqlite3_prepare_v2(db.handle(), "DELETE FROM sqlite_sequence WHERE name = ?1", -1, &s, nullptr);
        if (rc == SQLITE_OK) {
          sqlite3_bind_text(s, 1, name.c_str(), -1, SQLITE_TRANSIENT);
          rc = sqlite3_step(s) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db.handle());
        }
        sqlite3_finalize(s);
      }
    }
    Failure f = rc == SQLITE_OK ? Failure{} : db.failure(rc);
    Failure end = db.end_write(f.code == 0);
    if (f.code) return f;
    if (end.code) return end;
    if (tables == 0) return {error_code::FILE_NOT_FOUND, db.path() + ": " + name};
    return {};
  }

  Failure remove_if_empty(std::shared_ptr<Connection> c) override {
    std::string path = c->name();
    // The contents belong to the records beside them: they go with the last
    // file's table.
    std::vector<std::string> tables;
    if (program_tables(database(*c).handle(), tables) != SQLITE_OK) return {};
    std::erase(tables, std::string(sqlite::CONTENT_TABLE));
    if (!tables.empty() || c.use_count() != 1) return {};
    c.reset();
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
      int err = errno;
      return {err == EACCES || err == EPERM || err == EROFS ? error_code::ACCESS_DENIED : error_code::DISK_FULL,
              path + ": " + std::strerror(err)};
    }
    ::unlink((path + "-wal").c_str());
    ::unlink((path + "-shm").c_str());
    return {};
  }

  std::unique_ptr<ContentStore> content_store(const std::shared_ptr<Connection>& c) override {
    return sqlite::content_store(std::static_pointer_cast<Database>(c));
  }

  void set_busy_timeout(int milliseconds) override { set_busy_timeout_ms(milliseconds); }
  std::unique_ptr<UseLock> lock_use(const std::string& database, UseLock::Kind kind, int wait_ms,
                                    Failure& f) override {
    return sqlite::lock_use(database, kind, wait_ms, f);
  }

  std::unique_ptr<FindIndex> find_index(const std::shared_ptr<Connection>& c) override {
    return make_find_index(std::static_pointer_cast<Database>(c));
  }

  Failure copy_database(const std::string& from, const std::string& to) override {
    return sqlite::copy_database(from, to);
  }
  std::vector<std::string> database_problems(const std::string& database) override {
    return sqlite::database_problems(database);
  }
  std::map<std::string, int64_t> table_rows(const std::string& database, Failure& failure) override {
    return sqlite::table_rows(database, failure);
  }
  Failure key_column_problems(const std::string& database,
                              const std::function<void(const std::string&)>& report) override {
    return sqlite::each_key_column_problem(database, report);
  }
  Failure repair_key_columns(const std::string& database, int64_t& repaired) override {
    return sqlite::repair_key_columns(database, repaired);
  }
  Failure text_problems(const std::string& database, const std::function<void(const std::string&)>& report) override {
    return sqlite::each_text_problem(database, report);
  }
};

}  // namespace

namespace sqlite {

Backend& sqlite_backend() {
  static auto* b = new SqliteBackend;
  return *b;
}

}  // namespace sqlite

}  // namespace inv::rt

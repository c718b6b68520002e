// The SQLite backend: a database file per database name, its tables made,
// opened with their keys checked, and removed.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/runtime/records/reading_only.h"
#include "platform/runtime/records/sqlite/catalog.h"
#include "platform/runtime/records/sqlite/connection.h"
#include "platform/runtime/records/sqlite/key_columns.h"
#include "platform/runtime/records/backends.h"
#include "platform/runtime/records/sqlite/sqlite_table.h"
#include "platform/runtime/records/sqlite/whole_database.h"

namespace inv::rt {

namespace {

Database& database(Connection& c) { return static_cast<Database&>(c); }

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
  if (int rc = index_names(db.handle(), def.label, names); rc != SQLITE_OK) return db.failure(rc);
  if (has_all_keys(names, schema, def) || databases_read_only()) {
    db.keys_checked.insert(def.label);
    return {};
  }
  if (Failure f = db.begin_write(); f.code) return f;
  int rc = index_names(db.handle(), def.label, names);
  for (std::size_t k = 0; rc == SQLITE_OK && k < def.keys.size(); ++k)
    if (std::find(names.begin(), names.end(), def.keys[k].name) != names.end())
      rc = db.exec(("DROP INDEX " + quoted(def.keys[k].name)).c_str());
  for (const std::string& sql : schema.index_sql())
    if (rc == SQLITE_OK) rc = db.exec(sql.c_str());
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
    if (rc != SQLITE_OK) {
      f = db->failure(rc);
      return nullptr;
    }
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
      for (const std::string& sql : Schema(def).create_sql())
        if (rc == SQLITE_OK) rc = db.exec(sql.c_str());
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
    if (tables_named(database(*c).handle(), "") != 0 || c.use_count() != 1) return {};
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

  void set_busy_timeout(int milliseconds) override { set_busy_timeout_ms(milliseconds); }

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
};

}  // namespace

namespace sqlite {

Backend& sqlite_backend() {
  static auto* b = new SqliteBackend;
  return *b;
}

}  // namespace sqlite

}  // namespace inv::rt

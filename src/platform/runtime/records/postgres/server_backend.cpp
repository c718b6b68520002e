// The PostgreSQL backend: a schema on the chosen server per database name,
// its tables made, opened with their columns and keys checked, and removed.
#include <algorithm>

#include "platform/runtime/records/backends.h"
#include "platform/runtime/records/postgres/added_columns.h"
#include "platform/runtime/records/postgres/catalog.h"
#include "platform/runtime/records/postgres/connection.h"
#include "platform/runtime/records/postgres/content_store.h"
#include "platform/runtime/records/postgres/find_index.h"
#include "platform/runtime/records/postgres/key_version.h"
#include "platform/runtime/records/postgres/server_table.h"
#include "platform/runtime/records/postgres/text_columns.h"
#include "platform/runtime/records/postgres/use_lock.h"
#include "platform/runtime/records/postgres/whole_schema.h"
#include "platform/runtime/records/reading_only.h"
#include "platform/runtime/records/rebuild_progress.h"
#include "platform/runtime/records/server_choice.h"

namespace inv::rt::pg {

namespace {

Server& server(Connection& c) { return static_cast<Server&>(c); }

// The keys whose index is missing or has other columns than the table's
// shape gives it (made before the shape changed, or cut short).
Failure stale_keys(Server& s, const Statements& sql, const FileDef& def, std::vector<int>& stale) {
  stale.clear();
  std::vector<IndexFound> found;
  if (Failure f = table_indexes(s, def.label, found); f.code) return f;
  for (int k = 0; k < static_cast<int>(def.keys.size()); ++k) {
    auto i = std::find_if(found.begin(), found.end(), [&](const IndexFound& x) { return x.name == sql.shape().index_name(k); });
    if (i == found.end() || i->columns != sql.shape().order_columns(k)) stale.push_back(k);
  }
  return {};
}

// Makes the indexes of the keys the table lacks, or has in another shape,
// inside a write of its own. A table found with all its indexes is not
// looked at again through this connection.
Failure ensure_keys(Server& s, const Statements& sql, const FileDef& def) {
  std::vector<int> stale;
  if (Failure f = stale_keys(s, sql, def, stale); f.code) return f;
  if (stale.empty() || databases_read_only()) return {};
  if (Failure f = s.begin_write(); f.code) return f;
  // Another client may have built them meanwhile.
  Failure f = stale_keys(s, sql, def, stale);
  const std::vector<std::string> statements = sql.index_sql();
  for (std::size_t i = 0; !f.code && i < stale.size(); ++i) {
    const std::string name = sql.shape().index_name(stale[i]);
    report_rebuild("Building " + name, static_cast<int64_t>(i), static_cast<int64_t>(stale.size()));
    f = s.exec("DROP INDEX IF EXISTS " + quoted_name(s.schema()) + "." + quoted_name(name));
    if (!f.code) f = s.exec(statements[static_cast<std::size_t>(stale[i])]);
  }
  if (!stale.empty()) end_rebuild();
  if (f.code == error_code::DUPLICATE_KEY)
    f = {error_code::BAD_FILE, s.name() + ": " + def.label + " holds two records with the same value of a unique key"};
  Failure end = s.end_write(f.code == 0);
  return f.code ? f : end;
}

class ServerBackend final : public Backend {
 public:
  std::shared_ptr<Connection> connect(const std::string& database, bool create, Failure& f) override {
    return Server::open(server_schema(database), create && !databases_read_only(), f);
  }

  std::unique_ptr<Table> open_table(const std::shared_ptr<Connection>& c, const FileDef& def, void* buffer,
                                    Failure& f) override {
    auto s = std::static_pointer_cast<Server>(c);
    std::vector<int> absent;
    if (!s->keys_checked.count(def.label)) {
      if ((f = settle_columns(*s, def, absent)).code) return nullptr;
      if ((f = ensure_key_version(*s)).code) return nullptr;
      if ((f = ensure_keys(*s, Statements(def, s->table(def.label)), def)).code) return nullptr;
      if ((f = ensure_change_trigger(*s, def.label)).code) return nullptr;
      // Files open and close all the time: what was found here holds while
      // the connection lasts. Keys made inside a scope that may still roll
      // them back, and fields read as defaults, are looked at again.
      if (absent.empty() && !s->in_scope()) s->keys_checked.insert(def.label);
    }
    return std::make_unique<ServerTable>(s, def, buffer, std::move(absent));
  }

  Failure create_table(Connection& c, const FileDef& def) override {
    Server& s = server(c);
    if (tables_named(s, def.label) > 0) return {};
    // All of the table and its keys or none of it, under the write lock, so
    // that two copies making it at once make it once.
    if (Failure f = s.begin_write(); f.code) return f;
    Failure f;
    if (tables_named(s, def.label) == 0) {
      // The keys the table will hold are made with the running collation: a
      // schema that has others makes them again first.
      f = settle_key_version(s);
      for (const std::string& sql : Statements(def, s.table(def.label)).create_sql())
        if (!f.code) f = s.exec(sql);
      if (!f.code) f = make_change_trigger(s, def.label);
      if (!f.code) f = keep_new_file(s, def);
      if (!f.code) s.wrote();
    }
    Failure end = s.end_write(f.code == 0);
    return f.code ? f : end;
  }

  Failure drop_table(Connection& c, const FileDef& def) override {
    Server& s = server(c);
    if (Failure f = s.begin_write(); f.code) return f;
    int tables = tables_named(s, def.label);
    Failure f;
    // The table's sequence goes with it: a file made again starts afresh.
    if (tables > 0) f = s.exec("DROP TABLE " + s.table(def.label));
    if (tables > 0 && !f.code) f = forget_file(s, def);
    if (tables > 0 && !f.code) s.wrote();
    s.keys_checked.erase(def.label);
    s.sequences.erase(def.label);
    Failure end = s.end_write(f.code == 0);
    if (f.code) return f;
    if (end.code) return end;
    if (tables == 0) return {error_code::FILE_NOT_FOUND, s.name() + ": " + def.label};
    return {};
  }

  Failure remove_if_empty(std::shared_ptr<Connection> c) override {
    Server& s = server(*c);
    // The contents belong to the records beside them: they go with the last
    // file's table, and the facts and the find index with the schema.
    std::vector<std::string> tables;
    if (Failure f = program_tables(s, tables); f.code) return f;
    std::erase(tables, std::string(CONTENT_TABLE));
    if (!tables.empty() || c.use_count() != 1) return {};
    Failure f = s.exec("DROP SCHEMA IF EXISTS " + quoted_name(s.schema()) + " CASCADE");
    if (!f.code) s.forget_schema();
    return f;
  }

  std::unique_ptr<ContentStore> content_store(const std::shared_ptr<Connection>& c) override {
    return pg::content_store(std::static_pointer_cast<Server>(c));
  }

  void set_busy_timeout(int milliseconds) override { set_lock_timeout_ms(milliseconds); }

  std::unique_ptr<FindIndex> find_index(const std::shared_ptr<Connection>& c) override {
    return make_find_index(std::static_pointer_cast<Server>(c));
  }

  std::unique_ptr<UseLock> lock_use(const std::string& database, UseLock::Kind kind, int wait_ms,
                                    Failure& f) override {
    return pg::lock_use(server_schema(database), kind, wait_ms, f);
  }

  Failure copy_database(const std::string& from, const std::string&) override {
    return {error_code::BAD_FILE, server_schema(from) + " is on the server: it is copied record by record"};
  }
  std::vector<std::string> database_problems(const std::string& database) override {
    return schema_problems(server_schema(database));
  }
  std::map<std::string, int64_t> table_rows(const std::string& database, Failure& failure) override {
    return schema_table_rows(server_schema(database), failure);
  }
  Failure key_column_problems(const std::string& database,
                              const std::function<void(const std::string&)>& report) override {
    return each_key_column_problem(server_schema(database), report);
  }
  Failure repair_key_columns(const std::string& database, int64_t& repaired) override {
    return pg::repair_key_columns(server_schema(database), repaired);
  }
  Failure text_problems(const std::string& database, const std::function<void(const std::string&)>& report) override {
    return each_text_problem(server_schema(database), report);
  }
};

}  // namespace

Backend& server_backend() {
  static auto* b = new ServerBackend;
  return *b;
}

}  // namespace inv::rt::pg

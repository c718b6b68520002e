// The PostgreSQL backend: a schema on the chosen server per database name,
// its tables made, opened with their keys checked, and removed.
#include "platform/runtime/records/backends.h"

#include <algorithm>

#include "platform/runtime/records/postgres/catalog.h"
#include "platform/runtime/records/postgres/connection.h"
#include "platform/runtime/records/postgres/server_table.h"
#include "platform/runtime/records/postgres/whole_schema.h"
#include "platform/runtime/records/reading_only.h"
#include "platform/runtime/records/server_choice.h"

namespace inv::rt::pg {

namespace {

Server& server(Connection& c) { return static_cast<Server&>(c); }

// Makes the indexes of the keys the table lacks (one made by an older
// program, or cut short), inside a write of its own.
Failure ensure_keys(Server& s, const Statements& sql, const FileDef& def) {
  if (s.keys_checked.count(def.label)) return {};
  std::vector<std::string> names;
  if (Failure f = index_names(s, def.label, names); f.code) return f;
  bool all = true;
  for (int k = 0; k < static_cast<int>(def.keys.size()); ++k)
    all = all && std::find(names.begin(), names.end(), sql.shape().index_name(k)) != names.end();
  if (all || databases_read_only()) {
    s.keys_checked.insert(def.label);
    return {};
  }
  if (Failure f = s.begin_write(); f.code) return f;
  Failure f;
  for (const std::string& statement : sql.index_sql())
    if (!f.code) f = s.exec(statement);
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
    int tables = tables_named(*s, def.label);
    if (tables < 0) {
      f = {error_code::SERVER_LOST, s->name() + ": the server cannot be read"};
      return nullptr;
    }
    if (tables == 0) {
      f = {error_code::FILE_NOT_FOUND, s->name() + ": " + def.label};
      return nullptr;
    }
    auto table = std::make_unique<ServerTable>(s, def, buffer);
    // Every column must be there: a table of that name with others is not ours.
    Params none;
    s->run(table->statements().probe_sql(), none, f);
    if (f.code) return nullptr;
    f = ensure_keys(*s, table->statements(), def);
    if (f.code) return nullptr;
    return table;
  }

  Failure create_table(Connection& c, const FileDef& def) override {
    Server& s = server(c);
    if (tables_named(s, def.label) > 0) return {};
    // All of the table and its keys or none of it, under the write lock, so
    // that two copies making it at once make it once.
    if (Failure f = s.begin_write(); f.code) return f;
    Failure f;
    if (tables_named(s, def.label) == 0)
      for (const std::string& sql : Statements(def, s.table(def.label)).create_sql())
        if (!f.code) f = s.exec(sql);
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
    std::vector<std::string> tables;
    if (Failure f = program_tables(s, tables); f.code || !tables.empty() || c.use_count() != 1) return f;
    return s.exec("DROP SCHEMA IF EXISTS " + quoted_name(s.schema()));
  }

  void set_busy_timeout(int milliseconds) override { set_lock_timeout_ms(milliseconds); }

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
};

}  // namespace

Backend& server_backend() {
  static auto* b = new ServerBackend;
  return *b;
}

}  // namespace inv::rt::pg

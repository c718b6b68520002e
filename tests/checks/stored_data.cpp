/*
 * Copies the SQLite databases found under a folder, and those the server holds for it, into a
 * temporary folder and runs the checks and table reads on the copies. The constructor does the
 * copying; the later methods work from the map of open handles it fills, and the destructor closes
 * these before it deletes the copies. Failures while copying are kept and come out first in
 * check_databases. count_records stands apart: it reads databases in place, without a copy.
 */
#include "checks/stored_data.h"

#include <fstream>
#include <set>

#include "data/database_copy.h"
#include "platform/runtime/records/key_codec.h"
#include "platform/runtime/records/server_choice.h"
#include "platform/runtime/records/whole_database.h"
#include "platform/runtime/records/sqlite/schema.h"
#include "platform/runtime/text/normalization.h"
#include "platform/runtime/text/utf8.h"
#include "support/harness.h"

namespace inv::test {

namespace fs = std::filesystem;

namespace {

// The type is read first because sqlite3_column_text may convert the value, after which SQLite no
// longer defines what sqlite3_column_type returns. A NULL gives no text pointer and so ends up
// like an empty text: not a number, text empty.
StoredValue value_of(sqlite3_stmt* s, int c) {
  StoredValue v;
  int type = sqlite3_column_type(s, c);
  v.number = type == SQLITE_INTEGER || type == SQLITE_FLOAT;
  if (v.number) v.n = sqlite3_column_double(s, c);
  const unsigned char* t = sqlite3_column_text(s, c);
  if (t) v.text.assign(reinterpret_cast<const char*>(t), static_cast<std::size_t>(sqlite3_column_bytes(s, c)));
  return v;
}

// Every row of a query, each column as stored; false with the message when it fails.
bool rows_of(sqlite3* db, const std::string& sql, std::vector<std::vector<StoredValue>>& out, std::string& error) {
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) {
    error = sqlite3_errmsg(db);
    return false;
  }
  int rc;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    std::vector<StoredValue> row;
    for (int c = 0; c < sqlite3_column_count(s); ++c) row.push_back(value_of(s, c));
    out.push_back(std::move(row));
  }
  // Rows read before a failure stay in out, so a caller that needs the whole result has to look at
  // the return value.
  if (rc != SQLITE_DONE) error = sqlite3_errmsg(db);
  sqlite3_finalize(s);
  return rc == SQLITE_DONE;
}

// table_info gives no rows for a table that does not exist, so an unknown table and a failed query
// both come back as an empty list; table() takes that as absent.
std::vector<std::string> column_names(sqlite3* db, const std::string& table) {
  std::vector<std::vector<StoredValue>> rows;
  std::string error;
  std::vector<std::string> names;
  if (rows_of(db, "PRAGMA table_info(" + rt::quoted(table) + ")", rows, error))
    for (const auto& r : rows) names.push_back(r.at(1).text);
  return names;
}

void copy_if_there(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  if (fs::exists(from, ec)) fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
}

// The problems of one database, each line beginning with its name.
void check_database(sqlite3* db, const std::string& name, std::vector<std::string>& problems) {
  std::vector<std::vector<StoredValue>> rows;
  std::string error;
  if (!rows_of(db, "PRAGMA integrity_check", rows, error)) {
    problems.push_back(name + ": integrity_check cannot run: " + error);
    return;
  }
  // A sound database answers with the single row ok; otherwise each row is one problem.
  if (rows.size() != 1 || rows[0].at(0).text != "ok")
    for (const auto& r : rows) problems.push_back(name + ": integrity_check: " + r.at(0).text);

  std::vector<std::vector<StoredValue>> tables;
  rows_of(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'", tables, error);
  for (const auto& t : tables) {
    const std::string& table = t.at(0).text;
    std::vector<std::string> cols = column_names(db, table);
    std::set<std::string> have(cols.begin(), cols.end());
    const std::string where = name + ": " + table;

    if (have.count("RECNO") && have.count("RP")) {
      std::vector<std::vector<StoredValue>> bad;
      // IS NOT also finds a record whose RP is NULL; with <> the comparison would itself be NULL
      // and the record would slip through.
      if (!rows_of(db, "SELECT RECNO, RP FROM " + rt::quoted(table) + " WHERE RP IS NOT RECNO", bad, error))
        problems.push_back(where + ": " + error);
      for (const auto& r : bad) problems.push_back(where + ": record " + r[0].text + " has RP " + r[1].text);
    }

    // K_<field> beside <field>: the collation key of the field as a record holds it.
    for (const std::string& c : cols) {
      // K_ROOM is compared with ROOM, found by dropping the two-character prefix; a K_ column
      // without such a partner is passed over.
      if (c.rfind("K_", 0) != 0 || !have.count(c.substr(2))) continue;
      const std::string field = c.substr(2);
      std::vector<std::vector<StoredValue>> values;
      if (!rows_of(db, "SELECT RECNO, " + rt::quoted(field) + ", " + rt::quoted(c) + " FROM " + rt::quoted(table),
                   values, error)) {
        problems.push_back(where + ": " + error);
        continue;
      }
      for (const auto& r : values) {
        const std::string expected = rt::text_key(r[1].text);
        if (r[2].text != expected)
          problems.push_back(where + ": record " + r[0].text + ": " + c + " is '" + r[2].text +
                             "' for " + field + " '" + r[1].text + "'");
      }
    }

    // Text as the program writes it into its records: UTF-8 in NFC.
    if (!have.count("RECNO")) continue;
    std::vector<std::vector<StoredValue>> text_columns;
    rows_of(db, "SELECT name FROM pragma_table_info(" + rt::quoted(table) + ") WHERE upper(type) = 'TEXT'",
            text_columns, error);
    for (const auto& c : text_columns) {
      std::vector<std::vector<StoredValue>> values;
      if (!rows_of(db, "SELECT RECNO, " + rt::quoted(c[0].text) + " FROM " + rt::quoted(table), values, error)) {
        problems.push_back(where + ": " + error);
        continue;
      }
      for (const auto& r : values)
        if (!rt::text::is_valid(r[1].text) || !rt::text::is_nfc(r[1].text))
          problems.push_back(where + ": record " + r[0].text + ": " + c[0].text + " is not UTF-8 in NFC");
    }
  }
}

}  // namespace

// Texts sort before numbers, whatever they hold. Within a kind, numbers go by value and texts by
// bytes: 9 comes before 10 as numbers, while the text 10 comes before the text 9.
bool StoredValue::operator<(const StoredValue& o) const {
  if (number != o.number) return number < o.number;
  return number ? n < o.n : text < o.text;
}

int StoredTable::column(const std::string& name) const {
  for (std::size_t i = 0; i < columns.size(); ++i)
    if (columns[i] == name) return static_cast<int>(i);
  return -1;
}

bool is_sqlite_database(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  char head[16] = {};
  in.read(head, sizeof head);
  // The header is fifteen characters and a zero byte, hence the explicit length: without it the
  // string would end before the zero. A file shorter than 16 bytes, an empty one included, is not
  // taken for a database.
  return in.gcount() == sizeof head && std::string(head, sizeof head) == std::string("SQLite format 3\0", 16);
}

long count_records(const fs::path& dir, const std::string& table) {
  rt::Failure f;
  {
    InFolder here(dir);
    for (const std::string& db : rt::server_databases(f)) {
      auto rows = rt::table_rows(db, f);
      if (auto it = rows.find(table); it != rows.end()) return static_cast<long>(it->second);
    }
  }
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(dir, fs::directory_options::skip_permission_denied, ec);
       it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (ec) break;
    if (!it->is_regular_file(ec) || !is_sqlite_database(it->path())) continue;
    sqlite3* db = nullptr;
    long n = -1;
    if (sqlite3_open_v2(it->path().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      // A program may hold a lock on the file: SQLite then retries for up to 2000 ms before the
      // query fails.
      sqlite3_busy_timeout(db, 2000);
      std::vector<std::vector<StoredValue>> rows;
      std::string error;
      // A missing table makes the query fail and leaves n at -1, so the search goes on; a table
      // with no records gives 0 and ends it.
      if (rows_of(db, "SELECT count(*) FROM " + rt::quoted(table), rows, error)) n = std::stol(rows.at(0).at(0).text);
    }
    sqlite3_close(db);
    if (n >= 0) return n;
  }
  return -1;
}

StoredData::StoredData(const fs::path& dir) : dir_(fs::absolute(dir)), copy_(fresh_temp_folder("inv-stored-")) {
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(dir_, fs::directory_options::skip_permission_denied, ec);
       it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (ec) break;
    if (!it->is_regular_file(ec) || !is_sqlite_database(it->path())) continue;
    std::string relative = fs::relative(it->path(), dir_, ec).string();
    // The copy keeps its place under the folder, so the data model checks
    // find the sets in the copy as they would in the folder.
    fs::path to = copy_ / relative;
    fs::create_directories(to.parent_path(), ec);
    fs::copy_file(it->path(), to, fs::copy_options::overwrite_existing, ec);
    // Committed pages may still lie in the write-ahead log alone. It is copied under the matching
    // name, and the copy is opened for writing so that SQLite can recover it there.
    copy_if_there(it->path().string() + "-wal", to.string() + "-wal");
    sqlite3* db = nullptr;
    sqlite3_open_v2(to.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    open_[relative] = db;
  }
  rt::Failure f;
  InFolder here(dir_);
  for (const std::string& db : rt::server_databases(f)) {
    const fs::path to = copy_ / db;
    fs::create_directories(to.parent_path(), ec);
    // A server database takes the place of a local file of the same name: the local copy is
    // closed, dropped from the map and deleted before the server's records are written to that
    // path.
    if (auto local = open_.find(db); local != open_.end()) {
      sqlite3_close(local->second);
      open_.erase(local);
      fs::remove(to, ec);
    }
    if (rt::Failure c = data::copy_database_records(db, to.string()); c.code) {
      // The database stays out of open_ and on_server_, so the later checks pass it over and this
      // line alone reports it.
      copy_problems_.push_back(db + ": cannot be copied from the server: " + c.detail);
      continue;
    }
    sqlite3* copy = nullptr;
    sqlite3_open_v2(to.c_str(), &copy, SQLITE_OPEN_READWRITE, nullptr);
    open_[db] = copy;
    on_server_.push_back(db);
  }
  if (f.code) copy_problems_.push_back("the server's databases cannot be listed: " + f.detail);
}

StoredData::~StoredData() {
  for (auto& [name, db] : open_) sqlite3_close(db);
  std::error_code ec;
  fs::remove_all(copy_, ec);
}

std::vector<std::string> StoredData::databases() const {
  std::vector<std::string> out;
  for (const auto& [name, db] : open_) out.push_back(name);
  return out;
}

// Databases are not named, so a table held by two of them appears twice: ROOM 3, ROOM 5. A table
// whose count fails is left out.
std::string StoredData::record_counts() const {
  std::string out;
  for (const auto& [name, db] : open_) {
    std::vector<std::vector<StoredValue>> tables;
    std::string error;
    rows_of(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'", tables, error);
    for (const auto& t : tables) {
      std::vector<std::vector<StoredValue>> count;
      if (rows_of(db, "SELECT count(*) FROM " + rt::quoted(t.at(0).text), count, error))
        out += (out.empty() ? "" : ", ") + t.at(0).text + " " + count.at(0).at(0).text;
    }
  }
  return out;
}

std::vector<std::string> StoredData::check_databases() const {
  std::vector<std::string> problems = copy_problems_;
  for (const auto& [name, db] : open_) check_database(db, name, problems);
  // A copy's key columns are made as it is written: the server's own are
  // checked where they are.
  InFolder here(dir_);
  for (const std::string& name : on_server_) {
    for (const std::string& p : rt::database_problems(name)) problems.push_back(name + " on the server: " + p);
    rt::Failure f = rt::key_column_problems(name, [&](const std::string& p) { problems.push_back(name + " on the server: " + p); });
    if (f.code) problems.push_back(name + " on the server: " + f.detail);
  }
  return problems;
}

std::optional<StoredTable> StoredData::table(const fs::path& database, const std::string& name) const {
  std::error_code ec;
  // open_ is keyed by the path relative to dir_, so both forms are brought to it: ./a.db becomes
  // a.db, and an absolute path loses the folder.
  fs::path relative = database.is_absolute() ? fs::relative(database, dir_, ec) : database.lexically_normal();
  auto it = open_.find(relative.string());
  if (it == open_.end()) return std::nullopt;
  StoredTable t;
  t.columns = column_names(it->second, name);
  if (t.columns.empty()) return std::nullopt;
  std::string error;
  // SELECT * returns ordinary columns in the order table_info lists them, so an index from
  // column() fits each row.
  if (!rows_of(it->second, "SELECT * FROM " + rt::quoted(name), t.rows, error)) return std::nullopt;
  return t;
}

}  // namespace inv::test

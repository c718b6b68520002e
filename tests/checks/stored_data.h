#pragma once
// What a program left in its working directory, and whether it is sound:
// every SQLite database under the folder passes integrity_check, its record
// pointer columns agree (RP = RECNO), every normalised key column K_<field>
// holds the normalised form of its field, every text is UTF-8 in NFC, and
// the references between records of the data model hold (see
// data_model_references.h).
//
// The databases are found by their header, wherever they lie and whatever
// they are called. The checks read copies (each with its write-ahead log), so
// they never change what they look at: a database a killed program left with
// a log is recovered in the copy only, and the program finds it as it was.
//
// When the test runs on the test server, the inventory's databases lie
// there: each is copied through the record service into an SQLite file in
// its place in the copy, and the server's own checks (record pointers and key
// columns as the server holds them) join those of the copies.
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace inv::test {

// A column value as stored: a number (INTEGER, REAL) or text.
struct StoredValue {
  bool number = false;
  double n = 0;
  std::string text;  // UTF-8; for a number its decimal form
  bool none() const { return number ? n == 0 : text.empty(); }
  bool operator<(const StoredValue& o) const;
  bool operator==(const StoredValue& o) const { return number == o.number && n == o.n && text == o.text; }
};

struct StoredTable {
  std::vector<std::string> columns;
  std::vector<std::vector<StoredValue>> rows;
  int column(const std::string& name) const;  // -1 when absent
};

class StoredData {
 public:
  explicit StoredData(const std::filesystem::path& dir);
  ~StoredData();
  StoredData(const StoredData&) = delete;
  StoredData& operator=(const StoredData&) = delete;

  // The folder of the copies, laid out as the folder itself.
  const std::filesystem::path& copy_dir() const { return copy_; }
  // The databases found, as paths relative to the folder.
  std::vector<std::string> databases() const;

  // "table records" for every table of every database, for a summary.
  std::string record_counts() const;

  // Problems of every database, one line each; empty when all are sound.
  std::vector<std::string> check_databases() const;

  // A table of the database at path (relative to the folder, or absolute
  // inside it); empty when the database or the table is not there.
  std::optional<StoredTable> table(const std::filesystem::path& database, const std::string& name) const;

 private:
  std::filesystem::path dir_, copy_;
  std::map<std::string, sqlite3*> open_;  // relative path -> the copy, opened
  std::vector<std::string> on_server_;    // those copied from the server
  std::vector<std::string> copy_problems_;
};

// True when the file begins with the SQLite database header.
bool is_sqlite_database(const std::filesystem::path& file);

// The records of a table, in whichever database under the folder (or on the
// test server) holds it, read in place while a program may be writing them
// (committed ones only); -1 when no database holds the table.
long count_records(const std::filesystem::path& dir, const std::string& table);

}  // namespace inv::test

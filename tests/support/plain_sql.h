#pragma once
// SQL as another program runs it on a database of the working directory,
// on a connection of its own: on the SQLite file, or, when the test runs
// against the test server, on the database's schema there (its search path
// set to it). Statements that run on both name tables and columns in double
// quotes ("INVEN"."ROOM"): both read them as the program's names.
#include <string>
#include <vector>

namespace inv::test {

// "" when it went well, else the database's words.
std::string plain_sql(const std::string& database, const std::string& sql);
// The rows of a query, each column as text (NULL as "NULL"); one row
// {"ERROR", why} when it fails.
std::vector<std::vector<std::string>> plain_rows(const std::string& database, const std::string& sql);

// Another program in the middle of a write: it holds the database's write
// lock (SQLite's BEGIN IMMEDIATE, the server's advisory write lock) until
// it ends.
class OtherWriter {
 public:
  explicit OtherWriter(const std::string& database);
  ~OtherWriter();
  OtherWriter(const OtherWriter&) = delete;
  OtherWriter& operator=(const OtherWriter&) = delete;
  // true when the lock is held (at once, or not at all).
  bool begin();
  void end();

 private:
  std::string database_;
  void* sqlite_ = nullptr;  // sqlite3*
  void* server_ = nullptr;  // PGconn*
};

}  // namespace inv::test

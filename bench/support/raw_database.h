#pragma once
// The raw side of a benchmark: SQL written by hand over a program's database,
// on a connection opened as the record-file service opens its own (the same
// flags, log, settings and busy wait). A statement that fails stops the
// benchmark: its figures would mean nothing.
#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <vector>

namespace inv::bench {

class RawDatabase {
 public:
  explicit RawDatabase(const std::string& path);
  ~RawDatabase();
  RawDatabase(const RawDatabase&) = delete;
  RawDatabase& operator=(const RawDatabase&) = delete;

  sqlite3* db() const { return db_; }
  sqlite3_stmt* prepare(const std::string& sql) const;  // prepared to be used many times
  void exec(const std::string& sql) const;
  // The first column of the first row; 0 when there is none.
  int64_t number(const std::string& sql) const;
  // Binds the texts, then the blobs, then the numbers, steps to the end and resets.
  void run(sqlite3_stmt* s, const std::vector<std::string>& texts, const std::vector<std::string>& blobs,
           const std::vector<int64_t>& numbers) const;

 protected:
  // Reports what failed with the connection's message and ends the benchmark.
  [[noreturn]] static void stop(sqlite3* db, const std::string& what);

 private:
  sqlite3* db_ = nullptr;
};

// The stored form of a key part as the raw side binds it: the text's ICU
// collation key, as any program keeping a case-insensitive order computes it.
std::string collation_key(const std::string& text);

}  // namespace inv::bench

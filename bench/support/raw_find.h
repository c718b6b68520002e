#pragma once
// The find index kept by hand, as a raw program keeps it beside its own
// writes when it writes the files the index holds: a record's text (its
// parts lower-cased, blanks made one, empty parts left out, joined by line
// breaks; the benchmarks' text is plain ASCII) taken out of the FTS5 table
// as it went in and put in as it is now, with its hash beside it. A raw side
// that writes its own tables keeps an index of its own in its database, made
// and filled as the program makes and fills its own.
#include <cstdint>
#include <string>
#include <vector>

#include "support/raw_database.h"

namespace inv::bench {

class RawFindIndex {
 public:
  // Already: the database holds the program's index; Here: the index is made
  // in the database, empty.
  enum class Made { Already, Here };
  explicit RawFindIndex(const RawDatabase& db, Made made = Made::Already);
  ~RawFindIndex();
  RawFindIndex(const RawFindIndex&) = delete;
  RawFindIndex& operator=(const RawFindIndex&) = delete;

  static std::string text(const std::vector<std::string>& parts);
  // The record at order (its file's number << 32 | its record pointer).
  void replace(int64_t order, const std::string& old_text, const std::string& new_text);
  // Puts in the text of every row select gives (the row's identifier, then
  // its text parts), as the records of file `number`, in one transaction.
  void fill(const std::string& select, int number);

 private:
  const RawDatabase& db_;
  sqlite3_stmt* out_;
  sqlite3_stmt* in_;
  sqlite3_stmt* hash_;
};

}  // namespace inv::bench

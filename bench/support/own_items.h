#pragma once
// The raw side's own item database: what a plain SQLite program keeping the
// same items would make for itself, not the program's tables. One table of
// the item's columns with a collation key beside each text it is ordered
// by, and one index for each order the items are shown in (location, type,
// policy type, policy, identifier). Narrow, each index holds its key columns
// alone (SQLite adds the row id); wide, each index of an order that allows
// duplicates also carries every column, so that a page is read from the
// index alone: the other shape measured beside it.
#include <cstdint>
#include <string>

#include "data/records/inven.h"
#include "support/raw_database.h"

namespace inv::bench {

enum class IndexShape { Narrow, Wide };

class OwnItems : public RawDatabase {
 public:
  // Opens the database at path, made with its table and indexes when missing.
  OwnItems(const std::string& path, IndexShape shape);
  ~OwnItems();

  // Every column, in the order RawItems::read takes them: id, the fields,
  // the collation keys.
  static const char* const COLUMNS;

  // Adds rec as row id, with its collation keys.
  void insert(int64_t id, const data::InvenRecord& rec);
  // Adds count items made by make_item(i, count), out of key order as the
  // program's files are filled, committed every 10,000.
  void fill(int count);
  // The rows of the program's item table in the database at path, copied
  // as they are (the same record numbers), in one transaction.
  void copy_from(const std::string& path);
  int64_t bytes() const;  // the size of the database file

 private:
  std::string path_;
  sqlite3_stmt* insert_ = nullptr;
};

}  // namespace inv::bench

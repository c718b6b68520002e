#pragma once
// Items for the large files, and the raw side that the record-file service
// is compared with: hand-written SQL over the same item table, on a
// connection opened as the program opens its own, reading the same columns
// into an item record as a hand-written program would.
#include <sqlite3.h>

#include <cstdint>
#include <string>

#include "data/records/inven.h"
#include "support/raw_database.h"

namespace inv::bench {

// Item i of n into data::INV: locations spread evenly from "AA" to "ZZ" (the
// locator's "M" lands in the middle of BY_LOCATION), a description that has
// no order with i, identifier i + 1, and the other fields filled as a user's.
void make_item(int i, int n);

// The normalised value of the key parts the raw side reads with each row.
struct RawKeys {
  std::string room, descrip_a, type, insur;
};

class RawItems : public RawDatabase {
 public:
  using RawDatabase::RawDatabase;
  ~RawItems();

  // Every column the service reads, in its order: RECNO, the fields, the
  // normalised key parts.
  static const char* const COLUMNS;
  // The partial term and the order of BY_LOCATION.
  static const char* const BY_LOCATION_WHERE;
  static const char* const BY_LOCATION_UP;
  static const char* const BY_LOCATION_DOWN;
  // A row of COLUMNS into rec and keys; returns RECNO.
  static int64_t read(sqlite3_stmt* s, data::InvenRecord& rec, RawKeys& keys);
  // Adds rec under record pointer recno (RECNO and RP), with its normalised parts.
  void insert(int64_t recno, const data::InvenRecord& rec);

 private:
  sqlite3_stmt* insert_ = nullptr;
};

}  // namespace inv::bench

#pragma once
// The SQL of one file's table in SQLite, in the shape table_shape.h gives
// it: normalised columns are BLOBs, so that they sort in code-page order, and
// RECNO is an AUTOINCREMENT primary key. Every positioning statement is a
// row-value comparison over plain columns and repeats the partial term
// literally: SQLite seeks the index only then.
#include <string>
#include <vector>

#include "platform/runtime/records/record.h"
#include "platform/runtime/records/table_shape.h"

namespace inv::rt {

// Where a positioning statement starts and which way it walks. The start and
// the end of a key are bounds below and above every entry, so that every
// positioning statement seeks.
enum class Seek : int { AtOrAfter, After, AtOrBefore, Before };
constexpr int SEEK_KINDS = 4;
constexpr bool seek_forward(Seek s) { return s == Seek::AtOrAfter || s == Seek::After; }

class Schema {
 public:
  explicit Schema(const FileDef& def);

  std::vector<std::string> create_sql() const;  // the table, then index_sql()
  std::vector<std::string> index_sql() const;   // every key's index, made when missing
  std::string index_sql(int key) const;
  std::string index_name(int key) const { return shape_.index_name(key); }
  // The columns of the key's index, in order.
  std::vector<std::string> index_columns(int key) const { return shape_.order_columns(key); }
  // Statements that read rows select RECNO and every field; a walk in a key
  // (seek_sql) also the normalised columns of that key's string parts, to
  // seek from again: decoding no more columns keeps long walks cheap.
  std::string seek_sql(int key, Seek s) const;
  // A walk that reads only the fields given (indexes, ascending, the key's
  // number parts among them): RECNO, those fields, the key's normalised columns.
  std::string seek_sql(int key, Seek s, const std::vector<int>& fields) const;
  // The records whose key's first part equals ?1, in the key's order: RECNO
  // and the fields given.
  std::string first_part_sql(int key, const std::vector<int>& fields) const;
  // The highest value of a key's first part, read down the key's own index
  // (a max() over the column could not use a partial index): no row when
  // the index holds none.
  std::string highest_sql(int key) const;
  // The record pointers of the key (with first_part, of the records whose
  // first part equals ?1) in its order: its index alone is read.
  std::string pointers_sql(int key, bool first_part) const;
  std::string get_sql(int key) const;        // parts bound; first in key order
  std::string duplicate_sql(int key) const;  // parts bound, then a RECNO to ignore
  std::string by_pointer_sql() const;
  std::string after_pointer_sql() const;     // the first row above a RECNO
  std::string every_row_sql() const;         // every row in RECNO order
  std::string stored_key_sql(int key) const;  // the key's part columns, RECNO bound
  std::string probe_sql() const;             // prepares only when the table is ours
  std::string insert_sql() const;            // RECNO, RP, fields, normalised columns
  // The fields given (indexes, ascending), the normalised columns among them, then RECNO.
  std::string update_sql(const std::vector<int>& fields) const;
  std::string delete_sql() const;
  std::string count_sql() const;
  std::string next_recno_sql() const;        // ?1: the table name
  // A field's column added to a table made without it, and its default.
  std::string add_column_sql(int field) const;
  std::string default_value(int field) const;

  // Fields with a normalised column, in column order.
  const std::vector<int>& normalised() const { return shape_.normalised(); }
  const TableShape& shape() const { return shape_; }
  // The result column of each part of a key in that key's walk (seek_sql(key, s)).
  const std::vector<int>& part_columns(int key) const { return walk_part_columns_[static_cast<std::size_t>(key)]; }
  // Parameters compared by a key's positioning statements: its parts, and RP unless unique.
  int tuple_size(int key) const;

 private:
  std::string column(int field) const;         // the column a key part is compared on
  std::string normalised_column(int field) const;
  std::string tuple(int key) const;            // "(a, b, RP)"
  std::string placeholders(int n) const;
  std::string where_term(int key) const;       // partial term, "" for keep_blank
  std::string order_by(int key, bool forward) const;

  const FileDef& def_;
  TableShape shape_;
  std::string table_;
  std::string select_;
  std::string probe_;                      // every column: the table is ours
  std::vector<int> all_fields_;                      // 0, 1, ... every field
  std::vector<std::vector<int>> walk_part_columns_;  // by key
};

// "name" as an SQL identifier.
std::string quoted(const std::string& name);

}  // namespace inv::rt

#pragma once
// The SQL of one file's table on the server, in the shape table_shape.h
// gives it: RECNO a bigint identity, RP beside it, text columns in UTF-8,
// DECIMAL as numeric (exact), the normalised columns bytea (compared byte
// by byte), each key a B-tree index on its compared columns then RP, holding
// them alone, partial where blank keys are left out. Every positioning statement is a row-value comparison over the
// index's columns, $1... bound, that repeats the partial term, ordered as
// the index one way or the other, so that it walks the index either way;
// a walk of a key that allows duplicates selects RP for the record
// pointer, so that it reads the index alone.
#include <string>
#include <vector>

#include "platform/runtime/records/record.h"
#include "platform/runtime/records/table_shape.h"

namespace inv::rt::pg {

// Where a positioning statement starts and which way it walks.
enum class Seek : int { AtOrAfter, After, AtOrBefore, Before };
constexpr int SEEK_KINDS = 4;
constexpr bool seek_forward(Seek s) { return s == Seek::AtOrAfter || s == Seek::After; }

class Statements {
 public:
  // table: the table as the statements name it ("schema"."INVEN");
  // absent: fields whose columns a table that is only read lacks, read as
  // their defaults.
  Statements(const FileDef& def, std::string table, std::vector<int> absent = {});

  const TableShape& shape() const { return shape_; }
  const std::string& table() const { return table_; }
  std::vector<std::string> create_sql() const;  // the table, then index_sql()
  std::vector<std::string> index_sql() const;
  // The records from a key value and record pointer one way, at most $n of
  // them: the pointer, the fields given (ascending, the key's parts among
  // them), then the normalised columns of the key's string parts.
  std::string seek_sql(int key, Seek s, const std::vector<int>& fields) const;
  // Parameters compared by a key's positioning statements: its parts, and RP unless unique.
  int tuple_size(int key) const;
  std::string first_part_sql(int key, const std::vector<int>& fields) const;  // $1: the first part
  std::string get_sql(int key) const;         // parts bound; the first in key order
  std::string duplicate_sql(int key) const;   // parts bound, then a RECNO to ignore
  std::string by_pointer_sql() const;         // $1
  std::string after_pointer_sql() const;      // above $1 in RECNO order, at most $2
  std::string stored_keys_sql(int key) const;  // RECNO and the key's compared columns, $1 an array of RECNOs
  // The record pointers in the key's order (first_part: of the records whose
  // first part equals $1), from its index alone.
  std::string pointers_sql(int key, bool first_part) const;
  // The highest value of the key's first part, read down the key's own index
  // (a max() over the column could not use a partial index): no row when
  // the index holds none.
  std::string highest_sql(int key) const;
  // RECNO from the table's sequence (%s in the text), RP equal to it, then
  // every field and normalised column; a row a unique key refuses is left
  // out (no row returned).
  std::string insert_sql(const std::string& sequence) const;
  // The same with RECNO given ($1), the sequence moved past it.
  std::string insert_as_sql(const std::string& sequence) const;
  std::string update_sql(const std::vector<int>& fields) const;  // fields, their normalised columns, RECNO
  std::string delete_sql() const;
  std::string count_sql() const;
  // Every record in RECNO order between $1 (exclusive) and $2 in which one
  // of the fields holds its value ($3...).
  std::string matching_sql(const std::vector<int>& fields) const;
  std::string range_sql() const;  // max(RECNO), count(*)
  // A field's column added to a table made without it.
  std::string add_column_sql(int field) const;
  // Every column the table has: RECNO, RP, the fields', the normalised ones.
  std::vector<std::string> column_names() const;

  const std::vector<int>& all_fields() const { return all_fields_; }

 private:
  std::string column(int field) const;  // the compared column, quoted
  std::string where_term(int key) const;
  // The partial term and each part equal to its parameter ($1...).
  std::vector<std::string> equal_terms(int key) const;
  std::string order_by(int key, bool forward) const;
  std::string field_list(const std::vector<int>& fields) const;

  const FileDef& def_;
  TableShape shape_;
  std::string table_;
  std::vector<int> all_fields_;
  std::vector<int> absent_;
};

// The type of a field's column, and of a parameter bound to it.
const char* column_type(FieldType t);

}  // namespace inv::rt::pg

#pragma once
// A record buffer to and from the server's columns and parameters: strings
// as UTF-8 text without trailing blanks, numbers as integers, DECIMAL as the
// exact decimal text of numeric, REAL as float8, a memo as text; key parts
// as they are compared (normalised text as bytea bytes, decimals scaled).
// Results come as text.
#include <libpq-fe.h>

#include <string>
#include <vector>

#include "platform/runtime/records/key_value.h"
#include "platform/runtime/records/postgres/connection.h"
#include "platform/runtime/records/record.h"

namespace inv::rt::pg {

// Reads row `row` into the record: the pointer in column 0, then every
// field, or only those given, in that order. Returns the pointer.
int64_t read_row(const PGresult* r, int row, const FileDef& def, void* record, const std::vector<int>* fields = nullptr);

void bind_part(Params& p, const FieldDef& f, const KeyPart& part);
void bind_key(Params& p, const FileDef& def, const KeyDef& k, const KeyValue& v);
// A key part as column c of a row holds it, into part.
void column_part(const PGresult* r, int row, int c, const FieldDef& f, KeyPart& part);

void bind_field(Params& p, const FieldDef& f, const void* record);
// A string field's normalised key column; scratch holds it on its way.
void bind_normalised(Params& p, const FieldDef& f, const void* record, std::string& scratch);
// The record's value of a field is the one column c of a read row holds.
bool stored_as(const PGresult* r, int row, int c, const FieldDef& f, const void* record);

// A scaled DECIMAL as its exact text ("-12.50"), and back.
std::string decimal_text(int64_t scaled, int decimals);
int64_t decimal_value(const char* text, int decimals);
int64_t integer_value(const char* text);
// bytea's text form ("\x4b49") as its bytes.
void bytea_into(std::string& out, const char* text, int length);

// One array parameter ($n::bigint[], text[] or bytea[]) in its text form, so
// that a block of rows goes to the server in one statement.
class ArrayParam {
 public:
  void number(int64_t v);
  void text(std::string_view utf8);
  void bytes(std::string_view bytes);
  int size() const { return n_; }
  void clear();
  std::string literal() const { return "{" + items_ + "}"; }

 private:
  void next();
  std::string items_;
  int n_ = 0;
};

}  // namespace inv::rt::pg

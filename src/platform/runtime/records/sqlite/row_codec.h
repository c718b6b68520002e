#pragma once
// A record buffer to and from SQLite's columns and parameters: strings as
// UTF-8 text without trailing blanks, numbers as integers, DECIMAL as the
// REAL of its exact value, a memo as text; key parts as they are compared
// (normalised text as BLOBs, decimals scaled).
#include <sqlite3.h>

#include <string>
#include <vector>

#include "platform/runtime/records/key_value.h"
#include "platform/runtime/records/record.h"

namespace inv::rt {

// Reads a row into the record: RECNO in column 0, then every field, or only
// those given, in that order. Returns the RECNO.
int64_t read_row(sqlite3_stmt* s, const FileDef& def, void* record, const std::vector<int>* fields = nullptr);

void bind_part(sqlite3_stmt* s, int n, const FieldDef& f, const KeyPart& part);
// Binds a key value's parts as parameters 1 to n; returns n + 1, the next parameter.
int bind_key(sqlite3_stmt* s, const FileDef& def, const KeyDef& k, const KeyValue& v);
// A key part as stored in column c (normalised text, an integer, a decimal
// scaled), into part: its string keeps its buffer from row to row.
void column_part(sqlite3_stmt* s, int c, const FieldDef& f, KeyPart& part);

// The record's fields bound as parameters.
void bind_field(sqlite3_stmt* s, int n, const FieldDef& f, const void* record);
// A string field's normalised key column; scratch holds it on its way.
void bind_normalised(sqlite3_stmt* s, int n, const FieldDef& f, const void* record, std::string& scratch);
// The record's value of a field is the one column c of a read row holds.
bool stored_as(sqlite3_stmt* s, int c, const FieldDef& f, const void* record);

}  // namespace inv::rt

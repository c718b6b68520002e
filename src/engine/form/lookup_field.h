#pragma once
// The post-field step of a lookup-validated field: the value typed must name
// a record of a related file. When it does not, the related browse table opens
// in lookup mode near the value; a picked record's value replaces the text.
#include <functional>

#include "platform/runtime/fields/fields.h"
#include "platform/runtime/records/record_file.h"

namespace inv::engine {

class RecordForm;

struct Lookup {
  rt::RecordFile* file = nullptr;
  rt::Key key;
  rt::VarRef key_field;         // the related record's field the value is found by
  std::function<void()> table;  // the related browse table
};

// True when the value exists (it stays as typed) or a record was picked.
bool validate_lookup(RecordForm& form, rt::VarRef var, const Lookup& lookup);

// Runs a browse table in lookup mode (G.ACTION 4) and gives the caller's
// request code back; true when a record was picked (it is in the table's
// file buffer). The table opens at the first record not below the key
// value left in that buffer.
bool pick_with(const std::function<void()>& table);

}  // namespace inv::engine

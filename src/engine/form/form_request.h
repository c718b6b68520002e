#pragma once
// What a caller asks of a record form, and what the form says back. A browse
// table opens its form with a request and acts on the result, instead of
// reading the request code and the buffer afterwards.
#include <cstdint>

#include "platform/runtime/records/record.h"

namespace inv::engine {

struct FormRequest {
  uint8_t action = 0;  // data::action: ADD, CHANGE or DELETE (a memory form: 0)
  // The screen row of the caller's bar, where a one-line form is edited in
  // place; 0 when the form has a place of its own.
  int anchor_row = 0;
  // An add numbers the new record by this key (its one LONG part) when it is
  // stored, inside the write; none (no file): the record keeps its own.
  rt::Key number_by = {};

  // The row a one-line form goes to: the anchor, or its own when there is none.
  int row_or(int fallback) const { return anchor_row ? anchor_row : fallback; }
};

struct FormResult {
  enum class Outcome : uint8_t {
    Cancelled,           // nothing was written
    Written,             // added, changed or deleted (a memory form: done)
    AddedThenCancelled,  // added on the way (notes or dates of a new record), then left
  };
  Outcome outcome = Outcome::Cancelled;
  int32_t pointer = 0;  // the record written or added

  bool written() const { return outcome == Outcome::Written; }
  // The file holds a record that the form added: written, or added and then left.
  bool added() const { return outcome != Outcome::Cancelled; }
};

}  // namespace inv::engine

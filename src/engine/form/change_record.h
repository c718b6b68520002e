#pragma once
// A record changed through its own form from outside its table (a record
// that Find found): read by its identifier into the file's buffer, the form
// called in change mode, and the file's state (buffer, record pointer,
// position) put back afterwards for whatever procedure had it in hand.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/form/form_request.h"
#include "platform/runtime/fields/fields.h"
#include "platform/runtime/records/record_file.h"

namespace inv::engine {

struct RecordById {
  rt::RecordFile* file;
  rt::Key key;        // a unique key on the identifier
  rt::VarRef id;      // its field in the buffer
  std::string noun;   // "item", for the message when it is gone
};

// False (with a message) when no record has the identifier.
bool read_by_id(const RecordById& record, int32_t id);

// The record of the identifier through its form, in change mode.
void change_by_id(const RecordById& record, int32_t id, const std::function<FormResult(const FormRequest&)>& form);

}  // namespace inv::engine

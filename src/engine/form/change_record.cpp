/*
 * Reads a record by identifier and runs a form on it, passing the change action both in the
 * request and in the global ACTION, which is restored afterwards.
 */
#include "engine/form/change_record.h"

#include "data/working_storage.h"
#include "engine/procedure_scope.h"
#include "platform/kit/boxes.h"

namespace inv::engine {

bool read_by_id(const RecordById& record, int32_t id) {
  record.file->clear();
  record.id.set_number(id);
  record.file->get(record.key);
  if (record.file->error() == 0) return true;
  kit::MESSAGE("That " + record.noun + " is no longer there.");
  return false;
}

void change_by_id(const RecordById& record, int32_t id, const std::function<FormResult(const FormRequest&)>& form) {
  ProcedureScope scope(record.file->label(), "", {record.file});
  // Taken before read_by_id() clears the buffer, so the earlier state is what gets kept.
  rt::RecordFile::Snapshot as_it_was(*record.file);
  if (!read_by_id(record, id)) return;
  const uint8_t saved = data::G.ACTION;
  data::G.ACTION = data::action::CHANGE;
  form(FormRequest{data::action::CHANGE, 0});
  data::G.ACTION = saved;
}

}  // namespace inv::engine

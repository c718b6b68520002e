#include "engine/form/lookup_field.h"

#include "data/working_storage.h"
#include "engine/form/record_form.h"
#include "platform/runtime/screen/display.h"

namespace inv::engine {

bool validate_lookup(RecordForm& form, rt::VarRef var, const Lookup& lookup) {
  lookup.key_field.set_text(var.text());
  lookup.file->get(lookup.key);
  if (lookup.file->error() == rt::error_code::NONE) return true;
  // The table opens at the first record not below the value left in its buffer.
  bool picked = pick_with(lookup.table);
  form.redraw_frame();
  if (!picked) {
    rt::beep();
    return false;
  }
  var.set_text(lookup.key_field.text());
  form.display();
  return true;
}

bool pick_with(const std::function<void()>& table) {
  uint8_t saved = data::G.ACTION;
  data::G.ACTION = data::action::PICK;
  table();
  bool picked = data::G.ACTION == data::action::NONE;
  data::G.ACTION = saved;
  return picked;
}

}  // namespace inv::engine

#include <string>

#include "data/records/fil.h"
#include "data/records/invcfg.h"
#include "data/working_storage.h"
#include "engine/form/record_form.h"
#include "engine/form/required_field.h"
#include "platform/kit/boxes.h"
#include "platform/runtime/values/strings.h"
#include "setup/file_set_row.h"
#include "setup/file_sets.h"

namespace inv::setup {

namespace {

// Asked before anything is removed; no to either keeps the set.
engine::Verdict check_delete() {
  if (data::FIL.FILID == data::INC.FILID) return engine::Verdict::refuse("Currently selected file cannot be deleted");
  if (!kit::CONFIRM("Delete all " + data::FIL.NAME.clip() + " files")) return engine::Verdict::cancel();
  if (!kit::CONFIRM("DELETED FILES")) return engine::Verdict::cancel();
  // The files go before the record: a set whose files could not all be
  // removed keeps its record, so that a new set (numbered after the highest)
  // never takes over what is left of them.
  if (!FIL_DEL()) return engine::Verdict::refuse("Not every file of this set could be removed: the set is kept.");
  return engine::Verdict::proceed();
}

}  // namespace

engine::FormResult FILF(const engine::FormRequest& request) {
  engine::FormConfig c;
  c.procedure = "FilF";
  c.file = &data::file::FIL;
  c.place = [](const engine::FormRequest& r) {
    return rt::Rect{r.row_or(10), file_set_row::LEFT, 1, file_set_row::WIDTH};
  };
  c.frame = rt::Frame::None;
  c.texts = {{1, 1, "►", std::nullopt}, {1, file_set_row::NAME + 25, "◄", std::nullopt}};
  c.fields = {{1, file_set_row::NAME, rt::Picture::text(25), rt::VarRef(data::FIL.NAME), nullptr,
               engine::required_text(rt::VarRef(data::FIL.NAME), "An inventory needs a name."), ""}};
  c.prime = [](engine::RecordForm& f) {
    if (f.action() == data::action::ADD && data::FIL.FILID > LAST_SET_NUMBER) {
      kit::MESSAGE("No more file sets can be added: set numbers end at " + std::to_string(LAST_SET_NUMBER) + ".");
      return false;
    }
    return true;
  };
  c.refresh = [](engine::RecordForm& f) {
    f.window().show(1, file_set_row::NUMBER, file_set_row::number_text(data::FIL.FILID), f.config().window_attr);
  };
  c.rules.check = [](engine::RecordForm&, uint8_t action) {
    return action == data::action::DELETE ? check_delete() : engine::Verdict::proceed();
  };
  return engine::RecordForm(std::move(c)).run(request);
}

}  // namespace inv::setup

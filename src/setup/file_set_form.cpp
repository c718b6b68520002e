#include <string>

#include "data/configuration.h"
#include "data/current_set.h"
#include "data/records/fil.h"
#include "data/records/invcfg.h"
#include "data/working_storage.h"
#include "engine/file_errors.h"
#include "engine/form/record_form.h"
#include "engine/form/required_field.h"
#include "platform/kit/boxes.h"
#include "platform/runtime/values/strings.h"
#include "setup/file_set_row.h"
#include "setup/file_sets.h"

namespace inv::setup {

namespace {

// The highest set number stored; 0 when there are none.
int32_t highest_set() {
  rt::RecordFile& sets = data::file::FIL;
  rt::RecordFile::Snapshot keep(sets);
  sets.set_end(data::FilRecord::KFILID);
  sets.previous();
  return engine::ended(sets) ? 0 : data::FIL.FILID;
}

// Asked before anything is removed; no to either keeps the set. The set is
// held alone from then on (deletion), until its record is gone too.
engine::Verdict ask_delete(std::unique_ptr<rt::UseLock>& deletion) {
  if (data::FIL.FILID == data::current_set())
    return engine::Verdict::refuse("Currently selected file cannot be deleted");
  if (!kit::CONFIRM("Delete all " + data::FIL.NAME.clip() + " files")) return engine::Verdict::cancel();
  if (!kit::CONFIRM("DELETED FILES")) return engine::Verdict::cancel();
  // No other copy of the program may work in it while its files go.
  if (!deletion) deletion = data::hold_set_alone(data::FIL.FILID);
  if (!deletion) return engine::Verdict::refuse("This inventory is open in another copy of inv.");
  // The files go before the record: a set whose files could not all be
  // removed keeps its record, so that a new set (numbered after the highest)
  // never takes over what is left of them.
  if (!FIL_DEL()) return engine::Verdict::refuse("Not every file of this set could be removed: the set is kept.");
  return engine::Verdict::proceed();
}

// The next start opens a set that is still there: the configuration names
// this copy's set in place of one deleted (in the deletion's transaction).
int keep_next_start_listed(int32_t deleted) {
  rt::RecordFile& config = data::file::invcfg;
  rt::RecordFile::Snapshot keep(config);
  data::get_configuration();
  if (engine::ended(config) || data::INC.FILID != deleted) return 0;
  data::INC.FILID = static_cast<int16_t>(data::current_set());
  config.put();
  return config.error();
}

}  // namespace

engine::FormResult FILF(const engine::FormRequest& request) {
  std::unique_ptr<rt::UseLock> deletion;
  engine::FormConfig c;
  c.procedure = "FilF";
  c.file = &data::file::FIL;
  c.other_files = {&data::file::invcfg};
  c.place = [](const engine::FormRequest& r) {
    return rt::Rect{r.row_or(10), file_set_row::LEFT, 1, file_set_row::WIDTH};
  };
  c.frame = rt::Frame::None;
  c.texts = {{1, 1, "►", std::nullopt}, {1, file_set_row::NAME + 25, "◄", std::nullopt}};
  c.fields = {{1, file_set_row::NAME, rt::Picture::text(25), rt::VarRef(data::FIL.NAME), nullptr,
               engine::required_text(rt::VarRef(data::FIL.NAME), "An inventory needs a name."), ""}};
  const std::string no_more =
      "No more file sets can be added: set numbers end at " + std::to_string(LAST_SET_NUMBER) + ".";
  c.prime = [no_more](engine::RecordForm& f) {
    if (f.action() == data::action::ADD && highest_set() >= LAST_SET_NUMBER) {
      kit::MESSAGE(no_more);
      return false;
    }
    return true;
  };
  // Again under the write lock: another copy may have added the last one meanwhile.
  c.rules.check = [no_more](engine::RecordForm&, uint8_t action) {
    if (action == data::action::ADD && highest_set() >= LAST_SET_NUMBER) return engine::Verdict::refuse(no_more);
    return engine::Verdict::proceed();
  };
  // A new set has its number once it is stored.
  c.refresh = [](engine::RecordForm& f) {
    std::string number = data::FIL.FILID != 0 ? file_set_row::number_text(data::FIL.FILID) : "    ";
    f.window().show(1, file_set_row::NUMBER, number, f.config().window_attr);
  };
  c.rules.ask = [&deletion](engine::RecordForm&, uint8_t action) {
    return action == data::action::DELETE ? ask_delete(deletion) : engine::Verdict::proceed();
  };
  c.rules.apply = [](engine::RecordForm&, uint8_t action) {
    return action == data::action::DELETE ? keep_next_start_listed(data::FIL.FILID) : 0;
  };
  engine::FormResult result = engine::RecordForm(std::move(c)).run(request);
  // Nothing is left of a deleted set, its lock file neither.
  if (deletion && result.written()) deletion->forget();
  return result;
}

}  // namespace inv::setup

/*
 * Runs the one-line form that adds, changes or deletes a name, and carries a changed name into the
 * items that use it. What is typed goes into the `remembered` field and is copied to the record
 * when the field is taken. For a change, prime saves the old name first, and apply compares it
 * with the new one to decide whether items must be rewritten. The check rule refuses a deletion
 * while name_in_use finds an item.
 */
#include "data/records/inven.h"
#include "data/working_storage.h"
#include "engine/browse/browse_table.h"
#include "engine/file_errors.h"
#include "engine/form/record_form.h"
#include "engine/rewrite_walk.h"
#include "inventory/name_list.h"
#include "platform/runtime/values/strings.h"

namespace inv::inventory {

namespace {

// The width is the 25 characters of the name plus one arrow on each side, at columns 1 and 27.
constexpr int FORM_COL = 51, FORM_WIDTH = 27;

// Positions the item file before the first item of the name.
void seek_items(const NameList& list, const std::string& name) {
  // The remaining key parts are at their lowest, so the position falls before the first item of
  // the name whatever those parts hold.
  data::file::INVEN.clear(rt::ClearMode::Lowest);
  *list.item_name = name;
  data::file::INVEN.set(list.item_key);
}

}  // namespace

bool name_in_use(const NameList& list, const std::string& name) {
  rt::RecordFile::Snapshot keep(data::file::INVEN);
  rt::RecordFile& items = data::file::INVEN;
  seek_items(list, name);
  items.next();
  // The item read may belong to a later name when none has this one: a search for "Den" can arrive
  // at "Garage". Hence the comparison.
  return !engine::ended(items) && rt::equal_nocase(list.item_name->clip(), name);
}

int rename_items(const NameList& list, const std::string& old_name, const std::string& new_name) {
  kit::WorkProgress progress("Changed");
  rt::RecordFile& items = data::file::INVEN;
  return engine::rewrite_with_first_part(items, list.item_key, old_name, [&] { *list.item_name = new_name; },
                                         &progress);
}

engine::FormResult run_name_form(const NameList& list, const engine::FormRequest& request) {
  // The prime and apply functions hold it by reference, so it must outlive the run of the form
  // below.
  std::string old_name;  // of a location being changed, until it is written
  engine::FormConfig c;
  c.procedure = list.form_procedure;
  c.file = list.file;
  c.other_files = {&data::file::INVEN};
  c.place = [](const engine::FormRequest& r) { return rt::Rect{r.row_or(10), FORM_COL, 1, FORM_WIDTH}; };
  c.frame = rt::Frame::None;
  c.texts = {{1, 1, "►", std::nullopt}, {1, FORM_WIDTH, "◄", std::nullopt}};
  c.fields = {{1, 2, rt::Picture::text(25), rt::VarRef(*list.remembered), nullptr,
               [&list](engine::RecordForm&, bool) {
                 *list.name = list.remembered->view();
                 return true;
               },
               ""}};
  c.prime = [&list, &old_name](engine::RecordForm& f) {
    if (f.action() == data::action::CHANGE) {
      old_name = list.name->clip();
      *list.remembered = list.name->view();
    } else if (f.action() == data::action::ADD) {
      list.remembered->clear();
    }
    return true;
  };
  // Deleting shows the record's own name, whatever name was entered last.
  c.refresh = [&list](engine::RecordForm& f) {
    if (f.action() == data::action::DELETE) f.window().show(1, 2, list.name->str(), f.config().field_attr);
  };
  c.rules.check = [&list](engine::RecordForm&, uint8_t action) {
    if (action == data::action::DELETE && name_in_use(list, list.name->clip()))
      return engine::Verdict::refuse("Deletion not Allowed - Items Assigned");
    return engine::Verdict::proceed();
  };
  c.rules.apply = [&list, &old_name](engine::RecordForm&, uint8_t action) {
    std::string new_name = list.name->clip();
    // The comparison is exact, so changing just the letter case, "den" to "Den", also rewrites the
    // items.
    if (action != data::action::CHANGE || new_name == old_name) return 0;
    return rename_items(list, old_name, new_name);
  };
  return engine::RecordForm(std::move(c)).run(request);
}

}  // namespace inv::inventory

#pragma once
// The table and the one-line form shared by locations and types: the two
// differ only in their file, fields and texts.
#include <functional>
#include <string>

#include "engine/form/form_request.h"

#include "platform/runtime/records/record.h"
#include "platform/runtime/records/record_file.h"

namespace inv::inventory {

struct NameList {
  std::string table_procedure;  // "RmTu"
  std::string form_procedure;   // "RmF"
  std::string title;            // shown on row 3
  int title_col = 60;
  std::string print_label;       // "Print location list"
  std::function<void()> report;  // Alt+P: the list report
  rt::RecordFile* file = nullptr;
  rt::Key key;                    // unique, by name
  rt::Str<25>* name = nullptr;    // ROO.ROOM
  rt::Str<25>* remembered = nullptr;  // XME.LASTROOM: edited by the form
  rt::Key item_key;               // INV.BY_LOCATION
  rt::Str<25>* item_name = nullptr;   // INV.ROOM
  std::function<engine::FormResult(const engine::FormRequest&)> form;
};

void run_name_table(const NameList& list);
engine::FormResult run_name_form(const NameList& list, const engine::FormRequest& request);

// Whether an item uses the name (letter case ignored). Like the rename, it
// leaves the item file as a caller (an item form under a lookup) had it.
bool name_in_use(const NameList& list, const std::string& name);
// Gives every item of the old name the new one, with its progress shown;
// 0, a file error code, or kit::STOPPED when Esc stopped it.
int rename_items(const NameList& list, const std::string& old_name, const std::string& new_name);

}  // namespace inv::inventory

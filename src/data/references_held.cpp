#include "data/references_held.h"

#include <optional>
#include <vector>

#include "data/file_table.h"
#include "data/invariants.h"
#include "data/record_catalog.h"
#include "platform/runtime/values/strings.h"

namespace inv::data {

namespace {

rt::RecordFile* program_file(std::string_view label) {
  for (const FileTableEntry& e : file_table())
    if (e.label == label) return e.file;
  return nullptr;
}

// The key of a file that finds a record by that one field.
std::optional<rt::Key> key_by(const rt::FileDef& def, int field) {
  for (int k = 0; k < static_cast<int>(def.keys.size()); ++k) {
    const rt::KeyDef& kd = def.keys[static_cast<std::size_t>(k)];
    if (kd.parts.size() == 1 && kd.parts.front() == field) return rt::Key{&def, k};
  }
  return std::nullopt;
}

// Whether the file holds a record whose field has the value text.
bool there(rt::RecordFile& file, const rt::Key& key, int field, const std::string& text) {
  const bool opened = !file.is_open();
  if (opened) file.open();
  bool found = true;  // what cannot be read is not called gone
  {
    rt::RecordFile::Snapshot keep(file);
    file.clear();
    rt::set_field_text(file.def().fields[static_cast<std::size_t>(field)], file.buffer(), text);
    file.get(key);
    if (file.error() == rt::error_code::NOT_FOUND) found = false;
  }
  if (opened) file.close();
  return found;
}

}  // namespace

std::string missing_reference(rt::RecordFile& file, const rt::RecordCopy* as_read) {
  const rt::FileDef& def = file.def();
  const void* record = file.buffer();
  std::optional<rt::RecordCopy> now;
  for (const auto* refs : {&set_references(), &shared_references()}) {
    for (const Reference& r : *refs) {
      if (r.from != def.label) continue;
      if (!r.when.empty() && value_text(def, record, r.when) != r.when_value) continue;
      const int field = def.field_index(r.field);
      if (as_read) {
        if (!now) now.emplace(def, record);
        if (now->same(field, *as_read)) continue;
      }
      const std::string value = value_text(def, record, r.field);
      if (value.empty() || value == "0") continue;
      rt::RecordFile* to = program_file(r.to);
      if (!to) continue;
      const int to_field = to->def().field_index(r.to_field);
      std::optional<rt::Key> key = key_by(to->def(), to_field);
      if (!key || there(*to, *key, to_field, value)) continue;
      // Named as the user knows it: by its name, or the copy of its name the
      // record keeps; by its number where there is neither.
      const bool by_name = def.fields[static_cast<std::size_t>(field)].type == rt::FieldType::String;
      const std::string shown = !r.copy.empty() ? "\"" + value_text(def, record, r.copy) + "\""
                                : by_name        ? "\"" + value + "\""
                                                 : value;
      return "The " + catalog_file(r.to).noun + " " + shown +
             " is no longer there: another copy of inv deleted or renamed it. Choose another.";
    }
  }
  return {};
}

}  // namespace inv::data

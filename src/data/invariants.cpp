#include "data/invariants.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "data/checked_file.h"
#include "data/content_checks.h"
#include "data/databases.h"
#include "data/records/attach.h"
#include "platform/runtime/records/key_codec.h"
#include "platform/runtime/values/strings.h"

namespace inv::data {

namespace {

using rt::FieldDef;
using rt::FieldType;
using rt::FileDef;
using Report = std::function<void(Violation)>;
using Files = std::map<std::string, std::unique_ptr<CheckedFile>>;

// A name the layout lacks is a mistake in the reference table, not in the data, so it throws
// instead of becoming a violation.
const FieldDef& field_of(const FileDef& def, std::string_view name) {
  int i = def.field_index(name);
  if (i < 0) throw std::logic_error(def.label + " has no field " + std::string(name));
  return def.fields[static_cast<std::size_t>(i)];
}

// What counts as no value: text that is empty after trailing blanks are cut, or a number equal to
// 0.
bool is_none(const FieldDef& f, const void* record) {
  if (f.type == FieldType::String || f.type == FieldType::Memo) return rt::clip(rt::field_text(f, record)).empty();
  return rt::field_number(f, record) == 0;
}

// The value as a message quotes it: letter case is kept, unlike in key_text, so the reader sees
// what the record holds.
std::string shown(const FieldDef& f, const void* record) {
  std::string t = rt::field_text(f, record);
  return f.type == FieldType::String ? "\"" + rt::clip(t) + "\"" : t;
}

Violation violation(const CatalogFile& file, int32_t pointer, const void* record, std::string problem) {
  return {"", file.label(), pointer, record_name(file, record), std::move(problem)};
}

// The identifier field of a file: its id_field when a unique key holds it
// alone; whether that key keeps 0 (the set numbered 0).
const rt::KeyDef* identifier_key(const CatalogFile& file) {
  // A file without an identifier field has an empty id_field. The index is then negative, and the
  // null result makes check_identifiers skip the file. A key that combines the identifier with
  // other fields does not count either.
  int id = file.layout->field_index(file.id_field);
  if (id < 0) return nullptr;
  for (const rt::KeyDef& k : file.layout->keys)
    if (k.unique && k.parts.size() == 1 && k.parts[0] == id) return &k;
  return nullptr;
}

void check_identifiers(CheckedFile& file, const Report& report) {
  const rt::KeyDef* key = identifier_key(file.file());
  if (!key || key->keep_blank) return;
  const FieldDef& f = file.file().layout->fields[static_cast<std::size_t>(key->parts[0])];
  file.each([&](int32_t pointer, const void* r) {
    if (rt::field_number(f, r) < 1)
      report(violation(file.file(), pointer, r, f.name + " is " + rt::field_text(f, r) + ": identifiers are 1 or more"));
  });
}

// Walked in the key's order, equal values lie side by side.
void check_unique_keys(CheckedFile& file, const Report& report) {
  const FileDef& def = *file.file().layout;
  for (std::size_t k = 0; k < def.keys.size(); ++k) {
    if (!def.keys[k].unique) continue;
    std::string last, value;
    int32_t first = 0;
    file.in_key_order(static_cast<int>(k), [&](int32_t pointer, const void* r) {
      rt::sortable_into(value, rt::buffer_key(def, def.keys[k], r));
      if (first != 0 && value == last) {
        report(violation(file.file(), pointer, r,
                         "key " + def.keys[k].name + " holds the value of record " + std::to_string(first) + " as well"));
        return;
      }
      last = value;
      first = pointer;
    });
  }
}

// The key each list of a file shows its records by: a record whose parts of
// it are all blank is in no list, so nobody can see, change or delete it.
struct Listed {
  std::string_view file, key;
};
// (A location or type named blank is still one: its items name it, and
// the lists show the items.)
const Listed LISTS[] = {{"INS", "KTYPE"}, {"COMPANY", "KCOMPANY"}, {"FIL", "KNAME"}, {"PRNCFG", "KPRINTER"}};

void check_listed(CheckedFile& file, const Report& report) {
  const FileDef& def = *file.file().layout;
  for (const Listed& l : LISTS) {
    if (l.file != def.label) continue;
    for (const rt::KeyDef& k : def.keys) {
      if (k.name != l.key) continue;
      std::string parts;
      for (int part : k.parts) parts += (parts.empty() ? "" : " and ") + def.fields[static_cast<std::size_t>(part)].name;
      // The set numbered 0 is the program's own, in no list on purpose.
      const rt::KeyDef* id = identifier_key(file.file());
      const FieldDef* kept_zero = id && id->keep_blank ? &def.fields[static_cast<std::size_t>(id->parts[0])] : nullptr;
      file.each([&](int32_t pointer, const void* r) {
        if (kept_zero && rt::field_number(*kept_zero, r) == 0) return;
        bool blank = std::all_of(k.parts.begin(), k.parts.end(),
                                 [&](int part) { return is_none(def.fields[static_cast<std::size_t>(part)], r); });
        if (blank) report(violation(file.file(), pointer, r, "no list shows it: its " + parts + (k.parts.size() > 1 ? " are" : " is") + " blank"));
      });
    }
  }
}

void check_reference(const Reference& ref, Files& files, const Report& report) {
  auto from = files.find(std::string(ref.from));
  auto to = files.find(std::string(ref.to));
  if (from == files.end() || to == files.end() || !from->second->present()) return;
  CheckedFile& source = *from->second;
  CheckedFile& target_file = *to->second;
  const FileDef& from_def = *source.file().layout;
  const FileDef& to_def = *target_file.file().layout;
  const FieldDef& field = field_of(from_def, ref.field);
  const FieldDef& target = field_of(to_def, ref.to_field);
  const FieldDef* when = ref.when.empty() ? nullptr : &field_of(from_def, ref.when);
  const FieldDef* copy = ref.copy.empty() ? nullptr : &field_of(from_def, ref.copy);
  const FieldDef* copy_of = ref.copy_of.empty() ? nullptr : &field_of(to_def, ref.copy_of);
  const std::string& what = target_file.file().noun;

  source.each([&](int32_t pointer, const void* rec) {
    if (when && !rt::equal_nocase(rt::field_text(*when, rec), ref.when_value)) return;
    int32_t found_at = 0;
    if (is_none(field, rec)) {
      // A blank name is a name where a record has it: a location renamed to
      // nothing takes its items with it.
      bool blank_named = field.type == rt::FieldType::String && target_file.find(target, field, rec, &found_at);
      if (ref.need == Need::Always && !blank_named)
        report(violation(source.file(), pointer, rec, "has no " + what + " (" + field.name + ")"));
      return;
    }
    const void* found = target_file.find(target, field, rec, &found_at);
    if (!found) {
      report(violation(source.file(), pointer, rec,
                       what + " " + shown(field, rec) + " (" + field.name + ") is not in " + to_def.label));
      return;
    }
    if (copy && copy_of && !rt::equal_nocase(rt::field_text(*copy, rec), rt::field_text(*copy_of, found)))
      report(violation(source.file(), pointer, rec,
                       copy->name + " " + shown(*copy, rec) + " does not match " + to_def.label + " " +
                           std::to_string(found_at) + " " + copy_of->name + " " + shown(*copy_of, found)));
  });
}

// The files whose records belong to an owner that a field names by its file
// label: one reference for each kind of owner, and nothing else.
struct OwnedBy {
  std::string_view file, kind;
};
const OwnedBy OWNED[] = {{"NOTES", "FILE"}, {"ATTACH", "OWNER"}};

void check_owner_kinds(Files& files, const std::vector<Reference>& references, const Report& report) {
  for (const OwnedBy& o : OWNED) {
    auto owned = files.find(std::string(o.file));
    if (owned == files.end()) continue;
    const FieldDef& kind = field_of(*owned->second->file().layout, o.kind);
    owned->second->each([&](int32_t pointer, const void* r) {
      bool known = false;
      for (const Reference& ref : references)
        known = known || (ref.from == o.file && rt::equal_nocase(rt::field_text(kind, r), ref.when_value));
      if (!known)
        report(violation(owned->second->file(), pointer, r,
                         "names no kind of owner: " + kind.name + " " + shown(kind, r)));
    });
  }
}

// The configuration is one record; the program reads record 1, else the
// newest, and mends a file that holds more when it starts.
void check_one_configuration(Files& files, const Report& report) {
  auto cfg = files.find("invcfg");
  if (cfg == files.end()) return;
  std::vector<int32_t> pointers;
  cfg->second->each([&](int32_t pointer, const void*) { pointers.push_back(pointer); });
  if (pointers.size() < 2) return;
  const int32_t read = pointers.front() == 1 ? 1 : pointers.back();
  cfg->second->each([&](int32_t pointer, const void* r) {
    if (pointer != read)
      report(violation(cfg->second->file(), pointer, r,
                       "is a configuration record beside record " + std::to_string(read) +
                           ", which the program reads (its next start removes this one)"));
  });
}

void check_files(Files& files, const std::vector<Reference>& references, const Checks& checks, const Report& report) {
  check_one_configuration(files, report);
  for (const auto& [label, file] : files) {
    check_identifiers(*file, report);
    check_unique_keys(*file, report);
    if (checks.unlisted) check_listed(*file, report);
  }
  for (const Reference& ref : references) check_reference(ref, files, report);
  check_owner_kinds(files, references, report);
  // A file that could not be read, or failed while it was.
  for (const auto& [label, file] : files)
    if (file->error() != 0) report({"", label, 0, "", "cannot be read: " + file->error_text()});
}

// The files of a place in root, each read from its database as needed, the
// database held in one read meanwhile.
void check_place(const std::filesystem::path& root, Place place, int32_t set, const std::string& where,
                 const std::vector<Reference>& references, const Checks& checks, const Report& report) {
  std::filesystem::path database;
  for (const CatalogFile& f : record_catalog())
    if (f.place == place) database = database_file(f, root, set);
  ReadTogether together(database);
  Files files;
  for (const CatalogFile& f : record_catalog())
    if (f.place == place) files.emplace(f.label(), checked_on_disk(f, database_file(f, root, set)));
  auto in_place = [&](Violation v) {
    v.where = where;
    report(std::move(v));
  };
  check_files(files, references, checks, in_place);
  if (auto attachments = files.find(AttachRecord::layout.label); attachments != files.end())
    check_contents(*attachments->second, database, in_place);
}

}  // namespace

const std::vector<Reference>& set_references() {
  static const std::vector<Reference> refs = {
      {"INVEN", "ROOM", "ROOM", "ROOM"},
      {"INVEN", "TYPE", "TYPES", "TYPE"},
      {"INVEN", "INS_SYSID", "INS", "SYSID", Need::WhenSet, "INSUR", "TYPE"},
      // Deleting a business sets these to 0 (its name copies stay as text).
      {"INVEN", "SOUID", "COMPANY", "COMID", Need::WhenSet, "SELLOR", "COMPANY"},
      {"INVEN", "MAKID", "COMPANY", "COMID", Need::WhenSet, "MAKER", "COMPANY"},
      {"INS", "COMID", "COMPANY", "COMID", Need::WhenSet, "COMPANY", "COMPANY"},
      {"CLAIMS", "INSID", "INS", "SYSID", Need::WhenSet},
      {"ITEMLIST", "CLAID", "CLAIMS", "CLAID"},
      // ITE.DESCRIPA is a sort key copied when the line is made; no form
      // rewrites it when the item's description changes.
      {"ITEMLIST", "INVID", "INVEN", "INVID"},
      {"DATES", "INVID", "INVEN", "INVID"},
      {"NOTES", "SYSID", "INVEN", "INVID", Need::Always, {}, {}, "FILE", "INVEN"},
      {"NOTES", "SYSID", "INVEN", "INVID", Need::Always, {}, {}, "FILE", "DATES"},
      {"NOTES", "SYSID", "INS", "SYSID", Need::Always, {}, {}, "FILE", "INS"},
      {"NOTES", "SYSID", "CLAIMS", "CLAID", Need::Always, {}, {}, "FILE", "CLAIMS"},
      {"NOTES", "SYSID", "ITEMLIST", "ITEID", Need::Always, {}, {}, "FILE", "ITEMLIST"},
      {"NOTES", "SYSID", "COMPANY", "COMID", Need::Always, {}, {}, "FILE", "COMPANY"},
      {"ATTACH", "OWNERID", "INVEN", "INVID", Need::Always, {}, {}, "OWNER", "INVEN"},
      {"ATTACH", "OWNERID", "INS", "SYSID", Need::Always, {}, {}, "OWNER", "INS"},
      {"ATTACH", "OWNERID", "COMPANY", "COMID", Need::Always, {}, {}, "OWNER", "COMPANY"},
      {"ATTACH", "OWNERID", "CLAIMS", "CLAID", Need::Always, {}, {}, "OWNER", "CLAIMS"},
      {"ATTACH", "OWNERID", "ITEMLIST", "ITEID", Need::Always, {}, {}, "OWNER", "ITEMLIST"},
  };
  return refs;
}

const std::vector<Reference>& shared_references() {
  static const std::vector<Reference> refs = {
      {"invcfg", "FILID", "FIL", "FILID", Need::WhenSet},
      // Deleting the selected printer sets it to 0.
      {"invcfg", "PRNID", "PRNCFG", "PRNID", Need::WhenSet},
  };
  return refs;
}

// Empty parts are left out together with their punctuation: an unreadable INS of set 1 reads "set
// 1: INS: cannot be read: ...".
std::string violation_line(const Violation& v) {
  std::string out = v.where.empty() ? v.file : v.where + ": " + v.file;
  if (v.pointer != 0) out += " record " + std::to_string(v.pointer);
  if (!v.record.empty()) out += " (" + v.record + ")";
  return out + (out.empty() ? "" : ": ") + v.problem;
}

std::vector<Violation> violations(const std::map<std::string, StoredFile>& files,
                                  const std::vector<Reference>& references) {
  Files checked;
  for (const auto& [label, file] : files) checked.emplace(label, checked_in_memory(file));
  std::vector<Violation> out;
  check_files(checked, references, Checks{}, [&](Violation v) { out.push_back(std::move(v)); });
  return out;
}

void each_violation(const std::filesystem::path& root, const std::function<void(const Violation&)>& report,
                    const Checks& checks) {
  for (int32_t set : sets_on_disk(root))
    check_place(root, Place::Set, set, "set " + std::to_string(set), set_references(), checks, report);
  check_place(root, Place::Shared, 0, "shared files", shared_references(), checks, report);
}

std::vector<Violation> all_violations(const std::filesystem::path& root, const Checks& checks) {
  std::vector<Violation> out;
  each_violation(root, [&](const Violation& v) { out.push_back(v); }, checks);
  return out;
}

}  // namespace inv::data

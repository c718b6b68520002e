/*
 * Checks the records of an inventory against tables of rules and returns each breach as a value,
 * changing no record. The path through violations is fixed: unreadable files first, then bad
 * identifiers and repeated keys file by file, then broken references row by row, then notes with
 * an unknown kind of owner. The entry points for a set and for the shared files read the records,
 * run that path and fill in where each breach was found, which the checks themselves do not know.
 * One run shares a lookup of target records among its references.
 */
#include "data/invariants.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>
#include <utility>

#include "data/databases.h"
#include "platform/runtime/records/key_codec.h"
#include "platform/runtime/values/strings.h"

namespace inv::data {

namespace {

using rt::FieldDef;
using rt::FieldType;
using rt::FileDef;

// A name the layout lacks is a mistake in the reference table, not in the data, so it throws
// instead of becoming a violation.
const FieldDef& field_of(const FileDef& def, std::string_view name) {
  int i = def.field_index(name);
  if (i < 0) throw std::logic_error(def.label + " has no field " + std::string(name));
  return def.fields[static_cast<std::size_t>(i)];
}

// A value as the keys compare it: strings upper-cased without trailing
// blanks, numbers as their text.
std::string key_text(const FieldDef& f, const void* record) {
  std::string t = rt::field_text(f, record);
  // "Attic  " and "ATTIC" both give "ATTIC", so they count as one value. A memo is left as it is,
  // like a number.
  return f.type == FieldType::String ? rt::upper(rt::clip(t)) : t;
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

// The place stays empty here; set_violations and shared_violations write it into the finished
// list.
Violation violation(const StoredFile& file, const StoredRecord& r, std::string problem) {
  return {"", file.file->label(), r.pointer, record_name(*file.file, r.data()), std::move(problem)};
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

void check_identifiers(const StoredFile& file, std::vector<Violation>& out) {
  const rt::KeyDef* key = identifier_key(*file.file);
  // A key that keeps blank values accepts 0 as a real identifier, so the rule of 1 or more cannot
  // be applied to that file.
  if (!key || key->keep_blank) return;
  const FieldDef& f = file.file->layout->fields[static_cast<std::size_t>(key->parts[0])];
  for (const StoredRecord& r : file.records)
    if (rt::field_number(f, r.data()) < 1)
      out.push_back(violation(file, r, f.name + " is " + rt::field_text(f, r.data()) + ": identifiers are 1 or more"));
}

void check_unique_keys(const StoredFile& file, std::vector<Violation>& out) {
  const FileDef& def = *file.file->layout;
  for (const rt::KeyDef& k : def.keys) {
    if (!k.unique) continue;
    // Made anew for each key, because equal values under two different keys are no conflict.
    std::unordered_map<std::string, int32_t> first;
    std::string value;
    for (const StoredRecord& r : file.records) {
      bool all_none = std::all_of(k.parts.begin(), k.parts.end(), [&](int part) {
        return is_none(def.fields[static_cast<std::size_t>(part)], r.data());
      });
      // A record takes no part in a key whose parts are all blank or 0, so many such records may
      // exist side by side. One filled part is enough to bring it in, and keep_blank brings in the
      // wholly blank ones too.
      if (all_none && !k.keep_blank) continue;
      rt::sortable_into(value, rt::buffer_key(def, k, r.data()));
      // The map keeps the first holder of a value. If records 4, 7 and 9 share one, 7 and 9 are
      // each reported against 4, and 4 itself is not reported.
      auto [at, added] = first.emplace(value, r.pointer);
      if (!added)
        out.push_back(violation(file, r,
                                "key " + k.name + " holds the value of record " + std::to_string(at->second) +
                                    " as well"));
    }
  }
}

// The records of a file by the key text of one of its fields (the first
// record of each value), made once for all the references to that field.
using Targets = std::unordered_map<std::string, const StoredRecord*>;
using TargetCache = std::map<std::pair<std::string_view, std::string_view>, Targets>;

// Tests one row of the reference table against the records of both files. A record gives at most
// one violation per row: a missing value, an unknown target or a copy that differs, tried in that
// order.
void check_reference(const Reference& ref, const std::map<std::string, StoredFile>& files, TargetCache& cache,
                     std::vector<Violation>& out) {
  auto from = files.find(std::string(ref.from));
  auto to = files.find(std::string(ref.to));
  // A row whose files are not both in the map is passed over, so a caller may check a part of the
  // files. Only the referring file must also be present; the target's records are used as they
  // stand.
  if (from == files.end() || to == files.end() || !from->second.present) return;
  const FileDef& from_def = *from->second.file->layout;
  const FileDef& to_def = *to->second.file->layout;
  const FieldDef& field = field_of(from_def, ref.field);
  const FieldDef& target = field_of(to_def, ref.to_field);
  const FieldDef* when = ref.when.empty() ? nullptr : &field_of(from_def, ref.when);
  const FieldDef* copy = ref.copy.empty() ? nullptr : &field_of(from_def, ref.copy);
  const FieldDef* copy_of = ref.copy_of.empty() ? nullptr : &field_of(to_def, ref.copy_of);

  // The cache holds views into the reference rows and pointers into the records of the file map,
  // so both must outlive it and stay unchanged. It is a local of violations, which takes both as
  // constants.
  auto [cached, added] = cache.try_emplace({ref.to, ref.to_field});
  Targets& targets = cached->second;
  // Only the first row that names this target field fills the lookup. For example, the three INVEN
  // and INS rows that point to COMPANY by COMID share one.
  if (added)
    for (const StoredRecord& r : to->second.records) targets.emplace(key_text(target, r.data()), &r);

  const std::string& what = to->second.file->noun;
  for (const StoredRecord& r : from->second.records) {
    const void* rec = r.data();
    // Rows with a condition skip the records meant for another row: a note whose FILE is CLAIMS is
    // not looked up in INVEN.
    if (when && !rt::equal_nocase(rt::field_text(*when, rec), ref.when_value)) continue;
    // No value is a breach only under Need::Always. Under Need::WhenSet an item with SOUID 0
    // simply has no seller, and its kept name is not compared.
    if (is_none(field, rec)) {
      // A blank name is a name where a record has it: a location renamed to
      // nothing takes its items with it.
      bool blank_named = field.type == rt::FieldType::String && targets.count(key_text(field, rec));
      if (ref.need == Need::Always && !blank_named)
        out.push_back(violation(from->second, r, "has no " + what + " (" + field.name + ")"));
      continue;
    }
    // Both sides go through key_text, so an item in "attic" finds the location "ATTIC".
    auto found = targets.find(key_text(field, rec));
    if (found == targets.end()) {
      out.push_back(violation(from->second, r,
                              what + " " + shown(field, rec) + " (" + field.name + ") is not in " + to_def.label));
      continue;
    }
    // Compares without regard to letter case, and only when the row names both the copy and its
    // source.
    if (copy && copy_of && !rt::equal_nocase(rt::field_text(*copy, rec), rt::field_text(*copy_of, found->second->data())))
      out.push_back(violation(from->second, r,
                              copy->name + " " + shown(*copy, rec) + " does not match " + to_def.label + " " +
                                  std::to_string(found->second->pointer) + " " + copy_of->name + " " +
                                  shown(*copy_of, found->second->data())));
  }
}

// A note's owner: one reference for each kind of owner, and nothing else.
void check_note_owner_kinds(const std::map<std::string, StoredFile>& files, const std::vector<Reference>& references,
                            std::vector<Violation>& out) {
  auto notes = files.find("NOTES");
  if (notes == files.end()) return;
  const FieldDef& kind = field_of(*notes->second.file->layout, "FILE");
  // Needed because the conditional rows would all skip a note with an unknown FILE, and it would
  // pass unnoticed.
  for (const StoredRecord& r : notes->second.records) {
    bool known = false;
    for (const Reference& ref : references)
      known = known || (ref.from == "NOTES" && rt::equal_nocase(rt::field_text(kind, r.data()), ref.when_value));
    if (!known) out.push_back(violation(notes->second, r, "names no kind of owner: FILE " + shown(kind, r.data())));
  }
}

// A file that failed to read is listed with pointer 0 and no record name, since no single record
// is at fault.
std::vector<Violation> read_failures(const std::map<std::string, StoredFile>& files) {
  std::vector<Violation> out;
  for (const auto& [label, file] : files)
    if (file.error != 0) out.push_back({"", label, 0, "", "cannot be read: " + file.error_text});
  return out;
}

}  // namespace

// The row order sets the order of the messages. Notes of kind INVEN and of kind DATES both carry
// an item's number, so both rows lead to INVEN.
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
  std::vector<Violation> out = read_failures(files);
  for (const auto& [label, file] : files) {
    check_identifiers(file, out);
    check_unique_keys(file, out);
  }
  TargetCache targets;
  // One cache serves the whole loop and ends with this call, so it never outlives the records it
  // points to.
  for (const Reference& ref : references) check_reference(ref, files, targets, out);
  check_note_owner_kinds(files, references, out);
  return out;
}

std::vector<Violation> set_violations(const std::filesystem::path& root, int32_t set) {
  std::vector<Violation> out = violations(read_set(root, set), set_references());
  for (Violation& v : out) v.where = "set " + std::to_string(set);
  return out;
}

std::vector<Violation> shared_violations(const std::filesystem::path& root) {
  std::vector<Violation> out = violations(read_shared(root), shared_references());
  for (Violation& v : out) v.where = "shared files";
  return out;
}

// Sets come in the order sets_on_disk gives, and the shared files are checked even when there is
// no set at all.
std::vector<Violation> all_violations(const std::filesystem::path& root) {
  std::vector<Violation> out;
  for (int32_t set : sets_on_disk(root)) {
    std::vector<Violation> v = set_violations(root, set);
    out.insert(out.end(), v.begin(), v.end());
  }
  std::vector<Violation> v = shared_violations(root);
  out.insert(out.end(), v.begin(), v.end());
  return out;
}

}  // namespace inv::data

#include "checks/data_model_references.h"

#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <tuple>

#include "data/fil_stp.h"
#include "data/file_table.h"
#include "data/records/fil.h"
#include "data/records/invcfg.h"
#include "data/working_storage.h"
#include "platform/runtime/records/key_codec.h"
#include "platform/runtime/values/cp437.h"

namespace inv::test {

namespace fs = std::filesystem;

const std::vector<Reference>& data_model_references() {
  static const std::vector<Reference> table = {
      {"INVEN", "TYPE", "TYPES", "TYPE"},
      {"INVEN", "ROOM", "ROOM", "ROOM"},
      {"INVEN", "SOUID", "COMPANY", "COMID", "", "", "SELLOR", "COMPANY"},
      {"INVEN", "MAKID", "COMPANY", "COMID", "", "", "MAKER", "COMPANY"},
      {"INVEN", "INS_SYSID", "INS", "SYSID", "", "", "INSUR", "TYPE"},
      {"INS", "COMID", "COMPANY", "COMID", "", "", "COMPANY", "COMPANY"},
      {"CLAIMS", "INSID", "INS", "SYSID"},
      {"ITEMLIST", "CLAID", "CLAIMS", "CLAID"},
      {"ITEMLIST", "INVID", "INVEN", "INVID"},
      {"DATES", "INVID", "INVEN", "INVID"},
      {"NOTES", "SYSID", "INVEN", "INVID", "FILE", "INVEN"},
      {"NOTES", "SYSID", "INVEN", "INVID", "FILE", "DATES"},
      {"NOTES", "SYSID", "INS", "SYSID", "FILE", "INS"},
      {"NOTES", "SYSID", "CLAIMS", "CLAID", "FILE", "CLAIMS"},
      {"NOTES", "SYSID", "ITEMLIST", "ITEID", "FILE", "ITEMLIST"},
      {"NOTES", "SYSID", "COMPANY", "COMID", "FILE", "COMPANY"},
      {"invcfg", "PRNID", "PRNCFG", "PRNID"},
      {"invcfg", "FILID", "FIL", "FILID"},
  };
  return table;
}

namespace {

// The working directory for as long as it lives.
class InFolder {
 public:
  explicit InFolder(const fs::path& dir) : previous_(fs::current_path()) { fs::current_path(dir); }
  ~InFolder() {
    std::error_code ec;
    fs::current_path(previous_, ec);
  }
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;

 private:
  fs::path previous_;
};

// What a reference compares: a number, or a name as its key compares it
// (upper case, trailing blanks removed).
std::string match_form(const StoredValue& v) {
  if (v.number) return "#" + std::to_string(std::llround(v.n));
  std::string text = rt::utf8_to_cp437(v.text);
  return rt::normalised(text, text.size());
}

// Where each file lies for one file set: label -> database path.
std::map<std::string, fs::path> files_of_set(int32_t set_number) {
  data::form_set_names(set_number);
  std::map<std::string, fs::path> out;
  for (const auto& entry : data::file_table()) out[entry.file->label()] = entry.file->path();
  return out;
}

std::set<int32_t> set_numbers(const StoredData& data) {
  std::set<int32_t> sets;
  auto add_column = [&](const rt::RecordFile& file, const char* column) {
    auto t = data.table(file.path(), file.label());
    if (!t) return;
    int c = t->column(column);
    if (c < 0) return;
    for (const auto& row : t->rows) sets.insert(static_cast<int32_t>(std::llround(row[static_cast<std::size_t>(c)].n)));
  };
  add_column(data::file::FIL, "FILID");
  add_column(data::file::invcfg, "FILID");
  return sets;
}

void check_reference(const StoredData& data, const Reference& r, const fs::path& from_path, const fs::path& to_path,
                     const std::string& set_name, std::vector<std::string>& problems) {
  auto from = data.table(from_path, r.from_file);
  auto to = data.table(to_path, r.to_file);
  if (!from || !to) return;
  const int field = from->column(r.from_field), target = to->column(r.to_field);
  const int when = r.when_field.empty() ? -1 : from->column(r.when_field);
  const int copy = r.copy_field.empty() ? -1 : from->column(r.copy_field);
  const int copied = r.copied_field.empty() ? -1 : to->column(r.copied_field);
  const std::string what = set_name + r.from_file + "." + r.from_field + " -> " + r.to_file + "." + r.to_field;
  if (field < 0 || target < 0 || (!r.when_field.empty() && when < 0)) {
    problems.push_back(what + ": a column is missing");
    return;
  }
  std::map<std::string, const std::vector<StoredValue>*> targets;
  for (const auto& row : to->rows) targets.emplace(match_form(row[static_cast<std::size_t>(target)]), &row);
  const int recno = from->column("RECNO");
  for (const auto& row : from->rows) {
    const StoredValue& v = row[static_cast<std::size_t>(field)];
    if (v.none()) continue;
    if (when >= 0 && rt::normalised(row[static_cast<std::size_t>(when)].text, 64) != rt::normalised(r.when_value, 64))
      continue;
    const std::string record = recno >= 0 ? " (record " + row[static_cast<std::size_t>(recno)].text + ")" : "";
    auto it = targets.find(match_form(v));
    if (it == targets.end()) {
      problems.push_back(what + ": '" + v.text + "'" + record + " names no record");
      continue;
    }
    if (copy >= 0 && copied >= 0 &&
        !(row[static_cast<std::size_t>(copy)] == (*it->second)[static_cast<std::size_t>(copied)]))
      problems.push_back(what + ": " + r.copy_field + " '" + row[static_cast<std::size_t>(copy)].text + "'" + record +
                         " is not the " + r.copied_field + " '" + (*it->second)[static_cast<std::size_t>(copied)].text +
                         "' of '" + v.text + "'");
  }
}

}  // namespace

std::vector<std::string> check_references(const StoredData& data) {
  InFolder in(data.dir());
  const std::string saved_names = data::XME.SETNAMES();
  std::vector<std::string> problems;
  // A reference between shared files is the same for every set: checked once.
  std::set<std::tuple<const Reference*, fs::path, fs::path>> checked;
  for (int32_t set : set_numbers(data)) {
    std::map<std::string, fs::path> files = files_of_set(set);
    for (const Reference& r : data_model_references()) {
      auto from = files.find(r.from_file), to = files.find(r.to_file);
      if (from == files.end() || to == files.end() || !checked.insert({&r, from->second, to->second}).second) continue;
      check_reference(data, r, from->second, to->second, "set " + std::to_string(set) + ": ", problems);
    }
  }
  data::XME.set_SETNAMES(saved_names);
  return problems;
}

}  // namespace inv::test

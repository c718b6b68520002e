/*
 * Gives an import one record file and one buffer for each catalogue entry, kept by label. Callers
 * reach a file through file(); present() opens it when needed, next_id() relies on that, and
 * list_set() opens or creates FIL itself.
 */
#include "importer/import_files.h"

#include "data/records/fil.h"

namespace inv::importer {

ImportFiles::ImportFiles(const std::filesystem::path& root, int32_t set) : set_(set) {
  for (const data::CatalogFile& f : data::record_catalog()) {
    std::string database = data::database_file(f, root, set).string();
    Open o;
    o.buffer = f.make_buffer();
    // The path is captured by copy because the local string ends with the loop turn; moving `o`
    // moves only its pointers, so the buffer address given here stays good.
    o.file = std::make_unique<rt::RecordFile>(*f.layout, o.buffer->data(), [database] { return database; });
    files_.emplace(f.label(), std::move(o));
  }
}

rt::RecordFile& ImportFiles::file(const std::string& label) { return *files_.at(label).file; }

bool ImportFiles::present(const std::string& label) {
  rt::RecordFile& f = file(label);
  if (!f.is_open()) f.open();
  return f.is_open();
}

int32_t ImportFiles::next_id(const std::string& label, const rt::Key& key, const std::string& field) {
  rt::RecordFile& f = file(label);
  if (!present(label)) return 1;
  f.set_end(key);
  f.previous();
  // An error here is taken as no last record, so numbering starts at 1; a last identifier of 41
  // gives 42.
  if (f.error() != 0) return 1;
  const rt::FieldDef& d = f.def().fields[static_cast<std::size_t>(f.def().field_index(field))];
  return static_cast<int32_t>(rt::field_number(d, f.buffer())) + 1;
}

bool ImportFiles::list_set() {
  rt::RecordFile& sets = file("FIL");
  sets.open_or_create();
  if (sets.error() != 0) return false;
  auto& record = *static_cast<data::FilRecord*>(sets.buffer());
  sets.clear();
  record.FILID = set_;
  sets.get(data::FilRecord::KFILID);
  if (sets.error() == 0) return true;
  sets.clear();
  record.FILID = set_;
  record.NAME = "Imported";
  sets.add();
  return sets.error() == 0;
}

}  // namespace inv::importer

/*
 * Holds one table that describes the record files, and answers questions from it: the entry for a
 * label, the path of its database, the text of a field and the name of a record. A caller takes an
 * entry, finds its database with database_file, reads into a buffer from make_buffer and passes
 * that buffer's data to value_text or record_name. The record pointer is untyped, so it must point
 * to the record type of the layout it is passed with.
 */
#include "data/record_catalog.h"

#include <algorithm>
#include <stdexcept>

#include "data/databases.h"
#include "data/records/records.h"
#include "platform/kit/kit_files.h"
#include "platform/runtime/os/paths.h"
#include "platform/runtime/values/strings.h"

namespace inv::data {

namespace {

// Layout and buffer both come from the one Record argument, so an entry cannot pair the layout of
// one file with the buffer of another. Only the layout's address is taken here; its contents are
// first read when someone uses the entry.
template <typename Record>
CatalogFile entry(Place place, std::string noun, std::string id_field, std::string name_field,
                  std::vector<std::string> dates = {}) {
  CatalogFile f;
  f.layout = &Record::layout;
  f.place = place;
  f.noun = std::move(noun);
  f.id_field = std::move(id_field);
  f.name_field = std::move(name_field);
  f.date_fields = std::move(dates);
  f.make_buffer = [] { return std::make_unique<TypedBuffer<Record>>(); };
  return f;
}

std::vector<CatalogFile> build() {
  std::vector<CatalogFile> c;
  c.push_back(entry<InvenRecord>(Place::Set, "item", "INVID", "DESCRIP", {"DATE"}));
  c.push_back(entry<RoomRecord>(Place::Set, "location", "", "ROOM"));
  c.push_back(entry<TypesRecord>(Place::Set, "type", "", "TYPE"));
  c.push_back(entry<InsRecord>(Place::Set, "policy", "SYSID", "TYPE", {"START", "EXPIRATION"}));
  c.push_back(entry<DatesRecord>(Place::Set, "dated task", "DATID", "DESCRIPTION", {"ITEMDATE"}));
  c.push_back(entry<NotesRecord>(Place::Set, "note", "SYSID", "FILE"));
  // back() is the entry pushed just above, so this line must stay directly after it.
  c.back().memo_line = NotesRecord::LINE_LENGTH;
  c.push_back(entry<CompanyRecord>(Place::Set, "business", "COMID", "COMPANY"));
  c.push_back(entry<ClaimsRecord>(Place::Set, "claim", "CLAID", "DESCRIPTION", {"DATE"}));
  c.push_back(entry<ItemlistRecord>(Place::Set, "claim item", "ITEID", "DESCRIPA"));
  c.push_back(entry<AttachRecord>(Place::Set, "attachment", "ATTID", "NAME", {"ADDED"}));
  c.push_back(entry<FilRecord>(Place::Shared, "file set", "FILID", "NAME"));
  c.push_back(entry<PrncfgRecord>(Place::Shared, "printer", "PRNID", "PRINTER"));
  c.push_back(entry<InvcfgRecord>(Place::Shared, "configuration", "", ""));
  c.push_back(entry<kit::HelpPageRecord>(Place::Kit, "help page", "", "HELPNAME"));
  c.back().kit_file = "DAD_HELP.dat";
  c.push_back(entry<kit::ColourSetRecord>(Place::Kit, "colour set", "", "SETNAME"));
  c.back().kit_file = "LDycm.dat";
  return c;
}

}  // namespace

bool CatalogFile::is_date(std::string_view field) const {
  return std::find(date_fields.begin(), date_fields.end(), field) != date_fields.end();
}

const std::vector<CatalogFile>& record_catalog() {
  // Built on the first call and not changed afterwards, so references to its entries stay valid
  // until the program ends.
  static const std::vector<CatalogFile> catalog = build();
  return catalog;
}

const CatalogFile& catalog_file(std::string_view label) {
  for (const CatalogFile& f : record_catalog())
    if (f.label() == label) return f;
  throw std::out_of_range("no record file " + std::string(label));
}

std::filesystem::path database_file(const CatalogFile& file, const std::filesystem::path& root, int32_t set) {
  switch (file.place) {
    case Place::Set: return set_database_file(root, set);
    case Place::Shared: return shared_database_file(root);
    // A kit file has its own database, named by kit_file, and the set number plays no part in its
    // path.
    case Place::Kit: break;
  }
  return rt::dos_path((root / file.kit_file).string());
}

std::string value_text(const rt::FileDef& def, const void* record, std::string_view name) {
  // Groups are searched before fields, so a group wins if a field has the same name.
  for (const rt::GroupDef& g : def.groups)
    if (g.name == name) return rt::clip(rt::group_text(def, g, record));
  int i = def.field_index(name);
  // An unknown name gives empty text and no error, so a misspelt field in the catalog shows up
  // only as a blank in messages.
  if (i < 0) return {};
  const rt::FieldDef& f = def.fields[static_cast<std::size_t>(i)];
  std::string text = rt::field_text(f, record);
  return f.type == rt::FieldType::String ? rt::clip(text) : text;
}

// Parts the catalog leaves empty are skipped: a room reads location "Attic", without a number, and
// a configuration record is just its noun.
std::string record_name(const CatalogFile& file, const void* record) {
  std::string out = file.noun;
  if (!file.id_field.empty()) out += " " + value_text(*file.layout, record, file.id_field);
  if (!file.name_field.empty()) out += " \"" + value_text(*file.layout, record, file.name_field) + "\"";
  return out;
}

}  // namespace inv::data

// The data model holds together: every key is made of fields of its own file
// that a key can order by, and each key's name is the key it stands for;
// every record, at the extremes of each of its fields, comes back from its
// table as it was stored.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/record_catalog.h"
#include "data/records/layout.h"
#include "data/records/records.h"
#include "data/stored_records.h"
#include "platform/kit/kit_files.h"
#include "platform/runtime/records/record_file.h"
#include "platform/runtime/values/strings.h"
#include "support/harness.h"

namespace inv::data {
namespace {

TEST(DataModel, EveryKeyIsMadeOfFieldsOfItsFileThatAKeyCanOrderBy) {
  for (const CatalogFile& file : record_catalog()) {
    const rt::FileDef& def = *file.layout;
    std::set<std::string> names;
    for (const rt::KeyDef& k : def.keys) {
      SCOPED_TRACE(def.label + "." + k.name);
      EXPECT_TRUE(names.insert(k.name).second) << "two keys of one name";
      EXPECT_FALSE(k.parts.empty());
      std::set<int> parts;
      for (int p : k.parts) {
        ASSERT_GE(p, 0);
        ASSERT_LT(p, static_cast<int>(def.fields.size()));
        EXPECT_TRUE(parts.insert(p).second) << def.fields[static_cast<std::size_t>(p)].name << " twice";
        rt::FieldType t = def.fields[static_cast<std::size_t>(p)].type;
        EXPECT_TRUE(t != rt::FieldType::Real && t != rt::FieldType::Memo)
            << def.fields[static_cast<std::size_t>(p)].name << " cannot order a key";
      }
    }
  }
}

TEST(DataModel, TheKeysOfOneDatabaseHaveIndexNamesOfTheirOwn) {
  // The files of a set share a database, and so do the shared files; each
  // kit file has one of its own.
  std::map<std::string, std::set<std::string>> indexes;
  for (const CatalogFile& file : record_catalog()) {
    std::string database = file.place == Place::Kit ? file.kit_file : std::to_string(static_cast<int>(file.place));
    for (const rt::KeyDef& k : file.layout->keys)
      EXPECT_TRUE(indexes[database].insert(file.label() + "." + k.name).second) << file.label() << "." << k.name;
  }
}

// Each key member of a record type, with the file it belongs to and its name.
struct KeyMember {
  const rt::Key* key;
  const rt::FileDef* file;
  std::string name;
};
#define INV_KEY(Record, member) KeyMember{&Record::member, &Record::layout, #member}

TEST(DataModel, EachKeyOfAFileIsNamedByOneMemberOfItsRecordType) {
  const std::vector<KeyMember> members = {
      INV_KEY(InvenRecord, BY_LOCATION),  INV_KEY(InvenRecord, BY_TYPE),    INV_KEY(InvenRecord, KINSUR),
      INV_KEY(InvenRecord, KINS_SYSID),   INV_KEY(InvenRecord, KINVID),     INV_KEY(RoomRecord, BY_ROOM),
      INV_KEY(TypesRecord, BY_TYPE),      INV_KEY(InsRecord, KTYPE),        INV_KEY(InsRecord, K__),
      INV_KEY(DatesRecord, KITEMDATE),    INV_KEY(DatesRecord, KDATID),     INV_KEY(NotesRecord, KNOTES),
      INV_KEY(CompanyRecord, KCOMID),     INV_KEY(CompanyRecord, KCOMPANY), INV_KEY(ClaimsRecord, KCLAID),
      INV_KEY(ClaimsRecord, KDATE),       INV_KEY(ItemlistRecord, KCLAID),  INV_KEY(ItemlistRecord, KINVID),
      INV_KEY(ItemlistRecord, KITEID),    INV_KEY(FilRecord, KFILID),       INV_KEY(FilRecord, KNAME),
      INV_KEY(PrncfgRecord, KPRINTER),    INV_KEY(PrncfgRecord, KPRNID),    INV_KEY(kit::HelpPageRecord, K_HELP),
      INV_KEY(kit::ColourSetRecord, K_SET), INV_KEY(AttachRecord, KOWNER),       INV_KEY(AttachRecord, KCONTENT),
      INV_KEY(AttachRecord, KSHA256),         INV_KEY(AttachRecord, KATTID)};
  std::map<const rt::FileDef*, std::set<int>> named;
  for (const KeyMember& m : members) {
    SCOPED_TRACE(m.file->label + "::" + m.name);
    ASSERT_EQ(m.key->file, m.file) << "a key of another file";
    ASSERT_GE(m.key->index, 0);
    ASSERT_LT(m.key->index, static_cast<int>(m.file->keys.size()));
    EXPECT_EQ(m.key->def().name, m.name) << "the member stands for another key";
    EXPECT_TRUE(named[m.file].insert(m.key->index).second) << "two members for one key";
  }
  for (const CatalogFile& file : record_catalog())
    EXPECT_EQ(named[file.layout].size(), file.layout->keys.size()) << file.label() << " has a key no member names";
}

TEST(DataModel, ALayoutThatNamesAFieldItLacksIsRefused) {
  using layout::make;
  const std::vector<rt::FieldDef> fields = {{"NAME", rt::FieldType::String, 0, 10}, {"ID", rt::FieldType::Long, 10, 4}};
  EXPECT_THROW(make("T", "T", fields, {}, {{"KNOPE", {"NOPE"}}}), std::logic_error);
  EXPECT_THROW(make("T", "T", fields, {{"G", "ID", 2}}, {}), std::logic_error) << "a group past the last field";
  EXPECT_THROW(make("T", "T", fields, {{"G", "NOPE", 1}}, {}), std::logic_error);
  EXPECT_NO_THROW(make("T", "T", fields, {{"G", "NAME", 2}}, {{"KID", {"ID"}, true}, {"KNAME", {"NAME", "ID"}}}));
}

// Text of exactly `cells` cells from the letters in turn, from the one at
// `first`; where a wide one would not fit the last cell a blank does.
std::string letters_text(int cells, std::size_t first) {
  // Characters of every length in UTF-8 and of one and two cells, with a
  // mark: each must come back from its column as it was.
  static const std::vector<std::string> letters = {"Z", "é", "Ä", "ß", "Ñ", "q", "░", "╔", "■", "~", "Ç", "!",
                                                   "Ω", "Ж", "東", "\U00010000", "a\u0323\u0301", "ł"};
  std::string text;
  int used = 0;
  for (std::size_t i = first; used < cells; ++i) {
    const std::string& l = letters[i % letters.size()];
    const int w = rt::len(l);
    if (used + w > cells) {
      text += ' ';
      ++used;
      continue;
    }
    text += l;
    used += w;
  }
  return text;
}

// The highest value of each field, or the lowest: full-width text in
// letters of many scripts, numbers at the ends of their ranges.
void fill_extremes(const rt::FileDef& def, void* record, bool high) {
  char* base = static_cast<char*>(record);
  for (const rt::FieldDef& f : def.fields) {
    char* p = base + f.offset;
    switch (f.type) {
      case rt::FieldType::String: rt::set_field_text(f, record, letters_text(f.size, high ? 0 : 5)); break;
      case rt::FieldType::Memo: {
        const std::string text = letters_text(f.size, 0);
        rt::set_field_text(f, record, high ? text : text.substr(0, 1));
        break;
      }
      case rt::FieldType::Byte: *reinterpret_cast<uint8_t*>(p) = high ? 255 : 0; break;
      case rt::FieldType::Short: *reinterpret_cast<int16_t*>(p) = high ? INT16_MAX : INT16_MIN; break;
      case rt::FieldType::Long: *reinterpret_cast<int32_t*>(p) = high ? INT32_MAX : INT32_MIN; break;
      case rt::FieldType::Real:
        *reinterpret_cast<double*>(p) = high ? std::numeric_limits<double>::max() : -1.0 / 3;
        break;
      case rt::FieldType::Decimal: *reinterpret_cast<int64_t*>(p) = high ? rt::decimal_max(f) : -rt::decimal_max(f); break;
    }
  }
}

TEST(DataModel, EveryRecordComesBackFromItsTableAsItWasStoredAtTheExtremesOfItsFields) {
  test::TempDir dir;
  for (const CatalogFile& file : record_catalog()) {
    SCOPED_TRACE(file.label());
    std::unique_ptr<RecordBuffer> buffer = file.make_buffer();
    rt::RecordFile records(*file.layout, buffer->data(), [] { return std::string("DATA\\MODEL"); });
    records.create();
    records.open();
    ASSERT_EQ(records.error(), 0) << records.error_text();
    for (bool high : {true, false}) {
      records.clear();
      fill_extremes(*file.layout, buffer->data(), high);
      std::unique_ptr<RecordBuffer> stored = buffer->copy();
      records.add();
      ASSERT_EQ(records.error(), 0) << records.error_text();
      int32_t pointer = records.pointer();
      records.clear();
      records.get(pointer);
      ASSERT_EQ(records.error(), 0) << records.error_text();
      EXPECT_EQ(first_difference(*file.layout, stored->data(), buffer->data()), "") << (high ? "highest" : "lowest");
    }
    records.close();
  }
}

}  // namespace
}  // namespace inv::data

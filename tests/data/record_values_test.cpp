// The record layouts: widths, groups and keys of every file.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "data/records/records.h"
#include "platform/kit/kit_files.h"

namespace inv::data {
namespace {

// Bytes a field takes in the record as laid out on the original disk format.
int width(const rt::FieldDef& f) {
  switch (f.type) {
    case rt::FieldType::String:
      return f.size;
    case rt::FieldType::Byte:
      return 1;
    case rt::FieldType::Short:
      return 2;
    case rt::FieldType::Long:
      return 4;
    case rt::FieldType::Real:
      return 8;
    case rt::FieldType::Decimal:
      return (f.digits + 2) / 2;
    case rt::FieldType::Memo:
      return 0;  // kept beside the record
  }
  return -1;
}

struct Size {
  const rt::FileDef* def;
  const char* label;
  const char* prefix;
  int fields;
  int bytes;
};

TEST(Layouts, FieldCountsAndRecordSizes) {
  const std::vector<Size> sizes = {
      {&InvenRecord::layout, "INVEN", "INV", 22, 363},  // 23 with the group DESCRIP
      {&RoomRecord::layout, "ROOM", "ROO", 1, 25},
      {&TypesRecord::layout, "TYPES", "TYP", 1, 25},
      {&InsRecord::layout, "INS", "INS", 8, 116},
      {&DatesRecord::layout, "DATES", "DAT", 6, 96},
      {&NotesRecord::layout, "NOTES", "NTE", 3, 12},
      {&CompanyRecord::layout, "COMPANY", "COM", 9, 192},
      {&ClaimsRecord::layout, "CLAIMS", "CLA", 8, 61},
      {&ItemlistRecord::layout, "ITEMLIST", "ITE", 6, 35},
      {&FilRecord::layout, "FIL", "FIL", 2, 29},
      {&PrncfgRecord::layout, "PRNCFG", "PRN", 5, 264},
      {&InvcfgRecord::layout, "invcfg", "INC", 4, 52},
      {&kit::HelpPageRecord::layout, "DAD_Help", "LDH", 10, 273},  // 12 with the two groups
      {&XmemRecord::layout, "XMEM", "XME", 13, 239},
      {&kit::ColourSetRecord::layout, "LDycm", "YCM", 49, 68},
  };
  for (const auto& s : sizes) {
    SCOPED_TRACE(s.label);
    EXPECT_EQ(s.def->label, s.label);
    EXPECT_EQ(s.def->prefix, s.prefix);
    EXPECT_EQ(static_cast<int>(s.def->fields.size()), s.fields);
    int bytes = 0;
    for (const auto& f : s.def->fields) bytes += width(f);
    EXPECT_EQ(bytes, s.bytes);
  }
}

TEST(Layouts, InvenFieldsStandAtTheirOffsets) {
  const std::vector<std::pair<std::string, int>> offsets = {
      {"TYPE", 0},     {"INVID", 25},     {"SOUID", 29},      {"MAKID", 33},      {"INS_SYSID", 37},
      {"QTY", 41},     {"COST", 45},      {"VALUE", 51},      {"BANK", 57},       {"CHECK", 82},
      {"INVOICE", 86}, {"INSVALUE", 111}, {"DESCRIP_A", 117}, {"DESCRIP_B", 125}, {"MAKER", 159},
      {"SERIAL", 194}, {"MODEL", 219},    {"SELLOR", 244},    {"DATEDESC", 279},  {"DATE", 304},
      {"ROOM", 308},   {"INSUR", 333}};
  const auto& fields = InvenRecord::layout.fields;
  ASSERT_EQ(fields.size(), offsets.size());
  int at = 0;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    EXPECT_EQ(fields[i].name, offsets[i].first);
    EXPECT_EQ(at, offsets[i].second) << fields[i].name;
    at += width(fields[i]);
  }
}

TEST(Layouts, GroupsSpanTheirParts) {
  struct Case {
    const rt::FileDef* def;
    const char* group;
    const char* first;
    int count;
  };
  const std::vector<Case> cases = {
      {&InvenRecord::layout, "DESCRIP", "DESCRIP_A", 2},
      {&ClaimsRecord::layout, "DESCRIPTION", "DESCRIPA", 2},
      {&XmemRecord::layout, "SETNAMES", "NAME_INV", 9},
      {&kit::HelpPageRecord::layout, "HELPNAME", "PROCNAME", 2},
      {&kit::HelpPageRecord::layout, "G_TEXT", "LINE1", 3},
      {&kit::ColourSetRecord::layout, "G_COLORS", "VRED_0", 48},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.group);
    const rt::GroupDef* found = nullptr;
    for (const auto& g : c.def->groups)
      if (g.name == c.group) found = &g;
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(c.def->fields[static_cast<std::size_t>(found->first_field)].name, c.first);
    EXPECT_EQ(found->field_count, c.count);
  }
}

TEST(Layouts, GroupsReadAndWriteTheirPartsAsOneString) {
  InvenRecord r;
  r.set_DESCRIP("Chair, oak, with arms");
  EXPECT_EQ(r.DESCRIP_A.str(), "Chair, o");
  EXPECT_EQ(r.DESCRIP_B.clip(), "ak, with arms");
  EXPECT_EQ(r.DESCRIP(), "Chair, oak, with arms" + std::string(21, ' '));
  r.set_DESCRIP(std::string(50, 'x'));  // cut at the group's 42
  EXPECT_EQ(r.DESCRIP(), std::string(42, 'x'));

  ClaimsRecord c;
  c.set_DESCRIPTION("Water");
  EXPECT_EQ(c.DESCRIPA.clip(), "Water");
  EXPECT_TRUE(c.DESCRIPB.blank());
  EXPECT_EQ(c.DESCRIPTION().size(), 43u);

  XmemRecord x;
  x.NAME_INV = "DATA\\INV00001";
  x.NAME_ITE = "DATA\\ITM00001";
  EXPECT_EQ(x.SETNAMES().substr(0, 13), "DATA\\INV00001");
  EXPECT_EQ(x.SETNAMES().substr(8 * 13), "DATA\\ITM00001");

  PrintRouting p;
  p.set_DEVICE("  x");
  EXPECT_EQ(p.DEVMARK3.str(), "x");
  EXPECT_EQ(p.DEVICE(), "  x     ");

  kit::HelpPageRecord h;
  h.set_HELPNAME(std::string("Main") + std::string(8, ' ') + "Global");
  EXPECT_EQ(h.PROCNAME.clip(), "Main");
  EXPECT_EQ(h.LABELNAME.clip(), "Global");

  kit::ColourSetRecord y;
  std::string bytes(48, '\0');
  bytes[0] = 1;    // entry 0 red
  bytes[47] = 63;  // entry 15 blue
  y.set_G_COLORS(bytes);
  EXPECT_EQ(y.G_COLOR[0].VRED, 1);
  EXPECT_EQ(y.G_COLOR[15].VBLUE, 63);
  EXPECT_EQ(y.G_COLORS(), bytes);
}

struct KeyCase {
  const rt::Key* key;
  const char* name;
  std::vector<std::string> parts;
  bool unique;
};

TEST(Layouts, KeysHaveTheirPartsAndUniqueness) {
  const std::vector<KeyCase> keys = {
      {&INV.BY_LOCATION, "BY_LOCATION", {"ROOM", "DESCRIP_A"}, false},
      {&INV.BY_TYPE, "BY_TYPE", {"TYPE", "DESCRIP_A"}, false},
      {&INV.KINSUR, "KINSUR", {"INSUR", "DESCRIP_A"}, false},
      {&INV.KINS_SYSID, "KINS_SYSID", {"INS_SYSID"}, false},
      {&INV.KINVID, "KINVID", {"INVID"}, true},
      {&ROO.BY_ROOM, "BY_ROOM", {"ROOM"}, true},
      {&TYP.BY_TYPE, "BY_TYPE", {"TYPE"}, true},
      {&INS.KTYPE, "KTYPE", {"TYPE"}, false},
      {&INS.K__, "K__", {"SYSID"}, true},
      {&DAT.KITEMDATE, "KITEMDATE", {"INVID", "ITEMDATE"}, false},
      {&DAT.KDATID, "KDATID", {"DATID"}, true},
      {&NTE.KNOTES, "KNOTES", {"FILE", "SYSID"}, true},
      {&COM.KCOMID, "KCOMID", {"COMID"}, true},
      {&COM.KCOMPANY, "KCOMPANY", {"COMPANY"}, false},
      {&CLA.KCLAID, "KCLAID", {"CLAID"}, true},
      {&CLA.KDATE, "KDATE", {"DATE", "DESCRIPA"}, false},
      {&ITE.KCLAID, "KCLAID", {"CLAID", "DESCRIPA"}, false},
      {&ITE.KINVID, "KINVID", {"INVID"}, true},
      {&ITE.KITEID, "KITEID", {"ITEID"}, true},
      {&FIL.KFILID, "KFILID", {"FILID"}, true},
      {&FIL.KNAME, "KNAME", {"NAME"}, false},
      {&PRN.KPRINTER, "KPRINTER", {"PRINTER"}, true},
      {&PRN.KPRNID, "KPRNID", {"PRNID"}, true},
      {&kit::LDH.K_HELP, "K_HELP", {"PROCNAME", "LABELNAME"}, true},
      {&kit::YCM.K_SET, "K_SET", {"SETNAME"}, true},
  };
  for (const auto& k : keys) {
    SCOPED_TRACE(k.name);
    const rt::KeyDef& def = k.key->def();
    EXPECT_EQ(def.name, k.name);
    std::vector<std::string> parts;
    for (int p : def.parts) parts.push_back(k.key->file->fields[static_cast<std::size_t>(p)].name);
    EXPECT_EQ(parts, k.parts);
    EXPECT_EQ(def.unique, k.unique);
    // Only the set number key keeps records whose parts are all blank or zero.
    EXPECT_EQ(def.keep_blank, k.key == &FIL.KFILID);
  }
}

TEST(Layouts, KeyCountsPerFile) {
  // Files without a key: the configuration (read as record 1) and working storage.
  EXPECT_TRUE(InvcfgRecord::layout.keys.empty());
  EXPECT_TRUE(XmemRecord::layout.keys.empty());
  const std::vector<std::pair<const rt::FileDef*, std::size_t>> counts = {
      {&InvenRecord::layout, 5},         {&RoomRecord::layout, 1},   {&TypesRecord::layout, 1},
      {&InsRecord::layout, 2},           {&DatesRecord::layout, 2},  {&NotesRecord::layout, 1},
      {&CompanyRecord::layout, 2},       {&ClaimsRecord::layout, 2}, {&ItemlistRecord::layout, 3},
      {&FilRecord::layout, 2},           {&PrncfgRecord::layout, 2}, {&kit::HelpPageRecord::layout, 1},
      {&kit::ColourSetRecord::layout, 1}};
  for (const auto& [def, n] : counts) EXPECT_EQ(def->keys.size(), n) << def->label;
}

TEST(Layouts, OnlyTheColourFileAndWorkingStorageAreNotCreated) {
  for (const rt::FileDef* def :
       {&InvenRecord::layout, &RoomRecord::layout, &TypesRecord::layout, &InsRecord::layout,
        &DatesRecord::layout, &NotesRecord::layout, &CompanyRecord::layout, &ClaimsRecord::layout,
        &ItemlistRecord::layout, &FilRecord::layout, &PrncfgRecord::layout, &InvcfgRecord::layout,
        &kit::HelpPageRecord::layout})
    EXPECT_TRUE(def->create_when_missing) << def->label;
  EXPECT_FALSE(kit::ColourSetRecord::layout.create_when_missing);
  EXPECT_FALSE(XmemRecord::layout.create_when_missing);
}

TEST(Layouts, MoneyIsExactToTheCent) {
  InvenRecord r;
  r.COST = 999999999.99;
  EXPECT_EQ(r.COST.scaled, 99999999999);
  r.VALUE = 0.1 + 0.2;
  EXPECT_EQ(r.VALUE.scaled, 30);
  r.VALUE = 1.005;  // just below a half in binary: still a half
  EXPECT_EQ(r.VALUE.scaled, 101);
  r.VALUE = -2.675;
  EXPECT_EQ(r.VALUE.scaled, -268);
  r.VALUE = 1.0049;
  EXPECT_EQ(r.VALUE.scaled, 100);
  ClaimsRecord c;
  c.TAXES = 99.9;
  EXPECT_EQ(c.TAXES.scaled, 999);
  c.PROFIT = 1234.5;  // beyond 3 digits: limited to 99.9
  EXPECT_EQ(c.PROFIT.scaled, 999);
  r.INSVALUE = std::numeric_limits<double>::quiet_NaN();  // a failed calculation stores no value
  EXPECT_EQ(r.INSVALUE.scaled, 0);
}

}  // namespace
}  // namespace inv::data

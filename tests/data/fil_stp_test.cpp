// The disk names of a file set.
#include "data/current_set.h"
#include "data/fil_stp.h"

#include <gtest/gtest.h>

#include <string>

#include "data/databases.h"
#include "data/records/records.h"

namespace inv::data {
namespace {

// Checks how the number of a file set becomes the disk names of its files and the name of their
// database. The parameterised test makes a set current, blanks the shared XME record and has
// FIL_STP fill in the names; the other reads the names through the files themselves. The current
// set and XME are global, so each test sets the number it needs before it looks.
struct Names {
  int16_t set;
  std::string digits;
};

class FilStp : public ::testing::TestWithParam<Names> {};

TEST_P(FilStp, FormsTheNineNamesFromTheCurrentSet) {
  make_current(GetParam().set);
  // Without this, names left by the set tried before could hide one that FIL_STP failed to form.
  XME = XmemRecord{};
  FIL_STP();
  const std::string& d = GetParam().digits;
  EXPECT_EQ(XME.NAME_INV.clip(), "DATA\\INV" + d);
  EXPECT_EQ(XME.NAME_INS.clip(), "DATA\\INS" + d);
  EXPECT_EQ(XME.NAME_ROO.clip(), "DATA\\LOC" + d);
  EXPECT_EQ(XME.NAME_TYP.clip(), "DATA\\TYP" + d);
  EXPECT_EQ(XME.NAME_DAT.clip(), "DATA\\DAT" + d);
  EXPECT_EQ(XME.NAME_COM.clip(), "DATA\\COM" + d);
  EXPECT_EQ(XME.NAME_NTE.clip(), "DATA\\NOT" + d);
  EXPECT_EQ(XME.NAME_CLA.clip(), "DATA\\CLA" + d);
  EXPECT_EQ(XME.NAME_ITE.clip(), "DATA\\ITM" + d);
  // Every name fills its 13 characters.
  EXPECT_EQ(XME.SETNAMES().find(' '), std::string::npos);
}

// The number is padded with zeros to five digits, so 7 gives 00007. 0 and 32767, the highest
// int16_t, are the ends tried.
INSTANTIATE_TEST_SUITE_P(Sets, FilStp,
                         ::testing::Values(Names{1, "00001"}, Names{7, "00007"}, Names{123, "00123"},
                                           Names{0, "00000"}, Names{32767, "32767"}));

TEST(FilStpNames, SetFilesTakeTheirDiskNamesFromWorkingStorageAndShareTheSetsDatabase) {
  make_current(7);
  EXPECT_EQ(file::INVEN.disk_name(), "DATA\\INV00007");
  EXPECT_EQ(file::ITEMLIST.disk_name(), "DATA\\ITM00007");
  // No make_current(12) is needed: forming the names is enough for the files to follow from set 7
  // to set 12.
  form_set_names(12);
  EXPECT_EQ(file::NOTES.disk_name(), "DATA\\NOT00012");
  EXPECT_EQ(file::ROOM.disk_name(), "DATA\\LOC00012");
  for (rt::RecordFile* f : {&file::INVEN, &file::ROOM, &file::TYPES, &file::INS, &file::DATES, &file::NOTES,
                            &file::COMPANY, &file::CLAIMS, &file::ITEMLIST})
    EXPECT_EQ(f->database(), "DATA\\SET00012") << f->label();
  // The shared files keep their names and their database whatever the set.
  EXPECT_EQ(file::FIL.disk_name(), "data\\FIL.dat");
  EXPECT_EQ(file::PRNCFG.disk_name(), "Data\\PRNCFG.dat");
  EXPECT_EQ(file::invcfg.disk_name(), "Data\\invcfg.dat");
  for (rt::RecordFile* f : {&file::FIL, &file::PRNCFG, &file::invcfg}) EXPECT_EQ(f->database(), "DATA\\SHARED");
  // An empty disk name gives an empty database name.
  EXPECT_EQ(set_database(""), "");
}

}  // namespace
}  // namespace inv::data

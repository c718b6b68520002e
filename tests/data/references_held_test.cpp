// What a record being written refers to must be there: a location, a type,
// a policy, a note's owner; what the write leaves as it was read is not
// looked for again.
#include <gtest/gtest.h>

#include "data/current_set.h"
#include "data/records/records.h"
#include "data/references_held.h"
#include "platform/runtime/records/record_file.h"
#include "support/harness.h"

namespace inv::data {
namespace {

class ReferencesHeld : public ::testing::Test {
 protected:
  void SetUp() override {
    make_current(1);
    for (rt::RecordFile* f : files_) f->open_or_create();
    file::ROOM.clear();
    ROO.ROOM = "Attic";
    file::ROOM.add();
    file::TYPES.clear();
    TYP.TYPE = "Misc";
    file::TYPES.add();
    file::INVEN.clear();
    INV.INVID = 1;
    INV.ROOM = "attic";  // letter case does not count, as in the keys
    INV.TYPE = "Misc";
    file::INVEN.add();
    ASSERT_EQ(file::INVEN.error(), 0) << file::INVEN.error_text();
  }
  void TearDown() override {
    for (rt::RecordFile* f : files_) f->close();
  }
  test::TempDir dir_;
  rt::RecordFile* files_[5] = {&file::INVEN, &file::ROOM, &file::TYPES, &file::INS, &file::NOTES};
};

TEST_F(ReferencesHeld, AnItemNamingWhatIsThereIsFine) {
  EXPECT_EQ(missing_reference(file::INVEN, nullptr), "");
}

TEST_F(ReferencesHeld, ALocationOrAPolicyThatIsGoneIsNamedAsTheUserKnowsIt) {
  INV.ROOM = "Cellar";
  EXPECT_EQ(missing_reference(file::INVEN, nullptr),
            "The location \"Cellar\" is no longer there: another copy of inv deleted or renamed it. Choose another.");
  INV.ROOM = "Attic";
  INV.INS_SYSID = 5;
  INV.INSUR = "Home";
  EXPECT_NE(missing_reference(file::INVEN, nullptr).find("The policy \"Home\" is no longer there"), std::string::npos);
  EXPECT_EQ(INV.INS_SYSID, 5) << "the buffer is left as it was";
  // None at all is no reference.
  INV.INS_SYSID = 0;
  INV.INSUR.clear();
  EXPECT_EQ(missing_reference(file::INVEN, nullptr), "");
}

TEST_F(ReferencesHeld, OnlyWhatTheWriteChangesIsLookedFor) {
  file::INVEN.get(1);
  // Stored that way already (a record of older data): not this write's doing.
  file::ROOM.get(int32_t{1});
  file::ROOM.del();
  EXPECT_EQ(missing_reference(file::INVEN, file::INVEN.as_read()), "");
  INV.TYPE = "Tools";
  EXPECT_NE(missing_reference(file::INVEN, file::INVEN.as_read()).find("The type \"Tools\""), std::string::npos);
}

TEST_F(ReferencesHeld, ANoteNeedsTheOwnerItsFileNames) {
  file::NOTES.clear();
  NTE.FILE = "INVEN";
  NTE.SYSID = 1;
  EXPECT_EQ(missing_reference(file::NOTES, nullptr), "");
  NTE.SYSID = 2;
  EXPECT_NE(missing_reference(file::NOTES, nullptr).find("The item 2 is no longer there"), std::string::npos);
  NTE.FILE = "INS";
  EXPECT_NE(missing_reference(file::NOTES, nullptr).find("The policy 2 is no longer there"), std::string::npos);
}

}  // namespace
}  // namespace inv::data

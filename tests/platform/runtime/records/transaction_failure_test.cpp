// A write that fails inside a transaction scope: the scope cannot commit, and
// nothing of it reaches the disk, whatever the caller does after the failure.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/harness.h"
#include "test_layouts.h"

namespace inv::test {
namespace {

using rt::RecordFile;
namespace ec = rt::error_code;

std::string rooms_name() { return "DATA\\LOC00001"; }
std::string sets_name() { return "data\\FIL.dat"; }

TEST(TransactionFailures, AFileHeldByAnotherProgramUndoesTheWholeScope) {
  TempDir dir;
  Room room;
  Fil fil;
  RecordFile rooms(room_def(), &room, rooms_name);
  RecordFile sets(fil_def(), &fil, sets_name);
  rooms.open_or_create();
  sets.open_or_create();
  RecordFile::set_busy_timeout(100);
  sqlite3* other = nullptr;
  sqlite3_open(sets.path().c_str(), &other);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  {
    rt::Transaction t;
    room.ROOM = "Hall";
    rooms.add();
    ASSERT_EQ(rooms.error(), 0);
    fil.FILID = 1;
    sets.add();
    EXPECT_EQ(sets.error(), ec::RECORD_HELD);
    // A caller that goes on regardless cannot commit half of the scope.
    room.ROOM = "Attic";
    rooms.add();
    t.commit();
    EXPECT_FALSE(t.committed());
    EXPECT_EQ(t.error(), ec::RECORD_HELD);
  }
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  RecordFile::set_busy_timeout(5000);
  EXPECT_EQ(rooms.records(), 0);
  EXPECT_EQ(sets.records(), 0);
}

TEST(TransactionFailures, AnAbandonedInnerScopeIsNoSuccessOfTheOuter) {
  TempDir dir;
  Room room;
  RecordFile rooms(room_def(), &room, rooms_name);
  rooms.open_or_create();
  rt::Transaction t;
  {
    rt::Transaction inner;
    room.ROOM = "Hall";
    rooms.add();
  }
  t.commit();
  EXPECT_FALSE(t.committed());
  EXPECT_NE(t.error(), 0);  // callers that test the error code see the failure too
  EXPECT_EQ(rooms.records(), 0);
}

TEST(TransactionFailures, ADiskThatFillsInTheMiddleOfAScopeKeepsOnlyWhatWasCommittedBefore) {
  TempDir dir;
  {
    Room room;
    RecordFile file(room_def(), &room, rooms_name);
    file.open_or_create();
    for (int i = 0; i < 10; ++i) {
      room.ROOM = "Before " + std::to_string(i);
      file.add();
    }
  }
  int code = on_a_small_disk([] {
    Room room;
    RecordFile file(room_def(), &room, rooms_name);
    file.open();
    rt::Transaction t;
    int first = 0;
    for (int i = 0; i < 100000 && first == 0; ++i) {
      room.ROOM = "Batch " + std::to_string(i) + std::string(40, '.');
      file.add();
      first = file.error();
    }
    if (first != ec::DISK_FULL) return 101;
    // A caller that goes on regardless: none of this may be committed.
    for (int i = 0; i < 20; ++i) {
      room.ROOM = "After " + std::to_string(i);
      file.add();
    }
    t.commit();
    return t.committed() ? 102 : t.error();
  });
  EXPECT_EQ(code, ec::DISK_FULL);
  EXPECT_EQ(query("DATA/LOC00001.db", "PRAGMA integrity_check")[0][0], "ok");
  EXPECT_EQ(query("DATA/LOC00001.db", "SELECT count(*) FROM ROOM")[0][0], "10");
}

}  // namespace
}  // namespace inv::test

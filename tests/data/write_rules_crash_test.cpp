// A write rule over several files of a set (an item with its dated tasks and
// its note; deleting them together) is all or nothing even when the program
// is killed in the middle of it: the files of a set share one database.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <random>
#include <thread>

#include "data/current_set.h"
#include "data/records/records.h"
#include "platform/runtime/records/record_file.h"
#include "support/harness.h"

namespace inv::data {
namespace {

constexpr int TASKS = 3;

void open_all() {
  for (rt::RecordFile* f : {&file::INVEN, &file::DATES, &file::NOTES}) f->open_or_create();
}
void close_all() {
  for (rt::RecordFile* f : {&file::INVEN, &file::DATES, &file::NOTES}) f->close();
}

// The item, its tasks and its note, in one transaction.
void add_item_with_tasks_and_note(int32_t id) {
  rt::Transaction t;
  file::INVEN.clear();
  INV.INVID = id;
  INV.set_DESCRIP("Item " + std::to_string(id));
  file::INVEN.add();
  for (int k = 1; k <= TASKS; ++k) {
    file::DATES.clear();
    DAT.INVID = id;
    DAT.DATID = id * 10 + k;
    DAT.ITEMDATE = 80000 + k;
    file::DATES.add();
  }
  file::NOTES.clear();
  NTE.FILE = "INVEN";
  NTE.SYSID = id;
  NTE.NOTES = std::string(1500, 'n');
  file::NOTES.add();
  t.commit();
}

// The delete cascade: the tasks, the note, the item.
void delete_item(int32_t id) {
  rt::Transaction t;
  std::vector<int32_t> tasks;
  file::DATES.clear();
  DAT.INVID = id;
  file::DATES.set(DatesRecord::KITEMDATE);
  for (file::DATES.next(); file::DATES.error() == 0 && DAT.INVID == id; file::DATES.next())
    tasks.push_back(file::DATES.pointer());
  for (int32_t p : tasks) {
    file::DATES.get(p);
    file::DATES.del();
  }
  file::NOTES.clear();
  NTE.FILE = "INVEN";
  NTE.SYSID = id;
  file::NOTES.get(NotesRecord::KNOTES);
  if (file::NOTES.error() == 0) file::NOTES.del();
  file::INVEN.clear();
  INV.INVID = id;
  file::INVEN.get(InvenRecord::KINVID);
  if (file::INVEN.error() == 0) file::INVEN.del();
  t.commit();
}

std::string one(sqlite3* db, const char* sql) {
  sqlite3_stmt* s = nullptr;
  std::string out = "?";
  if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
    out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
  sqlite3_finalize(s);
  return out;
}

TEST(WriteRulesKilled, EveryRuleIsWholeOrAbsentAfterAKillAtAnyMoment) {
  test::TempDir dir;
  make_current(1);
  open_all();  // the tables are there before the first kill
  close_all();
  std::mt19937 random(20261222);
  int32_t next_id = 1;
  for (int round = 0; round < 20; ++round) {
    pid_t pid = fork();
    if (pid == 0) {
      open_all();
      for (int32_t id = next_id + round * 100000;; ++id) {
        add_item_with_tasks_and_note(id);
        if (id % 3 == 0) delete_item(id - 1);
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5 + random() % 40));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open("DATA/SET00001.db", &db), SQLITE_OK);
    EXPECT_EQ(one(db, "PRAGMA integrity_check"), "ok") << "round " << round;
    // Every item has all its tasks and its note; nothing is left of a deleted one.
    EXPECT_EQ(one(db, "SELECT count(*) FROM INVEN i LEFT JOIN (SELECT INVID, count(*) AS n FROM DATES GROUP BY INVID) d "
                      "ON d.INVID = i.INVID WHERE coalesce(d.n, 0) <> 3"),
              "0")
        << "round " << round;
    EXPECT_EQ(one(db, "SELECT count(*) FROM (SELECT INVID FROM INVEN EXCEPT SELECT SYSID FROM NOTES)"), "0")
        << "round " << round;
    EXPECT_EQ(one(db, "SELECT count(*) FROM (SELECT INVID FROM DATES EXCEPT SELECT INVID FROM INVEN)"), "0")
        << "round " << round;
    EXPECT_EQ(one(db, "SELECT count(*) FROM (SELECT SYSID FROM NOTES EXCEPT SELECT INVID FROM INVEN)"), "0")
        << "round " << round;
    sqlite3_close(db);
  }
  open_all();
  EXPECT_GT(file::INVEN.records(), 0);
  close_all();
}

}  // namespace
}  // namespace inv::data

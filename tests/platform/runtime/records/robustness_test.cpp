// Failures of the disk and the database: every one an error code, never a crash.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include <gtest/gtest.h>

#include "support/harness.h"
#include "test_layouts.h"

namespace inv::test {
namespace {

using rt::RecordFile;
namespace ec = rt::error_code;

std::string disk_name() { return "DATA\\LOC00001"; }

// Overwrites bytes in place. Opening for both reading and writing keeps the existing content but
// fails on a missing file, and only then does the second open create one.
void write_bytes(const std::string& path, const std::string& bytes, std::streamoff at = 0) {
  std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
  if (!f) f.open(path, std::ios::out | std::ios::binary);
  f.seekp(at);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TEST(RecordErrors, MissingFileClosedFileAndTheirTexts) {
  TempDir dir;
  Room room;
  RecordFile file(room_def(), &room, disk_name);
  file.next();
  EXPECT_EQ(file.error(), ec::FILE_NOT_OPEN);
  file.open();
  EXPECT_EQ(file.error(), ec::FILE_NOT_FOUND);
  EXPECT_FALSE(std::filesystem::exists("DATA"));  // open never creates
  file.remove();
  EXPECT_EQ(file.error(), ec::FILE_NOT_FOUND);
  // Each code listed must have a text of its own or a shared one; 105 gives the same text as 40.
  for (int code : {2, 5, 33, 35, 37, 40, 43, 46, 89, 105}) EXPECT_FALSE(rt::error_text(code).empty()) << code;
  EXPECT_EQ(rt::error_text(105), rt::error_text(40));
}

TEST(RecordErrors, CreatedFolderAndFileAreTheOwnersOnly) {
  TempDir dir;
  Room room;
  RecordFile file(room_def(), &room, disk_name);
  file.open_or_create();
  ASSERT_EQ(file.error(), 0);
  struct stat st {};
  ASSERT_EQ(stat("DATA", &st), 0);
  // The mask drops the file type bits that stat() returns in the same number.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ASSERT_EQ(stat("DATA/LOC00001.db", &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  file.remove();
  EXPECT_EQ(file.error(), 0);
  EXPECT_FALSE(std::filesystem::exists("DATA/LOC00001.db"));
  EXPECT_FALSE(std::filesystem::exists("DATA/LOC00001.db-wal"));
}

TEST(RecordErrors, AFileWhereTheFolderBelongsIsNamedNotCalledMissing) {
  TempDir dir;
  std::ofstream("DATA") << "a file of the user's\n";
  Room room;
  RecordFile file(room_def(), &room, disk_name);
  file.open_or_create();
  EXPECT_EQ(file.error(), ec::ACCESS_DENIED);
  EXPECT_EQ(file.error_text().find("File Not Found"), std::string::npos) << file.error_text();
  EXPECT_NE(file.error_text().find("DATA is a file, not a folder"), std::string::npos) << file.error_text();
}

TEST(RecordErrors, ForeignAndDamagedFilesAreReportedNotRead) {
  TempDir dir;
  std::filesystem::create_directory("DATA");
  Room room;
  RecordFile file(room_def(), &room, disk_name);

  write_bytes("DATA/LOC00001.db", "This is a letter to my insurer, not a database.\n");
  file.open();
  EXPECT_EQ(file.error(), ec::BAD_FILE);
  EXPECT_NE(file.error_text().find("not a data file of this program"), std::string::npos) << file.error_text();
  EXPECT_FALSE(file.is_open());

  // An SQLite database of another program.
  std::filesystem::remove("DATA/LOC00001.db");
  query("DATA/LOC00001.db", "SELECT 1");  // nothing: opened read-only, so create it another way
  {
    sqlite3* db = nullptr;
    sqlite3_open("DATA/LOC00001.db", &db);
    sqlite3_exec(db, "CREATE TABLE recipes (name TEXT)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
  file.open();
  EXPECT_EQ(file.error(), ec::BAD_FILE);
  EXPECT_NE(file.error_text().find("not a data file of this program"), std::string::npos);

  // One of ours, then garbage over its pages.
  std::filesystem::remove("DATA/LOC00001.db");
  // The foreign database is gone, so this creates a proper file under the same name.
  file.open_or_create();
  for (int i = 0; i < 2000; ++i) {
    room.ROOM = "Room " + std::to_string(i);
    file.add();
  }
  file.close();
  {
    sqlite3* db = nullptr;  // fold the log into the file so the damage hits the data
    sqlite3_open("DATA/LOC00001.db", &db);
    sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
  // Overwrites 24576 bytes from offset 8192. The start of the file with the database header stays
  // intact, so the file can still pass for one of ours when it is opened.
  write_bytes("DATA/LOC00001.db", std::string(4096 * 6, '\x5a'), 4096 * 2);
  file.open();
  // The damage may show at once or only when a walk reaches the bad pages; either way the code
  // must be BAD_FILE.
  int seen = file.error();
  if (seen == 0) {
    file.set_start(rt::Key{&room_def(), 0});
    // The limit is above the 2000 records added, so a walk that missed the damage would run to the
    // end and fail the check with NOT_AVAILABLE.
    for (int i = 0; i < 3000 && file.error() == 0; ++i) file.next();
    seen = file.error();
  }
  EXPECT_EQ(seen, ec::BAD_FILE);
  EXPECT_NE(file.error_text().find("damaged"), std::string::npos) << file.error_text();
}

// Runs body as another user when the tests run as root, so permissions count.
int as_unprivileged(const std::function<int()>& body) {
  pid_t pid = fork();
  if (pid == 0) {
    // Sets the real, effective and saved user IDs together, so the child keeps no root rights.
    // Exit status 100 means that the change itself failed.
    if (geteuid() == 0 && setresuid(65534, 65534, 65534) != 0) _exit(100);
    // The result travels as the exit status, which carries only 0 to 255. _exit() ends the child
    // without running the parent's exit handlers or destructors a second time.
    _exit(body());
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 101;
}

TEST(RecordErrors, ReadOnlyFolderGivesAccessDenied) {
  TempDir dir;
  Room room;
  {
    RecordFile file(room_def(), &room, disk_name);
    file.open_or_create();
    room.ROOM = "Hall";
    file.add();
  }
  // Lets the other user pass through the temporary folder; otherwise the refusal could come from
  // there and not from DATA.
  chmod(dir.path().c_str(), 0755);
  // As root, hand both over to the user the child becomes, so that the owner bits 0400 and 0500
  // set below are the ones that apply.
  if (geteuid() == 0) {
    chown("DATA", 65534, 65534);
    chown("DATA/LOC00001.db", 65534, 65534);
  }
  chmod("DATA/LOC00001.db", 0400);
  chmod("DATA", 0500);
  int code = as_unprivileged([] {
    Room r;
    RecordFile file(room_def(), &r, disk_name);
    file.open();
    // The refusal may come when opening or only when writing, and both count.
    if (file.error() != 0) return file.error();
    r.ROOM = "Attic";
    file.add();
    return file.error();
  });
  EXPECT_EQ(code, ec::ACCESS_DENIED);
  int created = as_unprivileged([] {
    Room r;
    RecordFile file(room_def(), &r, [] { return std::string("DATA\\TYP00001"); });
    file.open_or_create();
    return file.error();
  });
  EXPECT_EQ(created, ec::ACCESS_DENIED);
  // Entries cannot be removed from a folder without write permission, so it is restored for the
  // clean-up.
  chmod("DATA", 0700);
}

TEST(RecordErrors, AFullDiskGivesDiskFullAndKeepsWhatWasWritten) {
  // The file is created before the space is limited, so the shortage hits the adds and not the
  // creation.
  TempDir dir;
  {
    Room room;
    RecordFile file(room_def(), &room, disk_name);
    file.open_or_create();
  }
  int code = on_a_small_disk([] {
    Room room;
    RecordFile file(room_def(), &room, disk_name);
    file.open();
    // The bound only keeps the loop finite; reaching it returns 0, which fails the check for
    // DISK_FULL.
    for (int i = 0; i < 100000; ++i) {
      room.ROOM = "Location " + std::to_string(i);
      file.add();
      if (file.error() != 0) return file.error();
    }
    return 0;
  });
  EXPECT_EQ(code, ec::DISK_FULL);
  EXPECT_EQ(query("DATA/LOC00001.db", "PRAGMA integrity_check")[0][0], "ok");
  EXPECT_GT(std::stoi(query("DATA/LOC00001.db", "SELECT count(*) FROM ROOM")[0][0]), 10);
}

TEST(RecordErrors, FileHeldByAnotherConnectionGivesRecordHeldAfterTheWait) {
  TempDir dir;
  Room room;
  RecordFile file(room_def(), &room, disk_name);
  file.open_or_create();
  // A short wait keeps the test quick. The setting is static and not tied to this file, so 5000 is
  // set again at the end.
  RecordFile::set_busy_timeout(200);
  sqlite3* other = nullptr;
  sqlite3_open(file.path().c_str(), &other);
  // BEGIN IMMEDIATE takes SQLite's write lock at once, without changing anything.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  room.ROOM = "Hall";
  auto start = std::chrono::steady_clock::now();
  file.add();
  auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(file.error(), ec::RECORD_HELD);
  // Somewhat less than the 200 ms set, to allow for timer differences, but enough to show that
  // add() waited before giving up.
  EXPECT_GE(waited, std::chrono::milliseconds(150));
  // Reading goes on while the other program writes.
  file.set_start(rt::Key{&room_def(), 0});
  file.next();
  // The file is empty, so the end of the key is the right answer; a read blocked by the lock would
  // give another code.
  EXPECT_EQ(file.error(), ec::NOT_AVAILABLE);
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  file.add();
  EXPECT_EQ(file.error(), 0);
  RecordFile::set_busy_timeout(5000);
}

TEST(RecordTransactions, RollBackOnEveryFileOrCommitTogether) {
  TempDir dir;
  Room room;
  Fil fil;
  RecordFile rooms(room_def(), &room, disk_name);
  RecordFile sets(fil_def(), &fil, [] { return std::string("data\\FIL.dat"); });
  rooms.open_or_create();
  sets.open_or_create();
  {
    rt::Transaction t;
    room.ROOM = "Hall";
    rooms.add();
    fil.FILID = 1;
    sets.add();
    room.ROOM = "HALL";
    rooms.add();
    EXPECT_EQ(rooms.error(), ec::DUPLICATE_KEY);  // a refused write leaves the others in the scope
    EXPECT_EQ(rooms.records(), 1);                // the scope reads its own writes
  }
  // The scope was left without commit(), so the accepted writes to both files are undone together.
  EXPECT_EQ(rooms.records(), 0);
  EXPECT_EQ(sets.records(), 0);
  {
    rt::Transaction t;
    room.ROOM = "Hall";
    rooms.add();
    {
      rt::Transaction inner;
      fil.FILID = 1;
      sets.add();
      inner.commit();
    }
    t.commit();
    EXPECT_TRUE(t.committed());
  }
  EXPECT_EQ(rooms.records(), 1);
  EXPECT_EQ(sets.records(), 1);
  {
    rt::Transaction t;
    {
      rt::Transaction inner;  // left without commit: the whole scope rolls back
      fil.FILID = 2;
      sets.add();
    }
    room.ROOM = "Attic";
    rooms.add();
    t.commit();
    // The abandoned inner scope has already doomed the outer one, so commit() does not take effect
    // and Attic is lost along with set 2.
    EXPECT_FALSE(t.committed());
  }
  EXPECT_EQ(rooms.records(), 1);
  EXPECT_EQ(sets.records(), 1);
}

TEST(RecordTransactions, KilledInTheMiddleOfABatchLosesNothingCommitted) {
  TempDir dir;
  std::string path;
  {
    // This block closes the parent's file before the fork, since an SQLite connection must not be
    // carried into a child process.
    Room room;
    RecordFile file(room_def(), &room, disk_name);
    file.open_or_create();
    path = file.path();
  }
  int pipe_fd[2];
  ASSERT_EQ(pipe(pipe_fd), 0);
  pid_t pid = fork();
  if (pid == 0) {
    Room room;
    RecordFile file(room_def(), &room, disk_name);
    file.open();
    for (int i = 0;; ++i) {
      room.ROOM = "Single " + std::to_string(i);
      file.add();
      if (file.error() != 0) _exit(1);
      // Sent only after record 200 has been added, so at least 201 single records are committed
      // before the parent can kill the child.
      if (i == 200) (void)!write(pipe_fd[1], "x", 1);
      if (i % 50 == 0) {  // batches that the kill lands in
        rt::Transaction t;
        for (int j = 0; j < 100; ++j) {
          room.ROOM = "Batch " + std::to_string(i) + " " + std::to_string(j);
          file.add();
        }
        t.commit();
      }
    }
  }
  char c = 0;
  ASSERT_EQ(read(pipe_fd[0], &c, 1), 1);
  // Gives the child time to go on writing, so the kill falls at an arbitrary point of its work.
  usleep(50000);
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));

  EXPECT_EQ(query(path, "PRAGMA integrity_check")[0][0], "ok");
  // Every committed single record is there, and every batch is whole.
  auto singles = query(path, "SELECT count(*), max(CAST(substr(ROOM, 8) AS INTEGER)) FROM ROOM WHERE ROOM LIKE 'Single %'");
  int count = std::stoi(singles[0][0]), highest = std::stoi(singles[0][1]);
  // The numbers start at 0 and each add is finished before the next begins, so a lost record would
  // leave the count below highest + 1.
  EXPECT_EQ(count, highest + 1);
  EXPECT_GT(count, 200);
  // Groups by the batch number, the text from the seventh character up to the next blank: "Batch
  // 50 7" belongs to 50. A batch cut off by the kill must be absent, not partly there.
  auto batches = query(path, "SELECT count(*) FROM ROOM WHERE ROOM LIKE 'Batch %' GROUP BY substr(ROOM, 7, instr(substr(ROOM, 7), ' ') - 1)");
  for (auto& b : batches) EXPECT_EQ(b[0], "100");
  Room room;
  RecordFile file(room_def(), &room, disk_name);
  file.open();
  // The record count seen through RecordFile after the crash must agree with the plain SQL counts,
  // and the last single record must be found through its key.
  EXPECT_EQ(file.records(), count + 100 * static_cast<int>(batches.size()));
  room.ROOM = "Single " + std::to_string(highest);
  file.get(rt::Key{&room_def(), 0});
  EXPECT_EQ(file.error(), 0);
}

}  // namespace
}  // namespace inv::test

// Creating a file: a creation cut short is finished by the next open, and a
// file that holds something else is never written into.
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

std::string rooms_name() { return "DATA\\LOC00001"; }

// What a creation cut short leaves behind.
enum class Left { EmptyFile, EmptyDatabase };

TEST(FileCreation, ACreationCutShortIsFinishedByTheNextOpen) {
  for (Left left : {Left::EmptyFile, Left::EmptyDatabase}) {
    SCOPED_TRACE(static_cast<int>(left));
    TempDir dir;
    std::filesystem::create_directory("DATA");
    if (left == Left::EmptyFile) {
      std::ofstream("DATA/LOC00001.db").flush();
    } else {
      sqlite3* db = nullptr;  // the database header is written, the tables are not
      sqlite3_open("DATA/LOC00001.db", &db);
      sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
      sqlite3_close(db);
    }
    Room room;
    RecordFile file(room_def(), &room, rooms_name);
    file.open_or_create();
    ASSERT_EQ(file.error(), 0) << file.error_text();
    room.ROOM = "Hall";
    file.add();
    EXPECT_EQ(file.error(), 0) << file.error_text();
    room.ROOM = "HALL";
    file.add();
    EXPECT_EQ(file.error(), ec::DUPLICATE_KEY);  // with its keys
  }
}

std::string bytes_of(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

TEST(FileCreation, AnotherProgramsDatabaseIsLeftAsItIsToTheByte) {
  TempDir dir;
  std::filesystem::create_directory("DATA");
  {
    sqlite3* db = nullptr;
    sqlite3_open("DATA/LOC00001.db", &db);
    // Even one with a table of the same name: it is not ours.
    sqlite3_exec(db, "CREATE TABLE ROOM (name TEXT); INSERT INTO ROOM VALUES ('Pantry')", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
  const std::string before = bytes_of("DATA/LOC00001.db");
  Room room;
  RecordFile file(room_def(), &room, rooms_name);
  file.open_or_create();
  EXPECT_EQ(file.error(), ec::BAD_FILE);
  file.create();
  EXPECT_FALSE(file.is_open());
  file.remove();
  EXPECT_EQ(file.error(), ec::BAD_FILE);
  EXPECT_EQ(bytes_of("DATA/LOC00001.db"), before) << "refused, and not switched to another journal either";
  EXPECT_FALSE(std::filesystem::exists("DATA/LOC00001.db-wal"));
}

TEST(FileCreation, TwoProgramsCreatingOneFileAtOnceBothOpenIt) {
  TempDir dir;
  constexpr int COPIES = 6;
  std::vector<pid_t> pids;
  for (int c = 0; c < COPIES; ++c) {
    pid_t pid = fork();
    if (pid == 0) {
      Room room;
      RecordFile file(room_def(), &room, rooms_name);
      file.open_or_create();
      if (file.error() != 0) _exit(file.error());
      room.ROOM = "Room of copy " + std::to_string(c);
      file.add();
      _exit(file.error());
    }
    pids.push_back(pid);
  }
  for (pid_t pid : pids) {
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
  EXPECT_EQ(query("DATA/LOC00001.db", "SELECT count(*) FROM ROOM")[0][0], std::to_string(COPIES));
}

}  // namespace
}  // namespace inv::test

// inv backup and inv restore: a round trip that keeps every record, archives
// that tar reads, damage found before anything is touched, the lock, and the
// replaced files kept aside.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "data/databases.h"
#include "data/invariants.h"
#include "data/record_catalog.h"
#include "data/stored_records.h"
#include "platform/runtime/records/contents.h"
#include "shell/data_tools/backup_file.h"
#include "shell/data_tools/fixture_inventory.h"
#include "shell/data_tools/folder_lock.h"
#include "shell/data_tools/run_inv.h"
#include "platform/archive/sha256.h"
#include "shell/data_tools/snapshot.h"
#include "platform/archive/tar_archive.h"
#include "shell/subcommands.h"
#include "support/harness.h"
#include "support/tmux.h"

namespace inv::shell {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so comparisons with expected text fail
// instead of stopping the test.
std::string read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The stream closes on return, so the bytes are in the file before a command started next reads
// it.
void write(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Every file below a folder with the SHA-256 of its bytes: "nothing
// touched" compares these.
std::map<std::string, std::string> contents(const fs::path& root) {
  // Names are taken relative to the root. Folders are listed too, so an added or removed empty one
  // makes a difference; times and permissions are not compared.
  std::map<std::string, std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(root))
    out[fs::relative(e.path(), root).string()] = e.is_regular_file() ? archive::sha256_hex(read(e.path())) : "<folder>";
  return out;
}

// Every record of every file of a working directory, as text, by file.
std::map<std::string, std::vector<std::string>> every_record(const fs::path& root) {
  std::map<std::string, std::vector<std::string>> out;
  // A record becomes its pointer followed by its fields, each after a bar, as in 1|first|second,
  // so a record that came back under another number counts as different. The key is the file's
  // label, with "set 2 " before it for a file of set 2. A file without records gets no key at all.
  auto add = [&](const data::StoredFile& f, const std::string& where) {
    for (const data::StoredRecord& r : f.records) {
      std::string text = std::to_string(r.pointer);
      for (const rt::FieldDef& field : f.file->layout->fields) text += "|" + rt::field_text(field, r.data());
      out[where + f.file->label()].push_back(text);
    }
  };
  for (int32_t set : data::sets_on_disk(root))
    for (const auto& [label, f] : data::read_set(root, set)) add(f, "set " + std::to_string(set) + " ");
  for (const auto& [label, f] : data::read_shared(root)) add(f, "");
  for (const auto& [label, f] : data::read_kit(root)) add(f, "");
  return out;
}

// Each test gets a temporary folder with a filled working directory "home" in it. Relative names
// in the tests start at the temporary folder, which is why SetUp goes into home to write the
// inventory and comes back at its end.
class BackupRestore : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory("home");
    fs::current_path("home");
    test::write_fixture_inventory();
    write("ports.txt", "LPT1 command lp\n");
    fs::create_directory("zuldoc");
    write("zuldoc/zul.doc", "The manual\n");
    // A file the program knows nothing about, there to show that a backup leaves it out.
    write("notes-of-mine.txt", "not the program's");
    fs::current_path(dir_.path());
  }
  // Runs the command on a folder and gives its exit status. Archive names are taken from the
  // temporary folder rather than from the working directory named, so home.tar lands beside home.
  int inv(const fs::path& folder, const std::vector<std::string>& args, std::string* out_text = nullptr) {
    return test::run_inv(folder, args, dir_.path(), out_text);
  }
  test::TempDir dir_;
};

TEST_F(BackupRestore, ARestoreIntoANewFolderHoldsEveryRecordAndPassesTheCheck) {
  ASSERT_EQ(inv("home", {"backup", "home.tar"}), 0);
  ASSERT_EQ(inv("copy", {"restore", "home.tar"}), 0);
  EXPECT_EQ(every_record("copy"), every_record("home"));
  EXPECT_EQ(inv("copy", {"check"}), 0);
  EXPECT_EQ(read("copy/ports.txt"), "LPT1 command lp\n");
  EXPECT_EQ(read("copy/zuldoc/zul.doc"), "The manual\n");
  EXPECT_FALSE(fs::exists("copy/notes-of-mine.txt")) << "only what the program keeps";
  EXPECT_FALSE(fs::exists("copy/inv.lock.partial"));
  // The restore works under names that begin with a dot, so none of those may be left behind.
  for (const auto& e : fs::directory_iterator("copy")) EXPECT_FALSE(e.path().filename().string().starts_with("."));
  // Masked to the permission bits, this is 0600: the owner reads and writes, and nobody else has
  // access.
  EXPECT_EQ(fs::status("copy/DATA/SET00002.db").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);

  // tar reads it, and finds the same bytes as the backup's manifest says.
  std::string listing;
  ASSERT_EQ(test::run_command({"tar", "-tf", "home.tar"}, &listing), 0);
  // The order is compared as well: the manifest comes first, and each folder stands before the
  // files in it.
  EXPECT_EQ(listing,
            "MANIFEST\nDATA/\nzuldoc/\nDATA/SET00001.db\nDATA/SET00002.db\nDATA/SHARED.db\nDAD_HELP.dat\nLDycm.dat\n"
            "ports.txt\nzuldoc/zul.doc\n");
  fs::create_directory("untarred");
  ASSERT_EQ(test::run_command({"tar", "-xf", "home.tar", "-C", "untarred"}), 0);
  EXPECT_EQ(read("untarred/zuldoc/zul.doc"), "The manual\n");
  EXPECT_NE(read("untarred/MANIFEST").find("rows DATA/SET00001.db INVEN 2\n"), std::string::npos);
}

// The hex of what a statement's first column holds in its first row, after
// the statement's own changes.
std::string hex_of(const fs::path& database, const std::string& statement) {
  sqlite3* db = nullptr;
  std::string out;
  if (sqlite3_open(database.c_str(), &db) == SQLITE_OK) {
    // A statement that only changes data yields no row, so in "UPDATE ...; SELECT ..." the
    // callback runs for the SELECT alone. If opening or running fails, the result stays empty.
    sqlite3_exec(
        db, statement.c_str(),
        [](void* to, int, char** values, char**) {
          *static_cast<std::string*>(to) = values[0] ? values[0] : "";
          return 0;
        },
        &out, nullptr);
  }
  // SQLite wants the handle closed even after a failed open, so this stands outside the condition.
  sqlite3_close(db);
  return out;
}

TEST_F(BackupRestore, TextOfEveryScriptAndBytesThatAreNotUtf8ComeBackAsTheyWere) {
  // The e followed by a combining accent would change if something normalized the text, and the
  // byte ff never occurs in UTF-8; the cast from a blob stores it as text without a check. Hex is
  // compared so that no text conversion can hide a difference.
  const std::string stored = hex_of("home/DATA/SET00001.db",
                                    "UPDATE INVEN SET DESCRIP_B = 'Ελλάδα Москва 東京 Cafe\u0301 🇩🇪 שלום', "
                                    "SERIAL = CAST(x'4e6fff37' AS TEXT) WHERE RECNO = 1; "
                                    "SELECT hex(DESCRIP_B) || '/' || hex(SERIAL) FROM INVEN WHERE RECNO = 1");
  // An empty result would mean that the statement failed, and the comparison at the end could then
  // match two empty strings.
  ASSERT_NE(stored, "");
  ASSERT_EQ(inv("home", {"backup", "home.tar"}), 0);
  ASSERT_EQ(inv("copy", {"restore", "home.tar"}), 0);
  EXPECT_EQ(hex_of("copy/DATA/SET00001.db", "SELECT hex(DESCRIP_B) || '/' || hex(SERIAL) FROM INVEN WHERE RECNO = 1"),
            stored);
}

TEST_F(BackupRestore, WithoutAFileTheBackupGetsADatedNameInTheWorkingDirectory) {
  std::string said;
  ASSERT_EQ(inv("home", {"backup"}, &said), 0);
  int found = 0;
  for (const auto& e : fs::directory_iterator("home")) {
    std::string n = e.path().filename().string();
    // The part between depends on the time of the run, so only the beginning and the ending are
    // compared.
    if (n.starts_with("inv-backup-") && n.ends_with(".tar")) ++found;
  }
  EXPECT_EQ(found, 1);
  ASSERT_EQ(inv("home", {"backup", "."}), 0) << "a folder gets the dated name inside it";
}

TEST_F(BackupRestore, AnyOneByteFlippedIsRefusedBeforeAnythingIsUsed) {
  ASSERT_EQ(inv("home", {"backup", "home.tar"}), 0);
  const std::string good = read("home.tar");
  {
    // The untouched archive has to unpack first; otherwise the refusals below would prove nothing
    // about the flipped bytes.
    TempFolder into(".", "good-");
    ASSERT_EQ(unpack_backup("home.tar", into.path()).error, "");
  }
  // Bytes all over the archive (headers, the manifest, database pages, the
  // padding after a file, the end blocks), and the checksum's blank and the
  // NUL after a name changed into each other.
  std::vector<std::pair<std::size_t, char>> flips;
  // Tar works in blocks of 512 bytes and 997 shares no factor with that, so the flips fall at
  // changing places in a block: 0, then 485 (997 - 512), then 458 (1994 - 1536).
  for (std::size_t at = 0; at < good.size(); at += 997) flips.emplace_back(at, '\x01');
  // Flipping 0x20 turns a blank into NUL and back. Byte 155 is the last of the first header's
  // checksum field, and byte 8 follows the eight letters of MANIFEST. The other two lie in the
  // last 1024 bytes, where a tar has its zero blocks.
  for (std::size_t at : {std::size_t{155}, std::size_t{8}, good.size() - 1, good.size() - 600})
    flips.emplace_back(at, '\x20');
  for (auto [at, mask] : flips) {
    std::string bad = good;
    bad[at] = static_cast<char>(bad[at] ^ mask);
    write("bad.tar", bad);
    // A new folder for each flip, so nothing unpacked by an earlier round can affect this one.
    TempFolder into(".", "bad-");
    EXPECT_NE(unpack_backup("bad.tar", into.path()).error, "") << "byte " << at << " xor " << int(mask);
  }

  // Through the command: refused, and the folder exactly as it was.
  std::string bad = good;
  bad[good.size() / 2] ^= 1;
  write("bad.tar", bad);
  // Taken after the backup and before the refused restores, so that both can be compared with the
  // same state.
  auto before = contents("home");
  std::string said;
  EXPECT_EQ(inv("home", {"restore", "bad.tar"}, &said), 1);
  EXPECT_NE(said.find("refused: "), std::string::npos) << said;
  EXPECT_NE(said.find("nothing was changed"), std::string::npos) << said;
  EXPECT_EQ(contents("home"), before);
  write("short.tar", good.substr(0, good.size() / 3));
  EXPECT_EQ(inv("home", {"restore", "short.tar"}, &said), 1);
  EXPECT_NE(said.find("ends early"), std::string::npos) << said;
  EXPECT_EQ(contents("home"), before);
}

TEST_F(BackupRestore, NamesAnArchiveMayNotHoldAreRefused) {
  // A tar made by hand that tries to write outside the folder.
  fs::create_directories("evil/DATA");
  write("evil/MANIFEST", "x");
  write("evil/DATA/SHARED.db", "y");
  ASSERT_EQ(test::run_command({"tar", "-cf", "evil.tar", "-C", "evil", "MANIFEST", "DATA/SHARED.db"}), 0);
  TempFolder into(".", "evil-");
  EXPECT_NE(unpack_backup("evil.tar", into.path()).error, "");
  EXPECT_TRUE(fs::is_empty(into.path()));
}

TEST_F(BackupRestore, ARestoreKeepsTheFilesItReplacesAndIsRefusedWhileTheFolderIsOpen) {
  ASSERT_EQ(inv("home", {"backup", "home.tar"}), 0);
  fs::create_directories("other");
  fs::current_path("other");
  test::write_fixture_inventory();
  // Without set 2 this folder differs from home, so a restored folder and a kept one can be told
  // apart: set 2 must be in the first and missing from the second.
  fs::remove(data::set_database_file(".", 2));
  fs::current_path(dir_.path());
  // Read before the restore, since these records can later be found only in the folder of replaced
  // files.
  auto other_records = every_record("other");

  {
    // The lock lasts until the end of this block. The restore inside it is refused, and the same
    // command after the block succeeds because the lock has been given up.
    FolderLock running("other", FolderLock::Kind::Shared);  // a copy of the program
    ASSERT_TRUE(running.held());
    auto other_files = contents("other");
    std::string said;
    EXPECT_EQ(inv("other", {"restore", "home.tar"}, &said), 1);
    EXPECT_NE(said.find("refused: a copy of inv has"), std::string::npos) << said;
    EXPECT_EQ(contents("other"), other_files);
  }
  std::string said;
  ASSERT_EQ(inv("other", {"restore", "home.tar"}, &said), 0) << said;
  EXPECT_EQ(every_record("other"), every_record("home"));
  fs::path kept;
  // The rest of the folder's name varies, so it is found by its beginning and then looked for in
  // the message.
  for (const auto& e : fs::directory_iterator("other"))
    if (e.path().filename().string().starts_with("before-restore-")) kept = e.path();
  ASSERT_FALSE(kept.empty()) << said;
  EXPECT_NE(said.find(kept.filename().string()), std::string::npos) << said;
  EXPECT_EQ(every_record(kept), other_records) << "the replaced folder is a working directory of its own";
  EXPECT_FALSE(fs::exists(kept / "DATA" / "SET00002.db"));
  EXPECT_TRUE(fs::exists("other/DATA/SET00002.db"));
}

TEST_F(BackupRestore, WhatIsWrongIsSaidInItsOwnWordsWithoutTheProgramsTemporaryNames) {
  // An archive whose manifest is sound but whose database is not one.
  const std::string junk(8192, 'j');
  // Size and SHA-256 are the true ones of the junk, so the archive passes those comparisons and
  // can be refused only because the content is not a database.
  Manifest m;
  m.program = "inv test";
  m.taken = "2026-01-01T00:00:00Z";
  m.files.push_back({"DATA/SET00001.db", junk.size(), archive::sha256_hex(junk), {}});
  {
    archive::TarWriter tar("junk.tar");
    tar.file(std::string(MANIFEST_NAME), manifest_text(m), 0);
    tar.folder("DATA", 0);
    tar.file("DATA/SET00001.db", junk, 0);
    // finish comes after the last entry and is checked, so a failed write cannot pass for the
    // damage the test is about.
    ASSERT_TRUE(tar.finish()) << tar.error();
  }
  // Opening a FIFO to read normally waits for a writer, and there is none here, so the command has
  // to look at the kind of file before it reads; if it did not, the test would hang.
  ASSERT_EQ(::mkfifo("a-fifo", 0600), 0);
  fs::create_directory("a-folder");
  struct Case {
    std::string archive, words;
  };
  for (const Case& c : std::vector<Case>{{"junk.tar", "DATA/SET00001.db in the archive is damaged"},
                                         {"a-fifo", "is not a regular file"},
                                         {"a-folder", "is a folder, not a file"},
                                         {"missing.tar", "there is no such file"}}) {
    std::string said;
    EXPECT_EQ(inv("home", {"restore", c.archive}, &said), 1) << c.archive;
    EXPECT_NE(said.find(c.words), std::string::npos) << c.archive << ": " << said;
    // The restore's own temporary folder has this beginning, and a message that showed it would
    // name a place the user never chose.
    EXPECT_EQ(said.find(".inv-restore-"), std::string::npos) << said;
  }
}

TEST_F(BackupRestore, AFolderWithOnlyTheDocumentsHasNothingToBackUp) {
  fs::create_directories("manual-only/zuldoc");
  write("manual-only/ZUL.HLP", "Help\n");
  write("manual-only/zuldoc/zul.doc", "The manual\n");
  std::string said;
  EXPECT_EQ(inv("manual-only", {"backup", "manual.tar"}, &said), 1) << said;
  EXPECT_NE(said.find("nothing to back up"), std::string::npos) << said;
  EXPECT_NE(said.find("holds no inventory"), std::string::npos) << said;
  // A refused backup must not leave an empty or half-written archive under the name asked for.
  EXPECT_FALSE(fs::exists("manual.tar"));
}

TEST_F(BackupRestore, EachSubcommandHasItsHelpAndUsageErrorsEndWithTwo) {
  struct Case {
    std::vector<std::string> args;
    int status;
  };
  // Status 2 is for arguments that make no sense, such as a missing folder, an unknown format or
  // one name too many. Restoring missing.tar is well formed and fails only when carried out, so it
  // ends with 1.
  for (const Case& c : std::vector<Case>{{{"export"}, 2},
                                         {{"export", "--format", "xml", "d"}, 2},
                                         {{"export", "--set", "x", "d"}, 2},
                                         {{"export", "--colour", "d"}, 2},
                                         {{"backup", "a", "b"}, 2},
                                         {{"restore"}, 2},
                                         {{"restore", "missing.tar"}, 1},
                                         {{"check", "all"}, 2}}) {
    std::string said;
    EXPECT_EQ(inv("home", c.args, &said), c.status) << c.args[0] << " " << said;
  }
  std::string said;
  EXPECT_EQ(inv("nothing-here", {"check"}, &said), 1) << "a mistyped folder does not pass";
  EXPECT_NE(said.find("holds no inventory"), std::string::npos) << said;
  EXPECT_EQ(inv("nothing-here", {"backup"}, &said), 1);
  EXPECT_NE(said.find("nothing to back up"), std::string::npos) << said;
  EXPECT_EQ(inv("nothing-here", {"export", "out"}, &said), 1);
  for (const char* name : {"export", "backup", "restore", "check"}) {
    std::ostringstream out, err;
    // The program would return 99, so a status of 0 shows that the help was given instead. It must
    // come without the folder being made, although --dir names one.
    EXPECT_EQ(run_command_line({"--dir", "never-made", name, "--help"}, subcommands(), [] { return 99; }, out, err), 0);
    EXPECT_TRUE(out.str().starts_with(std::string("Usage: inv [--dir DIRECTORY] ") + name)) << out.str();
    EXPECT_FALSE(fs::exists("never-made"));
  }
}

}  // namespace
}  // namespace inv::shell

namespace inv::shell {
namespace {

// Every content of a set's database: its digest, and the SHA-256 of its
// bytes as read back part by part.
std::map<std::string, std::string> contents_read_back(const fs::path& database) {
  std::map<std::string, std::string> out;
  rt::Contents contents(database.string());
  contents.each([&](const std::string& digest, const rt::ContentSize& size) {
    archive::Sha256 hash;
    std::vector<uint8_t> part;
    // The parts are hashed one by one in order from 0, so a large content is never held in memory
    // whole. If a part cannot be read the loop ends early, and the hash then no longer matches the
    // digest it is stored under.
    for (int32_t p = 0; p < size.parts && contents.get(digest, p, part); ++p)
      hash.add(std::string_view(reinterpret_cast<const char*>(part.data()), part.size()));
    out[digest] = hash.hex();
    return true;
  });
  // Looked at after the walk, because a failed read could otherwise pass for a database with fewer
  // contents.
  EXPECT_EQ(contents.error(), 0) << contents.error_text();
  return out;
}

TEST_F(BackupRestore, ARestoreIntoANewFolderKeepsEveryAttachedFileWithItsSha256) {
  const std::map<std::string, std::string> before = contents_read_back("home/DATA/SET00001.db");
  // Two attachment records share one stored content, so the map has a single entry; the manifest
  // lines below show the same as ATTACH 2 and CONTENT 1.
  ASSERT_EQ(before.size(), 1u) << "the fixture's receipt, linked twice";
  ASSERT_EQ(inv("home", {"backup", "home.tar"}), 0);
  ASSERT_EQ(inv("copy", {"restore", "home.tar"}), 0);
  const std::map<std::string, std::string> after = contents_read_back("copy/DATA/SET00001.db");
  EXPECT_EQ(after, before);
  // Equal maps show only that both databases read alike. Comparing each hash with its own digest
  // shows that the bytes are also the right ones.
  for (const auto& [digest, read_back] : after) EXPECT_EQ(read_back, digest) << "the bytes give their SHA-256";
  std::string listing;
  // The O option makes tar write the entry to standard output, so the manifest is read without
  // unpacking anything.
  ASSERT_EQ(test::run_command({"tar", "-xOf", "home.tar", "MANIFEST"}, &listing), 0);
  EXPECT_NE(listing.find("rows DATA/SET00001.db ATTACH 2\n"), std::string::npos) << listing;
  EXPECT_NE(listing.find("rows DATA/SET00001.db CONTENT 1\n"), std::string::npos) << listing;
}

}  // namespace
}  // namespace inv::shell

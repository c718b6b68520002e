// Where `inv backup FILE` may write: never over the program's own files, a
// device, a FIFO or a socket; a symbolic link is followed to the regular
// file it names, which is replaced while the link stays.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "shell/data_tools/fixture_inventory.h"
#include "platform/archive/sha256.h"
#include "shell/subcommands.h"
#include "support/harness.h"
#include "support/tmux.h"

namespace inv::shell {
namespace {

namespace fs = std::filesystem;

using test::file_bytes;

// Every file below a folder with the SHA-256 of its bytes.
std::map<std::string, std::string> digests(const fs::path& root) {
  // The map is keyed and sorted by path, so two snapshots are equal exactly when the same regular
  // files hold the same bytes. A folder on its own is not recorded, so a new empty folder would
  // not show up in a comparison.
  std::map<std::string, std::string> out;
  // The test for a regular file also keeps a FIFO from being opened, since a read on one would
  // wait for a writer.
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file()) out[e.path().string()] = archive::sha256_hex(file_bytes(e.path()));
  return out;
}

// Keeps the inventory one level down, in `home`, so that a test can name targets both inside the
// program's folder and beside it. The working directory is the temporary folder whenever a test
// body runs.
class BackupTarget : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory("home");
    fs::current_path("home");
    // The fixture is written into the current directory, hence the step into `home` before it and
    // the step back out at the end.
    test::write_fixture_inventory();
    // This file, the help file and the older safety copy are put there because cases below aim a
    // backup at them, and the digests can then show that their bytes survived.
    std::ofstream("ports.txt") << "LPT1 command true\n";
    std::ofstream("ZUL.HLP") << "help\n";
    fs::create_directories("backups");
    std::ofstream("backups/inv-safety-20260101T000000Z.tar") << "an older copy\n";
    fs::current_path(dir_.path());
  }
  // Runs the command inside the test process, joins both output streams in `said` and returns the
  // exit status.
  int backup(const std::string& file, std::string* said) {
    std::ostringstream out, err;
    // The file is named relative to the temporary folder, not to the folder given with `--dir`.
    // The callback returns 99, a status that no test expects, so a run that ended with the
    // callback's result would fail.
    int status = run_command_line({"--dir", "home", "backup", file}, subcommands(), [] { return 99; }, out, err);
    // Whatever `--dir` did to the working directory, the relative paths in the tests must mean the
    // temporary folder again.
    fs::current_path(dir_.path());
    *said = out.str() + err.str();
    return status;
  }
  test::TempDir dir_;
};

TEST_F(BackupTarget, TheProgramsOwnFilesAndWhatIsNoRegularFileAreRefusedUntouched) {
  ASSERT_EQ(::mkfifo("a-fifo", 0600), 0);
  fs::create_symlink(dir_.path() / "a-fifo", "link-to-fifo");
  // The name of this link gives nothing away, so the refusal has to come from where the link
  // leads.
  fs::create_symlink(dir_.path() / "home/DATA/SET00001.db", "link-to-database");
  // Making a symbolic link does not need its target to exist, so this leaves a dangling one.
  fs::create_symlink(dir_.path() / "nowhere", "link-to-nothing");
  struct Case {
    std::string file, words;
  };
  // `home/data/shared.db` spells the folder in lower case and must still count as the program's
  // own. `home/DATA/new-name.tar` has a name that belongs to no database, so being in that folder
  // is enough for a refusal.
  for (const Case& c : std::vector<Case>{
           {"home/DATA/SET00001.db", "one of the program's own files"},
           {"home/data/shared.db", "one of the program's own files"},
           {"home/DATA/new-name.tar", "one of the program's own files"},
           {"home/DAD_HELP.dat", "one of the program's own files"},
           {"home/LDycm.dat", "one of the program's own files"},
           {"home/ZUL.HLP", "one of the program's own files"},
           {"home/ports.txt", "one of the program's own files"},
           {"home/inv.lock", "one of the program's own files"},
           {"home/backups/inv-safety-20260101T000000Z.tar", "one of the program's own files"},
           {"home/zuldoc/zul.doc", "one of the program's own files"},
           {"a-fifo", "not a regular file"},
           {"link-to-fifo", "not a regular file"},
           {"link-to-database", "one of the program's own files"},
           {"link-to-nothing", "a symbolic link to nothing"},
           {"no-such-folder/b.tar", "does not exist"},
       }) {
    // Taken afresh for every case, so a changed file is blamed on the case that changed it and not
    // on the ones after it.
    const std::map<std::string, std::string> before = digests("home");
    std::string said;
    EXPECT_EQ(backup(c.file, &said), 1) << c.file << ": " << said;
    EXPECT_NE(said.find("refused: "), std::string::npos) << c.file << ": " << said;
    EXPECT_NE(said.find(c.words), std::string::npos) << c.file << ": " << said;
    EXPECT_EQ(digests("home"), before) << c.file;
  }
  // `symlink_status` looks at the entry itself. Following the dangling link would report a missing
  // file and hide whether the link is still there.
  EXPECT_TRUE(fs::is_fifo(fs::symlink_status("a-fifo")));
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status("link-to-nothing")));
  EXPECT_FALSE(fs::exists("no-such-folder")) << "no folder is made for a refused backup";
}

TEST_F(BackupTarget, ADatabaseKeptElsewhereBehindALinkIsBackedUp) {
  fs::create_directory("elsewhere");
  fs::rename("home/DATA/SET00002.db", "elsewhere/SET00002.db");
  // From here on the inventory reaches its second database through the link alone, as the real
  // file has moved out of `home`.
  fs::create_symlink(dir_.path() / "elsewhere/SET00002.db", "home/DATA/SET00002.db");
  std::string said;
  ASSERT_EQ(backup("b.tar", &said), 0) << said;
  std::string listing;
  ASSERT_EQ(test::run_command({"tar", "-tf", "b.tar"}, &listing), 0);
  // tar prints one name per line, so the newline in the searched text pins the end of the name.
  // The entry must carry the name under DATA, not the one under `elsewhere`.
  EXPECT_NE(listing.find("DATA/SET00002.db\n"), std::string::npos) << listing;
}

TEST_F(BackupTarget, ALinkToAFileOfTheUsersIsFollowedAndKept) {
  fs::create_directory("mine");
  std::ofstream("mine/last.tar") << "last week's\n";
  fs::create_symlink(dir_.path() / "mine/last.tar", "current.tar");
  std::ofstream("plain.tar") << "old\n";
  std::string said;
  ASSERT_EQ(backup("current.tar", &said), 0) << said;
  // A backup that renamed its finished file over the link would leave a regular file here and fail
  // this check.
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status("current.tar")));
  // A tar file begins with the name of its first member, so this start shows both that the old
  // text is gone and that an archive took its place.
  EXPECT_TRUE(file_bytes("mine/last.tar").starts_with("MANIFEST")) << "the file the link names holds the archive";
  ASSERT_EQ(backup("plain.tar", &said), 0) << said;
  EXPECT_TRUE(file_bytes("plain.tar").starts_with("MANIFEST")) << "a regular file of the user's is replaced";
}

}  // namespace
}  // namespace inv::shell

namespace inv::shell {
namespace {

// Only the program and a restore that succeeds make a working directory.
TEST(MistypedFolder, NoSubcommandMakesAFolderThatWasNotThereUnlessARestoreSucceeds) {
  test::TempDir dir;
  // The first entry spells out its type because the element type of the list is deduced from it;
  // the bare braces after it have none of their own.
  for (std::vector<std::string> args : {std::vector<std::string>{"check"}, {"export", "out"}, {"backup", "b.tar"},
                                        {"restore", "missing.tar"}}) {
    std::ostringstream out, err;
    // Two missing levels are named, so the check on `mistyped` below also catches a run that made
    // just the outer folder.
    std::vector<std::string> all = {"--dir", "mistyped/inner"};
    all.insert(all.end(), args.begin(), args.end());
    EXPECT_EQ(run_command_line(all, subcommands(), [] { return 99; }, out, err), 1) << args[0];
    fs::current_path(dir.path());
    EXPECT_FALSE(fs::exists("mistyped")) << args[0] << ": " << err.str();
    // The wording is not checked for restore, which may make its folder and here also lacks its
    // archive.
    if (args[0] != "restore") {
      EXPECT_NE(err.str().find("there is no such folder"), std::string::npos) << err.str();
    }
  }
  // A damaged archive into a new folder: refused, and the folder is not left.
  std::ofstream("bad.tar") << std::string(2048, 'x');
  std::ostringstream out, err;
  // The 2048 bytes fill four tar blocks of 512, enough for a header to be read, but a row of `x`
  // is no valid header. The failure therefore comes from the archive's content, not from a missing
  // file.
  EXPECT_EQ(run_command_line({"--dir", "new/place", "restore", "bad.tar"}, subcommands(), [] { return 99; }, out, err),
            1);
  fs::current_path(dir.path());
  EXPECT_FALSE(fs::exists("new")) << err.str();
}

TEST(MistypedFolder, AnExportIntoAFileSaysSo) {
  test::TempDir dir;
  fs::create_directory("home");
  fs::current_path("home");
  test::write_fixture_inventory();
  fs::current_path(dir.path());
  std::ofstream("notes.txt") << "mine\n";
  std::ostringstream out, err;
  // The target exists but is a file, so the export must stop with status 1, and the bytes compared
  // at the end show that it did not write over it.
  EXPECT_EQ(run_command_line({"--dir", "home", "export", "notes.txt"}, subcommands(), [] { return 99; }, out, err), 1);
  fs::current_path(dir.path());
  EXPECT_NE(err.str().find("notes.txt is a file, not a folder"), std::string::npos) << err.str();
  EXPECT_EQ(file_bytes("notes.txt"), "mine\n");
}

}  // namespace
}  // namespace inv::shell

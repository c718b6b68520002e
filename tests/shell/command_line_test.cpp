#include "shell/command_line.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/harness.h"
#include "support/tmux.h"

namespace inv::shell {
namespace {

namespace fs = std::filesystem;
using Action = CommandLine::Action;

// A table with one subcommand, as later ones are added: it records what it got.
struct Recorded {
  std::vector<std::string> args;
  fs::path ran_in;
};
// Each call of the handler replaces the whole value, so it shows the latest call only. A test has
// to look at it before it runs the subcommand again.
Recorded recorded;

const std::vector<Subcommand>& table() {
  // The vector is made once and lives until the program ends, so the reference handed out here
  // stays good after the call.
  static const std::vector<Subcommand> t = {
      {"check", "[FILE]", "checks the files", [](const std::vector<std::string>& args) {
         recorded = Recorded{args, fs::current_path()};
         return 7;
       }}};
  return t;
}

// One row of the table. The name becomes part of the test's name; arguments are those left over
// for a subcommand; error is a piece of the expected message, and when it is empty the message is
// not looked at.
struct ParseCase {
  const char* name;
  std::vector<std::string> args;
  Action action;
  std::string directory;
  std::vector<std::string> arguments = {};
  std::string error = "";
};

// GoogleTest finds this by the argument's type and uses it to print a failing row; otherwise it
// would print the raw bytes of the struct.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

class Parses : public ::testing::TestWithParam<ParseCase> {};

TEST_P(Parses, ArgumentsToAnAction) {
  const ParseCase& c = GetParam();
  CommandLine l = parse_command_line(c.args, table());
  EXPECT_EQ(l.action, c.action);
  EXPECT_EQ(l.directory, c.directory);
  EXPECT_EQ(l.arguments, c.arguments);
  if (!c.error.empty()) {
    EXPECT_NE(l.error.find(c.error), std::string::npos) << l.error;
  }
  // The subcommand pointer must be set for that action and null for the others, so a row with
  // --help or a wrong option also checks that none was picked.
  EXPECT_EQ(l.subcommand != nullptr, c.action == Action::Subcommand);
}

// The name function turns each row's name into the test's suffix. GoogleTest wants these unique
// within the suite and made of letters, digits and underscores only, so a new row needs such a
// name.
INSTANTIATE_TEST_SUITE_P(
    Cases, Parses,
    ::testing::Values(
        ParseCase{"Nothing", {}, Action::Run, ""},
        ParseCase{"FolderArgument", {"stock"}, Action::Run, "stock"},
        ParseCase{"DirOption", {"--dir", "/tmp/stock"}, Action::Run, "/tmp/stock"},
        ParseCase{"DirOptionWithEquals", {"--dir=stock"}, Action::Run, "stock"},
        ParseCase{"Help", {"--help"}, Action::Help, ""},
        ParseCase{"HelpWins", {"stock", "-h", "--bogus"}, Action::Help, ""},
        ParseCase{"Version", {"--version"}, Action::Version, ""},
        ParseCase{"ShortVersion", {"-V"}, Action::Version, ""},
        ParseCase{"UnknownOption", {"--colour"}, Action::Error, "", {}, "unknown option --colour"},
        ParseCase{"DirWithoutName", {"--dir"}, Action::Error, "", {}, "--dir needs"},
        ParseCase{"DirEmpty", {"--dir="}, Action::Error, "", {}, "--dir needs"},
        ParseCase{"TwoFolders", {"a", "b"}, Action::Error, "", {}, "not a and b"},
        ParseCase{"FolderTwice", {"--dir", "a", "b"}, Action::Error, "", {}, "one working directory"},
        ParseCase{"AFolderThatStartsWithADash", {"--", "-stock"}, Action::Run, "-stock"},
        ParseCase{"Subcommand", {"check"}, Action::Subcommand, ""},
        // --dir is shared by the subcommands, before or after the name; the
        // subcommand's own arguments and options pass through to it.
        ParseCase{"SubcommandWithDir", {"--dir", "stock", "check", "-v", "all"}, Action::Subcommand, "stock",
                  {"-v", "all"}},
        ParseCase{"SubcommandDirAfterIt", {"check", "--dir=stock", "x"}, Action::Subcommand, "stock", {"x"}},
        ParseCase{"AFolderNamedLikeASubcommand", {"--dir", "check"}, Action::Run, "check"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLine, TheDefaultFolderFollowsXdgDataHomeThenHome) {
  // The environment belongs to the whole process, so both variables are saved here and put back at
  // the end for the tests that follow. A missing variable is held as an empty string, since getenv
  // gives null for it and a string cannot be built from null.
  std::string xdg = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
  std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
  setenv("XDG_DATA_HOME", "/srv/data", 1);
  setenv("HOME", "/home/ann", 1);
  EXPECT_EQ(default_directory(), "/srv/data/inv");
  setenv("XDG_DATA_HOME", "relative/data", 1);  // not a base directory: ignored
  EXPECT_EQ(default_directory(), "/home/ann/.local/share/inv");
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(default_directory(), "/home/ann/.local/share/inv");
  EXPECT_NE(help_text(table()).find("(here: /home/ann/.local/share/inv)"), std::string::npos)
      << "--help says which folder";
  if (xdg.empty())
    unsetenv("XDG_DATA_HOME");
  else
    setenv("XDG_DATA_HOME", xdg.c_str(), 1);
  setenv("HOME", home.c_str(), 1);
}

TEST(CommandLine, HelpListsTheSubcommandsAndTheOptions) {
  std::string help = help_text(table());
  EXPECT_TRUE(help.starts_with("Usage: inv [--server CONNINFO] [--dir DIRECTORY] [DIRECTORY]\n")) << help;
  EXPECT_NE(help.find("       inv [--server CONNINFO] [--dir DIRECTORY] check [FILE]\n"), std::string::npos) << help;
  EXPECT_NE(help.find("  check [FILE]   checks the files\n"), std::string::npos) << help;
  for (const char* word : {"--help", "--version", "INV_COLOURS", "ESCDELAY", "XDG_DATA_HOME"})
    EXPECT_NE(help.find(word), std::string::npos) << word;
  EXPECT_EQ(help_text({}).find("Subcommands"), std::string::npos) << "no section without subcommands";
}

TEST(CommandLine, RunsInTheFolderMadeForTheUserAlone) {
  test::TempDir dir;
  fs::path target = dir.path() / "new" / "stock";
  std::ostringstream out, err;
  bool ran = false;
  fs::path ran_in;
  int status = run_command_line({"--dir", target.string()}, table(),
                                [&] {
                                  ran = true;
                                  ran_in = fs::current_path();
                                  return 3;
                                },
                                out, err);
  // The run has changed the working directory of the whole process, so the test goes back before
  // it uses the temporary folder again.
  fs::current_path(dir.path());
  EXPECT_EQ(status, 3);
  EXPECT_TRUE(ran);
  EXPECT_EQ(ran_in, target);
  // Both levels were missing and had to be made, so both are looked at: a parent with wider
  // permissions would fail here. The mask 0777 leaves out the file type bits that st_mode also
  // holds.
  for (const fs::path& p : {dir.path() / "new", target}) {
    struct stat st {};
    ASSERT_EQ(stat(p.c_str(), &st), 0) << p;
    EXPECT_EQ(st.st_mode & 0777, 0700u) << p;
  }
  EXPECT_EQ(err.str(), "");

  // The program would return 0 here and the handler returns 7, so the status tells which one ran.
  // The --dir pair stands between the name and "all", and only "all" may reach the handler.
  status = run_command_line({"check", "--dir", target.string(), "all"}, table(), [] { return 0; }, out, err);
  fs::current_path(dir.path());
  EXPECT_EQ(status, 7);
  EXPECT_EQ(recorded.args, std::vector<std::string>{"all"});
  EXPECT_EQ(recorded.ran_in, target);
}

TEST(CommandLine, HelpVersionAndErrorsNeedNoTerminalAndNoFolder) {
  test::TempDir dir;
  bool ran = false;
  auto program = [&] {
    ran = true;
    return 0;
  };
  std::ostringstream out, err;
  EXPECT_EQ(run_command_line({"--version"}, table(), program, out, err), 0);
  EXPECT_EQ(out.str(), "inv 1.0\n");
  // Emptied so that the search below sees the help text alone and not the version line.
  out.str("");
  EXPECT_EQ(run_command_line({"--help"}, table(), program, out, err), 0);
  EXPECT_NE(out.str().find("Usage: inv"), std::string::npos);
  EXPECT_EQ(run_command_line({"--frobnicate"}, table(), program, out, err), EXIT_USAGE);
  EXPECT_NE(err.str().find("inv: unknown option --frobnicate\nUsage: inv"), std::string::npos) << err.str();
  EXPECT_FALSE(ran);
  EXPECT_TRUE(test::holds_only_stand_ins(dir.path()));
}

TEST(CommandLine, AFolderThatCannotBeUsedIsASetUpFailure) {
  test::TempDir dir;
  std::ofstream("plain-file") << "x";
  std::ostringstream out, err;
  bool ran = false;
  // A folder cannot be made below a regular file, so the set-up fails before the program is
  // called; the message names the part of the path that is in the way.
  int status = run_command_line({"plain-file/stock"}, table(),
                                [&] {
                                  ran = true;
                                  return 0;
                                },
                                out, err);
  EXPECT_EQ(status, EXIT_SET_UP);
  EXPECT_FALSE(ran);
  EXPECT_NE(err.str().find("plain-file is not a directory"), std::string::npos) << err.str();
}

TEST(CommandLine, TheManualPageReadsCleanlyAndNamesWhatHelpNames) {
  const fs::path page = fs::path(INV_SOURCE_DIR) / "doc" / "inv.1";
  std::ifstream in(page);
  ASSERT_TRUE(in) << page;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Hyphens of options are written as \- in the page's source, so the words are searched for in
  // that form.
  for (const char* word : {"\\-\\-dir", "\\-\\-help", "\\-\\-version", "INV_COLOURS", "ESCDELAY", "XDG_DATA_HOME",
                           "~/.local/share/inv", ".B export", ".B backup", ".B restore", ".B check", "INV_SAFETY_COPY",
                           "inv.lock", "backups/"})
    EXPECT_NE(text.find(word), std::string::npos) << word;
  // The word checks above need no tool and have already run, so a machine without groff skips only
  // the formatting check.
  if (test::run_command({"groff", "--version"}) != 0) GTEST_SKIP() << "groff is not installed";
  std::string warnings;
  // groff writes its warnings to standard error: sent to standard output here.
  EXPECT_EQ(test::run_command({"sh", "-c", "groff -man -Tutf8 -ww -z \"$0\" 2>&1", page.string()}, &warnings), 0);
  EXPECT_EQ(warnings, "");
}

}  // namespace
}  // namespace inv::shell

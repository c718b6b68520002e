// The ports file: its words, its lines, its first writing, what stands in
// its place refused, and the defaults as the README shows them.
#include "reports/routing/ports.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/harness.h"

namespace inv::reports {
namespace {

using Words = std::vector<std::string>;

// One line and the words it must split into. The name ends up in the test's name, so it must be
// unique and made of letters, digits or underscores.
struct Split {
  const char* name;
  std::string line;
  Words words;
};

// Lets GoogleTest show a row by its name instead of its raw bytes.
void PrintTo(const Split& s, std::ostream* os) { *os << s.name; }

const Split SPLITS[] = {
    {"Blanks", "  lp  -o   cpi=18 ", {"lp", "-o", "cpi=18"}},
    {"Tabs", "lp\t-d\tx", {"lp", "-d", "x"}},
    {"SingleQuotesKeepEverything", "lp -t 'my \"report\" \\n'", {"lp", "-t", "my \"report\" \\n"}},
    {"DoubleQuotes", "lp -t \"a \\\"b\\\" \\\\ c\"", {"lp", "-t", "a \"b\" \\ c"}},
    {"Backslash", "lp -t a\\ b", {"lp", "-t", "a b"}},
    {"QuotesJoinAWord", "x'a b'\"c\"", {"xa bc"}},
    {"EmptyQuotesAreAWord", "lp ''", {"lp", ""}},
    {"NothingIsExpanded", "echo $(id) `id` *.txt ~ ; | &", {"echo", "$(id)", "`id`", "*.txt", "~", ";", "|", "&"}},
    {"Empty", "   ", {}},
};

class SplitWords : public ::testing::TestWithParam<Split> {};

TEST_P(SplitWords, AsAShellWouldWithoutOne) {
  std::string problem;
  EXPECT_EQ(split_words(GetParam().line, problem), GetParam().words);
  // A line without words also returns an empty list, so the problem text is what tells success
  // from failure.
  EXPECT_EQ(problem, "");
}

INSTANTIATE_TEST_SUITE_P(Each, SplitWords, ::testing::ValuesIn(SPLITS),
                         [](const auto& info) { return std::string(info.param.name); });

// Columns count from 1: in lp -t 'open the quote is the seventh character. No words are returned,
// not even those before the quote.
TEST(SplitWordsUnclosed, SaysWhereTheQuoteOpened) {
  std::string problem;
  EXPECT_TRUE(split_words("lp -t 'open", problem).empty());
  EXPECT_EQ(problem, "a quote opened at column 7 is not closed");
}

// LPT1 to LPT3 are entries 0 to 2 of the table and COM1 to COM4 entries 3 to 6. A faulty line
// spoils only its own port, and the LPT9 line must leave these entries as they are.
TEST(PortsFile, LinesGiveEachPortItsDestination) {
  const PortTable t = parse_ports(
      "# comment\n"
      "\n"
      "  lpt1   command  lp -d 'office printer'\r\n"
      "LPT2 device /dev/usb/lp 0\n"
      "LPT3\n"
      "COM1 printer /dev/ttyS0\n"
      "COM2 command 'open\n"
      "COM3 device\n"
      "COM4 command\n"
      "LPT9 command lp\n");
  using K = Destination::Kind;
  EXPECT_EQ(t[0].kind, K::Command);
  // The port's name is matched in any case of letters, and the carriage return ending the line
  // does not become part of the last argument.
  EXPECT_EQ(t[0].argv, (Words{"lp", "-d", "office printer"}));
  EXPECT_EQ(t[1].kind, K::Device);
  // A device path is the rest of the line, not split into words, so the blank in it stays.
  EXPECT_EQ(t[1].path, "/dev/usb/lp 0");
  EXPECT_EQ(t[2].kind, K::None);
  // A port named with nothing after it is deliberately unset, so it has no problem text, unlike
  // the faulty lines below.
  EXPECT_EQ(t[2].problem, "");
  EXPECT_EQ(t[3].kind, K::None);
  EXPECT_EQ(t[3].problem, "\"printer\" is neither command nor device");
  // The column is counted within the command's text, not the whole line, where the quote would be
  // at 14.
  EXPECT_EQ(t[4].problem, "a quote opened at column 1 is not closed");
  EXPECT_EQ(t[5].problem, "the device has no path");
  EXPECT_EQ(t[6].problem, "the command has no program");
  EXPECT_EQ(destination_summary(t[0]), "lp");
  EXPECT_EQ(destination_summary(t[1]), "/dev/usb/lp 0");
  EXPECT_EQ(destination_summary(t[2]), "not set up");
  // A command is summed up by the last part of its program's path, without the arguments.
  Destination full;
  full.kind = K::Command;
  full.argv = {"/usr/local/bin/myprint", "-x"};
  EXPECT_EQ(destination_summary(full), "myprint");
}

// The encoding line may stand before the device line, as for LPT1, or after it, as for LPT3;
// neither may undo what the other set.
TEST(PortsFile, AnEncodingLineGivesADevicePortItsCodePage) {
  const PortTable t = parse_ports(
      "LPT1 encoding cp850\n"
      "LPT1 device /dev/usb/lp0\n"
      "LPT2 device /dev/usb/lp1\n"
      "LPT3 device /dev/ttyS0\n"
      "LPT3 encoding UTF-8\n"
      "COM1 device /dev/ttyS1\n"
      "COM1 encoding klingon\n"
      "COM2 command lp\n"
      "COM2 encoding cp850\n");
  EXPECT_EQ(t[0].encoding, "cp850");
  EXPECT_EQ(t[0].path, "/dev/usb/lp0");
  EXPECT_EQ(t[1].encoding, "cp437") << "the default";
  EXPECT_EQ(t[2].encoding, "UTF-8");
  // An unknown code page leaves the port without a destination, although its device line was
  // sound.
  EXPECT_EQ(t[3].kind, Destination::Kind::None);
  EXPECT_EQ(t[3].problem, "the code page \"klingon\" is not known");
  EXPECT_EQ(t[4].kind, Destination::Kind::Command) << "a command gets UTF-8 whatever the line says";
}

// The later line replaces the kind of destination outright; the two are not combined.
TEST(PortsFile, ALaterLineForThePortWins) {
  const PortTable t = parse_ports("LPT1 command lp\nLPT1 device /dev/lp0\n");
  EXPECT_EQ(t[0].kind, Destination::Kind::Device);
}

TEST(PortsFile, WrittenOnFirstUseForTheOwnerOnlyThenReadAsItIs) {
  test::TempDir dir;
  std::filesystem::remove(PORTS_FILE);  // the tests' own stand-ins
  const PortTable first = load_ports().table;
  ASSERT_TRUE(std::filesystem::exists(PORTS_FILE));
  struct stat st{};
  ASSERT_EQ(stat(PORTS_FILE, &st), 0);
  // The mask leaves out the file type bits that st_mode also carries.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(first[0].argv, (Words{"lp", "-o", "cpi=18", "-o", "lpi=7"}));
  // Only the first port has a destination by default.
  for (int i = 1; i < PORT_COUNT; ++i) EXPECT_EQ(first[static_cast<std::size_t>(i)].kind, Destination::Kind::None);
  // No temporary file is left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), std::filesystem::directory_iterator()), 1);

  // The temporary stream is closed at the end of this statement, so the text is on file before
  // load_ports reads it. Opening it this way also discards the defaults written above.
  std::ofstream(PORTS_FILE) << "LPT2 device /dev/null\n";
  const PortTable edited = load_ports().table;
  // Once a file exists, the defaults do not fill its gaps: LPT1 has no line here and so no
  // destination.
  EXPECT_EQ(edited[0].kind, Destination::Kind::None);
  EXPECT_EQ(edited[1].path, "/dev/null");
}

TEST(PortsFile, AFolderThatCannotBeWrittenStillHasTheDefaults) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  test::TempDir dir;
  std::filesystem::remove(PORTS_FILE);
  // Read and execute still let the folder be listed and entered; without write permission no file
  // can be created in it.
  std::filesystem::permissions(".", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  const PortTable t = load_ports().table;
  // Write permission comes back before the checks, so a failed one does not leave the folder
  // locked.
  std::filesystem::permissions(".", std::filesystem::perms::owner_all);
  EXPECT_EQ(t[0].kind, Destination::Kind::Command);
  EXPECT_FALSE(std::filesystem::exists(PORTS_FILE));
}

// What stands where the ports file should be is refused at once, never
// waited on (a named pipe without a writer would hold open() for ever) and
// never taken for a missing file (whose defaults print on lp).
TEST(PortsFile, ANamedPipeAFolderOrADeviceIsRefused) {
  test::TempDir dir;
  std::filesystem::remove(PORTS_FILE);
  ASSERT_EQ(mkfifo(PORTS_FILE, 0600), 0);
  Ports p = load_ports();
  EXPECT_EQ(p.problem, "ports.txt cannot be read: it is a named pipe (FIFO), not a file.");
  // Every port must be unset, since a default command left in the table would still print.
  for (const Destination& d : p.table) EXPECT_EQ(d.kind, Destination::Kind::None);
  // One name is used for all three, so each has to go before the next can be made.
  std::filesystem::remove(PORTS_FILE);
  std::filesystem::create_directory(PORTS_FILE);
  EXPECT_EQ(load_ports().problem, "ports.txt cannot be read: it is a folder, not a file.");
  std::filesystem::remove(PORTS_FILE);
  // The link is judged by what it points to. Reading /dev/zero would never reach an end, so it
  // must be refused before any read.
  std::filesystem::create_symlink("/dev/zero", PORTS_FILE);
  EXPECT_EQ(load_ports().problem, "ports.txt cannot be read: it is a device, not a file.");
}

// The lines of the README's ports.txt that are not comments.
std::vector<std::string> readme_ports_lines() {
  // The two literals are joined by the compiler, so INV_SOURCE_DIR has to be defined as a string
  // literal.
  const std::string readme = test::file_bytes(INV_SOURCE_DIR "/README.md");
  const std::size_t heading = readme.find("## Printing and copying reports");
  std::vector<std::string> lines;
  // Without the heading the list stays empty, and the comparison with the defaults then fails, as
  // they have at least the line for LPT1.
  if (heading == std::string::npos) return lines;
  std::istringstream in(readme.substr(heading));
  bool in_block = false;
  for (std::string line; std::getline(in, line);) {
    const bool indented = line.rfind("    ", 0) == 0;
    // Four leading blanks mark a code block in Markdown. Only the first block after the heading is
    // read, and any line without them ends it, even an empty one.
    if (in_block && !indented) break;
    in_block = indented;
    // Position 4 is the first character after the indent, so this drops lines that start with "#"
    // and keeps those with one further on.
    if (indented && line.find('#') != 4) lines.push_back(line.substr(4));
  }
  return lines;
}

TEST(PortsFile, TheReadmeShowsTheDefaultsAsTheyAreWritten) {
  std::vector<std::string> written;
  std::istringstream in(default_ports_text());
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line.front() != '#') written.push_back(line);
  // Vectors compare in order, so the README must list the same lines in the same sequence, while
  // its comments are free to differ.
  EXPECT_EQ(readme_ports_lines(), written);
}

}  // namespace
}  // namespace inv::reports

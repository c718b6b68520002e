// Start-up from INV: the welcome page at the first start only, the
// configuration and the first file set, the main window.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "data/records/invcfg.h"
#include "platform/runtime/keyboard/keys.h"
#include "platform/runtime/values/strings.h"
#include "scenarios/shell_program.h"

namespace inv::test {
namespace {

// The header texts are compared at their full padded width, so remains of a longer name would
// fail. "File: Sample" has 12 characters and needs 13 blanks after it to fill 25; "STANDARD Color"
// fills its 14 exactly, while "USER1 Color" needs 3 blanks.
void expect_main_window(const std::string& set_name, const std::string& colour_set) {
  EXPECT_EQ(Headless::text(1, 1, 25), rt::pad("File: " + set_name, 25)) << Headless::dump();
  EXPECT_EQ(Headless::text(1, 27, 14), rt::pad(colour_set + " Color", 14));
  EXPECT_EQ(Headless::text(3, 4, 9), "  Files  ");
  EXPECT_EQ(Headless::text(3, 15, 11), "  Reports  ");
  EXPECT_EQ(Headless::text(3, 28, 10), "  Set Up  ");
  EXPECT_EQ(Headless::text(3, 40, 13), "  Documents  ");
  EXPECT_EQ(Headless::text(3, 55, 8), "  Exit  ");
  EXPECT_EQ(Headless::text(18, 2, 54), "inv 1.0 - household and office inventory for insurance");
  // The single-line box from row 2 to row 19.
  EXPECT_EQ(Headless::text(2, 1, 1), rt::glyph_text(rt::cp437_cell(218)));
  // Together with the top left corner, this opposite corner fixes the box to rows 2 to 19 and
  // columns 1 to 80.
  EXPECT_EQ(Headless::text(19, 80, 1), rt::glyph_text(rt::cp437_cell(217)));
}

// Both runs use one ShellProgram and so one folder, which is why the second run finds the
// configuration and the set made by the first.
TEST(ShellStart, FirstStartShowsWelcomeOnceAndCreatesConfigurationAndSampleSet) {
  ShellProgram p;
  bool welcome_seen = false;
  // The script is filled before run() and played while the program runs, each check at its place
  // between the keys. The lambda captures by reference, so welcome_seen must outlive the run.
  p.script()
      .check([&] {
        welcome_seen = screen_has("Help: Welcome");
        EXPECT_TRUE(welcome_seen) << Headless::dump();
        // The configuration is added only once the welcome page has closed.
        EXPECT_FALSE(read_configuration().present);
      })
      .key(keys::ESC)
      .check([] {
        EXPECT_FALSE(screen_has("Help: Welcome"));
        expect_main_window("Sample", "STANDARD");
      })
      .key(keys::ESC)
      .key('x');
  EXPECT_EQ(p.run(), 0);
  // Expectations inside a check that never ran would fail nothing; this flag shows that the first
  // check was reached.
  EXPECT_TRUE(welcome_seen);
  StoredConfiguration c = read_configuration();
  EXPECT_TRUE(c.present);
  EXPECT_EQ(c.filid, 1);
  EXPECT_EQ(c.colour_set, "STANDARD");
  EXPECT_EQ(c.set_name, "Sample");

  // A second start in the same folder goes straight to the menu bar.
  p.script()
      .check([] {
        EXPECT_FALSE(screen_has("Welcome")) << Headless::dump();
        expect_main_window("Sample", "STANDARD");
      })
      .key(keys::ESC)
      .key('x');
  EXPECT_EQ(p.run(), 0);
  EXPECT_TRUE(p.script().done());
}

TEST(ShellStart, BlankColourSetNameIsRewrittenWithStandard) {
  ShellProgram p;
  // A record with a blank colour set still counts as a configuration, so no welcome page is
  // expected.
  write_configuration(1, "");
  p.script()
      .check([] {
        EXPECT_FALSE(screen_has("Welcome"));
        // Read while the program is still running: the name must be on disk by the time the main
        // window is up, not just after the exit.
        EXPECT_EQ(read_configuration().colour_set, "STANDARD");
        expect_main_window("Sample", "STANDARD");
      })
      .key(keys::ESC)
      .key('x');
  EXPECT_EQ(p.run(), 0);
  EXPECT_EQ(read_configuration().colour_set, "STANDARD");
}

TEST(ShellStart, ConfiguredSetAndColoursAreShownAndTheSetRecordIsMadeWhenMissing) {
  ShellProgram p;
  // Only the configuration mentions set 7 and no FIL record has been written, so the name "Sample"
  // below can only come from a record made at start-up. The number 7 and USER1 must survive that.
  write_configuration(7, "USER1");
  p.script().check([] { expect_main_window("Sample", "USER1"); }).key(keys::ESC).key('x');
  EXPECT_EQ(p.run(), 0);
  StoredConfiguration c = read_configuration();
  EXPECT_EQ(c.filid, 7);
  EXPECT_EQ(c.colour_set, "USER1");
  EXPECT_EQ(c.set_name, "Sample");
}

// The stored number has to change, not just the one in use: the configuration is read back with 1,
// and the FIL record is looked up under that number.
TEST(ShellStart, SetNumberZeroBecomesSetOne) {
  ShellProgram p;
  write_configuration(0, "STANDARD");
  p.script().key(keys::ESC).key('x');
  EXPECT_EQ(p.run(), 0);
  StoredConfiguration c = read_configuration();
  EXPECT_EQ(c.filid, 1);
  EXPECT_EQ(c.set_name, "Sample");
}

TEST(ShellStart, FootLinesShowButtonsAndKeys) {
  ShellProgram p;
  p.script()
      .key(keys::ESC)
      .check([] {
        // The button row is found by its text, not fixed. "Quit" has four letters, so its last one
        // is at col + 3, and the limit of 77 below means that col is at least 74.
        auto [row, col] = find_on_screen("Quit");
        ASSERT_NE(row, 0) << Headless::dump();
        // The button (with its margins) ends at column 79.
        EXPECT_GE(col + 3, 77);
        // Column 79 still belongs to the button; the full block (219 in code page 437) that fills
        // the row shows again at column 80.
        EXPECT_NE(Headless::text(row, 79, 1), rt::glyph_text(rt::cp437_cell(219)));
        EXPECT_EQ(Headless::text(row, 80, 1), rt::glyph_text(rt::cp437_cell(219)));
        auto help = find_on_screen("Help");
        EXPECT_EQ(help.first, row);
        EXPECT_LT(help.second, col);
        const int keys_row = row + 1;
        EXPECT_EQ(Headless::text(keys_row, 2, 7), "F1=Help");
        // "F1=Help" takes columns 2 to 8, so the dividing vertical bar, 179, comes right after it
        // at column 9.
        EXPECT_EQ(Headless::text(keys_row, 9, 1), rt::glyph_text(rt::cp437_cell(179)));
        EXPECT_EQ(Headless::text(keys_row, 15, 4), "Home");
        EXPECT_EQ(Headless::text(keys_row, 24, 14), "to select then");
        EXPECT_EQ(Headless::text(keys_row, 39, 5), "Enter");
        EXPECT_EQ(Headless::text(keys_row, 44, 23), ", or press first letter");
        EXPECT_EQ(Headless::text(keys_row, 70, 10), "Esc=cancel");
        // Code page 437 draws 27 as a left arrow, although the same value is Escape as a control
        // code.
        EXPECT_EQ(Headless::text(keys_row, 11, 1), rt::glyph_text(rt::cp437_cell(27)));
        EXPECT_EQ(Headless::text(keys_row, 68, 1), rt::glyph_text(rt::cp437_cell(179)));
        // Key names in a colour of their own.
        EXPECT_NE(Headless::attr(keys_row, 2), Headless::attr(keys_row, 5));
        // Column 2 is the F of "F1", column 5 the H of "Help" and column 70 the E of "Esc": two
        // key names share a colour and the description differs.
        EXPECT_EQ(Headless::attr(keys_row, 2), Headless::attr(keys_row, 70));
        EXPECT_EQ(Headless::text(row, 1, 1), rt::glyph_text(rt::cp437_cell(219)));
      })
      .key(keys::ESC)
      .key('x');
  EXPECT_EQ(p.run(), 0);
}

}  // namespace
}  // namespace inv::test

namespace inv::test {
namespace {

// The configuration records as stored: each one's set number, in order.
std::vector<int> configuration_sets() {
  // Walks the file by record number: get_after(0) finds the first record, and each further call
  // goes on from the one just read. The loop ends at the first error, which is also how the end of
  // the file shows. INC is left changed.
  std::vector<int> sets;
  data::file::invcfg.open();
  for (data::file::invcfg.get_after(0); data::file::invcfg.error() == 0;
       data::file::invcfg.get_after(data::file::invcfg.pointer()))
    sets.push_back(data::INC.FILID);
  data::file::invcfg.close();
  return sets;
}

void remove_configuration_record(int32_t pointer) {
  data::file::invcfg.open();
  // del() works on the current record, so the record has to be read first.
  data::file::invcfg.get(pointer);
  ASSERT_EQ(data::file::invcfg.error(), 0);
  data::file::invcfg.del();
  ASSERT_EQ(data::file::invcfg.error(), 0);
  data::file::invcfg.close();
}

TEST(ShellStart, TheConfigurationIsReadWhereverItIsAndAFileWithSeveralKeepsOne) {
  ShellProgram p;
  // Record 1 gone, the settings in record 2: read, not made again.
  write_configuration(1, "STANDARD");
  // The second call adds record 2. With record 1 removed, set 3 is the only configuration left,
  // and it is not in the place where a new file would have it.
  write_configuration(3, "STANDARD");
  remove_configuration_record(1);
  p.script()
      .check([] {
        EXPECT_FALSE(screen_has("Welcome")) << Headless::dump();
        EXPECT_TRUE(screen_has("File: Sample")) << Headless::dump();
      })
      .key(keys::ESC)
      .key('x');
  EXPECT_EQ(p.run(), 0);
  EXPECT_EQ(configuration_sets(), std::vector<int>{3}) << "no record added";
  // The same start once more, to show that repeated starts add no record either.
  p.script().check([] { EXPECT_FALSE(screen_has("Welcome")) << Headless::dump(); }).key(keys::ESC).key('x');
  EXPECT_EQ(p.run(), 0);
  EXPECT_EQ(configuration_sets(), std::vector<int>{3});

  // Several, as earlier starts left them: the newest is kept, the rest go.
  write_configuration(4, "STANDARD");
  // The file now holds sets 3, 4 and 5 in that order. Removing record 2, which holds set 3, leaves
  // {4, 5}, and of these start-up must keep the last.
  write_configuration(5, "STANDARD");
  remove_configuration_record(2);
  ASSERT_EQ(configuration_sets(), (std::vector<int>{4, 5}));
  p.script().check([] { EXPECT_FALSE(screen_has("Welcome")) << Headless::dump(); }).key(keys::ESC).key('x');
  EXPECT_EQ(p.run(), 0);
  EXPECT_EQ(configuration_sets(), std::vector<int>{5});
}

}  // namespace
}  // namespace inv::test

namespace inv::test {
namespace {

// Compares just the start of the name, because what follows "damaged-" is not fixed. It searches
// the working directory, where the tests write their files.
bool aside(const std::string& name) {
  for (const auto& e : std::filesystem::directory_iterator("."))
    if (e.path().filename().string().starts_with(name + ".damaged-")) return true;
  return false;
}

TEST(ShellStart, DamagedKitFilesAreKeptAsideAndMadeAgainWithALineSayingSo) {
  ShellProgram p;
  std::ofstream("DAD_HELP.dat", std::ios::binary) << std::string(4096, 'd');
  std::ofstream("LDycm.dat", std::ios::binary) << std::string(4096, 'c');
  // The length is given because the text holds zero bytes, at which a plain C string would end.
  // Five characters, three written zeros and the literal's own terminator make 9 bytes.
  std::ofstream("ZUL.HLP", std::ios::binary) << std::string("@@ x\n\0\0\0", 9);
  std::vector<std::string> said;
  // Gathers the matching rows at each stop of the script. A message still on the screen at the
  // next stop would be counted again, so the total of three also shows that Enter removes each
  // one.
  auto note = [&] {
    for (int row = 1; row <= 25; ++row) {
      std::string line = Headless::row_text(row);
      if (line.find("could not be read") != std::string::npos) said.push_back(line);
    }
  };
  // One stop and one Enter for each of the three damaged files, before the welcome page appears.
  p.script().check(note).key(keys::ENTER).check(note).key(keys::ENTER).check(note).key(keys::ENTER);
  p.script().check([] { EXPECT_TRUE(screen_has("Help: Welcome")) << Headless::dump(); }).key(keys::ESC);
  p.script().check([] { expect_main_window("Sample", "STANDARD"); }).key(keys::ESC).key('x');
  EXPECT_EQ(p.run(), 0);
  // ASSERT and not EXPECT, since said[0] is read next and must exist.
  ASSERT_EQ(said.size(), 3u);
  EXPECT_NE(said[0].find("DAD_HELP.dat could not be read"), std::string::npos) << said[0];
  EXPECT_TRUE(aside("DAD_HELP.dat"));
  EXPECT_TRUE(aside("LDycm.dat"));
  EXPECT_TRUE(aside("ZUL.HLP"));
  // The program's own copies took their place.
  std::ifstream help("ZUL.HLP");
  std::string first;
  std::getline(help, first);
  EXPECT_TRUE(first.starts_with("The help window")) << first;
  p.script().check([] { expect_main_window("Sample", "STANDARD"); }).key(keys::ESC).key('x');
  EXPECT_EQ(p.run(), 0) << "a second start finds nothing to set aside";
}

}  // namespace
}  // namespace inv::test

/*
 * Covers help in two forms: lines at the foot of the screen, kept as records in the help pages
 * file, and a scrolling window whose pages come from a text file with "@@" titles. Two tests call
 * the parsers on plain strings; the fixtures add a temporary directory, a headless screen and one
 * of the two files. Window and editor tests queue keys and checks on the script first, then call
 * the code inside run, so a check sees the screen while the window is still open. The help
 * context, the line count, the page override and the LDH record outlive a single call, so the
 * order of assignments and calls matters.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/kit/calendar.h"
#include "platform/kit/file_manager.h"
#include "platform/kit/help.h"
#include "platform/kit/help_context.h"
#include "platform/kit/help_lines.h"
#include "platform/kit/help_window_text.h"
#include "platform/kit/kit_files.h"
#include "platform/kit/kit_help.h"
#include "platform/kit/start_and_end.h"
#include "platform/runtime/keyboard/keyboard.h"
#include "platform/runtime/screen/screen.h"
#include "platform/runtime/values/strings.h"
#include "support/harness.h"

namespace inv::kit {
namespace {

using test::Headless;
using test::TempDir;

// Searches row by row, with rows counted from 1, so a text that wraps onto a second row is not
// found.
bool on_screen(const std::string& text) {
  for (int r = 1; r <= rt::SCREEN_ROWS; ++r)
    if (Headless::row_text(r).find(text) != std::string::npos) return true;
  return false;
}

TEST(HelpLinesText, ReadsPagesAndSkipsNotes) {
  // Six input lines give two pages. The note, the blank line and the line without separators are
  // dropped, and so is the last one, which has four help lines where a page holds at most three.
  auto pages = parse_help_lines("# note\n\nINRMTU|Update|one|two|three\n|Global|only one\nbad line\nA|B|1|2|3|4\n");
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].procedure, "INRMTU");
  EXPECT_EQ(pages[0].label, "Update");
  EXPECT_EQ(pages[0].lines[2], "three");
  EXPECT_EQ(pages[1].procedure, "");
  EXPECT_EQ(pages[1].lines[0], "only one");
  // A line left out of the source is still there to index, as an empty string.
  EXPECT_EQ(pages[1].lines[1], "");
  EXPECT_FALSE(default_help_lines().empty());
}

TEST(HelpWindowText, FindsPagesWithoutRegardToCase) {
  // Text before the first "@@" belongs to no page. Within a page the inner blank line and the
  // indentation are kept, while the blank line before the next title is dropped.
  const std::string file = "notes for the writer\n@@ Welcome\nHello\n\n  indented\n\n@@ INRMTU\nItems\n";
  auto welcome = help_page_text(file, "WELCOME");
  ASSERT_TRUE(welcome);
  EXPECT_EQ(*welcome, (std::vector<std::string>{"Hello", "", "  indented"}));
  EXPECT_EQ(*help_page_text(file, "inrmtu"), std::vector<std::string>{"Items"});
  EXPECT_FALSE(help_page_text(file, "Main"));
  EXPECT_FALSE(help_page_text(file, "notes for the writer"));
}

class Help : public ::testing::Test {
 protected:
  void SetUp() override {
    // The count outlives a test, so each test starts again from three rows, which puts the help
    // lines on rows 23 to 25.
    set_help_line_count(3);
    help_pages_file().open_or_create();
    // A fatal failure here makes gtest skip the test body, so no test runs on a file that did not
    // open. TearDown still runs.
    ASSERT_EQ(help_pages_file().error(), 0) << help_pages_file().error_text();
  }
  void TearDown() override {
    help_pages_file().close();
    help_context() = HelpContext{};
  }
  // Stores one page through the shared LDH record, so a test that reads LDH afterwards must set
  // the key fields itself.
  void add_page(const std::string& proc, const std::string& label, const std::string& l1, const std::string& l2,
                int fg, int bg) {
    // Must come before the assignments: the helper fills six fields, and the rest must not carry
    // over from the page before.
    help_pages_file().clear();
    LDH.PROCNAME = proc;
    LDH.LABELNAME = label;
    LDH.LINE1 = l1;
    LDH.LINE2 = l2;
    LDH.COLORFG = static_cast<uint8_t>(fg);
    LDH.COLORBG = static_cast<uint8_t>(bg);
    help_pages_file().add();
    // ASSERT returns from this helper alone; the calling test is marked as failed but goes on.
    ASSERT_EQ(help_pages_file().error(), 0) << help_pages_file().error_text();
  }
  // Members are built before SetUp and destroyed after TearDown, so the help file is opened and
  // closed while both exist.
  TempDir dir;
  Headless h;
};

TEST_F(Help, LinesOfTheProcedureAndLabelAtTheFoot) {
  add_page("INRMTU", "Update", "Ins adds an item", "Del deletes it", 14, 1);
  add_page("INRMTU", "Lookup", "Enter picks", "", 15, 4);
  help_context() = HelpContext{"INRMTU", "DididTable"};
  // The procedure comes from the help context and the label from the argument; together they pick
  // the page.
  LOGIXHELP("Update");
  EXPECT_EQ(Headless::row_text(23), "Ins adds an item");
  EXPECT_EQ(Headless::row_text(24), "Del deletes it");
  EXPECT_EQ(Headless::row_text(25), "");
  EXPECT_EQ(Headless::attr(23, 1), rt::make_attr(14, 1));
  EXPECT_EQ(Headless::attr(25, 80), rt::make_attr(14, 1)) << "the whole rows in the page's colours";
  LOGIXHELP("update");
  EXPECT_EQ(Headless::row_text(23), "Ins adds an item") << "labels ignore case";
  LOGIXHELP("Nothing");
  EXPECT_EQ(Headless::row_text(23), "") << "blank without a page";
  EXPECT_EQ(Headless::row_text(24), "");
  // The label still matches a stored page here, so blank rows prove that the procedure is part of
  // the lookup.
  help_context().procedure = "RMTU";
  LOGIXHELP("Update");
  EXPECT_EQ(Headless::row_text(23), "") << "another procedure's page is not shown";
}

TEST_F(Help, FewerRowsShowTheFirstLines) {
  add_page("MAIN", "Choice1", "first", "second", 0, 7);
  help_context().procedure = "MAIN";
  rt::screen().put(23, 1, "key line", rt::make_attr(7, 0));
  // With two rows the foot starts at row 24 (25 - 2 + 1), so the text put on row 23 must survive
  // the call.
  set_help_line_count(2);
  LOGIXHELP("Choice1");
  EXPECT_EQ(Headless::row_text(23), "key line") << "row 23 belongs to the caller";
  EXPECT_EQ(Headless::row_text(24), "first");
  EXPECT_EQ(Headless::row_text(25), "second");
  // No expectation follows the call with zero rows; it has only to return. The count then goes
  // back to three.
  set_help_line_count(0);
  LOGIXHELP("Choice1");
  set_help_line_count(3);
}

TEST_F(Help, EditingStoresTheLinesOfTheCurrentPage) {
  add_page("INVFF", "Field1", "old", "", 14, 1);
  help_context() = HelpContext{"INVFF", "DididForm"};
  // Must run before the editor opens: it makes Field1 the current page, and AFTENT is given only a
  // key, not a label.
  LOGIXHELP("Field1");
  // Row 22 is just above the foot and is where the editor shows its hint, so text is put there to
  // see that it comes back.
  rt::screen().put(22, 1, "the key line", rt::make_attr(7, 0));
  // Traced through the keys: End goes behind "old", typing makes it "old text", Enter moves to the
  // second line, and Ctrl+Enter stores both.
  h.script()
      .check([] {
        EXPECT_NE(Headless::row_text(22).find("Editing the help lines:  Ctrl+Enter or F2 stores them"),
                  std::string::npos)
            << Headless::dump();
      })
      .key(keys::END)
      .text(" text")
      .key(keys::ENTER)
      .text("second line")
      .key(keys::CTRL_ENTER);
  bool taken = false;
  EXPECT_TRUE(h.run([&] { taken = AFTENT(keys::alt_f(1)); }));
  EXPECT_TRUE(taken);
  EXPECT_EQ(rt::keyboard().last_key(), keys::HANDLED);
  EXPECT_EQ(Headless::row_text(22), "the key line") << "the hint goes with the editing";
  EXPECT_EQ(Headless::row_text(23), "old text");
  EXPECT_EQ(Headless::row_text(24), "second line");
  // The key fields are set before the get, which looks the page up by procedure and label. This
  // reads the stored record rather than what the screen shows.
  LDH.PROCNAME = "INVFF";
  LDH.LABELNAME = "Field1";
  help_pages_file().get(HelpPageRecord::K_HELP);
  ASSERT_EQ(help_pages_file().error(), 0);
  EXPECT_EQ(LDH.LINE1.clip(), "old text");
  EXPECT_EQ(LDH.LINE2.clip(), "second line");
  EXPECT_EQ(LDH.COLORFG, 14) << "the page keeps its colours";
  EXPECT_EQ(static_cast<int32_t>(LDH.UPDATED.value()), h.clock().today());
}

TEST_F(Help, EditingAMissingPageAddsItAndEscChangesNothing) {
  // No page is added first, so storing the edit has to create the record instead of changing one.
  help_context() = HelpContext{"RMF", "DididForm"};
  LOGIXHELP("Field1");
  h.script().text("Type the location").key(keys::CTRL_ENTER);
  EXPECT_TRUE(h.run([] { AFTENT(keys::ctrl_f(1)); }));
  // The second edit starts from the stored page. After Esc both the foot and the record must still
  // hold the first text.
  h.script().text("thrown away").key(keys::ESC);
  EXPECT_TRUE(h.run([] { AFTENT(keys::alt_f(1)); }));
  EXPECT_EQ(Headless::row_text(23), "Type the location");
  LDH.PROCNAME = "RMF";
  LDH.LABELNAME = "Field1";
  help_pages_file().get(HelpPageRecord::K_HELP);
  ASSERT_EQ(help_pages_file().error(), 0);
  EXPECT_EQ(LDH.LINE1.clip(), "Type the location");
}

TEST_F(Help, StartUpSeedsTheKitsPages) {
  // Uses a label that the kit also seeds, so the start-up code meets a page that already exists.
  add_page("ZUV", "HelpWindow", "edited by the user", "", 14, 1);
  // The test closes its own use of the file before INIT_ZUV and opens it again afterwards to look
  // at the result.
  help_pages_file().close();
  set_break_procedure({});
  INIT_ZUV();
  help_pages_file().open();
  LDH.PROCNAME = "ZUV";
  LDH.LABELNAME = "Calendar";
  help_pages_file().get(HelpPageRecord::K_HELP);
  EXPECT_EQ(help_pages_file().error(), 0);
  EXPECT_FALSE(LDH.LINE1.blank());
  EXPECT_EQ(LDH.COLORFG, HELP_FG);
  // Only the label changes; PROCNAME still holds "ZUV" from the lookup before.
  LDH.LABELNAME = "HelpWindow";
  help_pages_file().get(HelpPageRecord::K_HELP);
  EXPECT_EQ(LDH.LINE1.clip(), "edited by the user") << "a page that is there stays as it is";
  help_pages_file().close();
  PROGEXIT();
  // Leaves the file open again, as SetUp did, because TearDown closes it.
  help_pages_file().open();
}

class HelpWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ofstream out("ZUL.HLP");
    out << "@@ Welcome\nWelcome to the inventory.\n@@ INRMTU\nItems by location.\n@@ Long\n";
    // Thirty lines are more than the 18 the window shows, so this page can scroll.
    for (int i = 1; i <= 30; ++i) out << "line " << i << "\n";
    // Closing flushes the text to disk before the window reads it.
    out.close();
    set_help_window_file("ZUL.HLP");
    // Clears an override that an earlier test may have left, since it would win over the
    // procedure's own page.
    set_help_page_override("");
  }
  void TearDown() override { help_context() = HelpContext{}; }
  TempDir dir;
  Headless h;
};

TEST_F(HelpWindow, OpensAtWelcomeAndEscCloses) {
  bool shown = false;
  // The check only records what it saw while the window was open; the expectations after run judge
  // it.
  h.script().check([&] { shown = on_screen("Welcome to the inventory.") && on_screen("Help: Welcome"); }).key(keys::ESC);
  EXPECT_TRUE(h.run([] { open_help_window("Welcome"); }));
  EXPECT_TRUE(shown);
  EXPECT_FALSE(on_screen("Welcome to the inventory."));
}

TEST_F(HelpWindow, F1OpensTheCurrentProceduresPageOrTheOverride) {
  help_context() = HelpContext{"INRMTU", "DididTable"};
  bool own = false, other = false, missing = false;
  h.script().check([&] { own = on_screen("Items by location."); }).key(keys::ESC);
  EXPECT_TRUE(h.run([] { AFTENT(keys::f(1)); }));
  EXPECT_EQ(rt::keyboard().last_key(), keys::HANDLED);
  // The context still names INRMTU, so seeing the Welcome page shows that the override goes first.
  set_help_page_override("Welcome");
  h.script().check([&] { other = on_screen("Welcome to the inventory."); }).key(keys::ESC);
  EXPECT_TRUE(h.run([] { AFTENT(keys::f(1)); }));
  set_help_page_override("");
  help_context().procedure = "NOPAGE";
  h.script().check([&] { missing = on_screen("There is no help page \"NOPAGE\"."); }).key(keys::ESC);
  EXPECT_TRUE(h.run([] { AFTENT(keys::f(1)); }));
  EXPECT_TRUE(own);
  EXPECT_TRUE(other);
  EXPECT_TRUE(missing);
}

TEST_F(HelpWindow, ANamedPipeInPlaceOfTheHelpFileIsRefusedAtOnce) {
  // The regular file must go first, because mkfifo fails when the name is taken.
  std::filesystem::remove("ZUL.HLP");
  ASSERT_EQ(mkfifo("ZUL.HLP", 0600), 0);
  bool said = false;
  h.script()
      .check([&] {
        said = on_screen("The help file ZUL.HLP cannot be read:") && on_screen("it is a named pipe (FIFO), not a file.");
      })
      .key(keys::ESC);
  // Opening a FIFO for reading normally blocks until a writer comes, and none does here, so a
  // plain open would hang the test.
  EXPECT_TRUE(h.run([] { open_help_window("Welcome"); }));
  EXPECT_TRUE(said) << Headless::dump();
}

TEST_F(HelpWindow, Scrolls) {
  // The text starts at row 4, column 7 and shows 18 lines.
  std::vector<std::string> top_lines;
  // Notes the first and last visible lines as a pair; the last is on row 21 (4 + 18 - 1).
  auto look = [&] { top_lines.push_back(rt::clip(Headless::text(4, 7, 8)) + "/" + rt::clip(Headless::text(21, 7, 8))); };
  h.script().check(look).key(keys::PGDN).check(look).key(keys::DOWN).check(look).key(keys::HOME).check(look);
  h.script().key(keys::END).check(look).key(keys::UP).check(look).key(keys::ESC);
  EXPECT_TRUE(h.run([] { open_help_window("Long"); }));
  EXPECT_EQ(top_lines, (std::vector<std::string>{"line 1/line 18", "line 13/line 30", "line 13/line 30",
                                                 "line 1/line 18", "line 13/line 30", "line 12/line 29"}));
}

TEST_F(HelpWindow, TheWheelScrollsByThreeLines) {
  std::vector<std::string> top_lines;
  auto look = [&] { top_lines.push_back(rt::clip(Headless::text(4, 7, 8))); };
  h.script().key(keys::WHEEL_DOWN).check(look).keys({keys::WHEEL_DOWN, keys::WHEEL_DOWN, keys::WHEEL_DOWN,
                                                     keys::WHEEL_DOWN}).check(look);
  h.script().key(keys::WHEEL_UP).check(look).key(keys::ESC);
  EXPECT_TRUE(h.run([] { open_help_window("Long"); }));
  // One notch goes from 1 to 4. Four more would reach 16 but stop at 13, and one notch back gives
  // 10.
  EXPECT_EQ(top_lines, (std::vector<std::string>{"line 4", "line 13", "line 10"}));
  EXPECT_EQ(h.display().beeps(), 0);
}

TEST_F(Help, KitScreensShowTheirLinesAndGiveTheFootBack) {
  add_page("ZUV", "Calendar", "Arrows move", "", 14, 1);
  add_page("INVFF", "Field4", "The date", "", 14, 1);
  help_context() = HelpContext{"INVFF", "DididForm"};
  // Puts the caller's line at the foot first, so that there is something for the calendar to give
  // back.
  LOGIXHELP("Field4");
  std::string during, corner;
  h.script()
      .check([&] {
        during = Headless::row_text(23);
        corner = Headless::text(5, 30, 1);
      })
      .key(keys::ESC);
  int32_t date = 0;
  rt::screen().place_cursor(16, 30);  // a date field low on the screen
  EXPECT_TRUE(h.run([&] { POPDATE(date); }));
  EXPECT_EQ(during, "Arrows move");
  EXPECT_EQ(corner, "╔") << "the calendar opens above the field, clear of the help lines";
  EXPECT_EQ(Headless::row_text(23), "The date");
  EXPECT_EQ(help_context().procedure, "INVFF");
  EXPECT_EQ(shown_help_label(), "Field4") << "the editor works on the caller's page";
}

TEST_F(Help, F8ListsTheKnownFiles) {
  // The listed row is expected to show the name and the 14 passed here, along with the record
  // count.
  CFM_FILE(help_pages_file(), "DAD_Help", 0, 14);
  add_page("A", "B", "x", "", 0, 7);
  std::string line;
  h.script()
      .check([&] {
        for (int r = 1; r <= rt::SCREEN_ROWS; ++r)
          if (Headless::row_text(r).find("DAD_Help") != std::string::npos) line = Headless::row_text(r);
      })
      .key(keys::ESC);
  bool taken = false;
  EXPECT_TRUE(h.run([&] { taken = AFTENT(keys::f(8)); }));
  EXPECT_TRUE(taken);
  EXPECT_EQ(rt::keyboard().last_key(), keys::HANDLED);
  EXPECT_NE(line.find(" 14 DAD_Help"), std::string::npos) << line;
  EXPECT_NE(line.find("yes"), std::string::npos) << line;
  EXPECT_NE(line.find(" 1 "), std::string::npos) << "one record: " << line;
  EXPECT_TRUE(help_pages_file().is_open()) << "the monitor only looks";
}

TEST(KeysTheKitLeaves, OtherKeysAreNotTaken) {
  Headless h;
  // A key that is taken leaves HANDLED as the last key, so ENTER still being there shows that
  // neither call touched it.
  rt::keyboard().set_last_key(keys::ENTER);
  EXPECT_FALSE(AFTENT(keys::ENTER));
  EXPECT_FALSE(AFTENT(keys::f(2)));
  EXPECT_EQ(rt::keyboard().last_key(), keys::ENTER);
}

}  // namespace
}  // namespace inv::kit

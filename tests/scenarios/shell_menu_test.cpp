// The menu bar and its pull-downs, driven through the whole program.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/kit/start_and_end.h"
#include "platform/runtime/keyboard/keys.h"
#include "platform/runtime/screen/window.h"
#include "platform/runtime/values/strings.h"
#include "scenarios/shell_program.h"

namespace inv::test {
namespace {

// Bar items: (column, width) of "  Files", "  Reports", "  Set Up", "  Documents", "  Exit".
constexpr std::pair<int, int> BAR[] = {{4, 9}, {15, 11}, {28, 10}, {40, 13}, {55, 8}};

// The bar item n is painted as the current one (other characters 1 on 7).
bool bar_current(int n) {
  // n counts from 1 and BAR from 0. Each text starts with two spaces, so col is never the hot
  // letter, which has colours of its own; the far end, col + width - 1, shows that the paint
  // reaches across: for Reports, columns 15 and 25.
  auto [col, width] = BAR[n - 1];
  return Headless::fg(3, col) == 1 && Headless::bg(3, col) == 7 && Headless::bg(3, col + width - 1) == 7;
}

// Returns 0 when no item is painted as current, so the caller's comparison fails; with two it
// fails here and returns the later one.
int current_bar_item() {
  int found = 0;
  for (int n = 1; n <= 5; ++n)
    if (bar_current(n)) {
      EXPECT_EQ(found, 0) << "two current items\n" << Headless::dump();
      found = n;
    }
  return found;
}

// Only the main window (20 x 80) is open above the foot lines: no pull-down.
bool no_pull_down() {
  const rt::Window* top = rt::top_window();
  return top && top->rows() == 20 && top->cols() == 80;
}

// The open pull-down's top left corner and size.
struct Box {
  int row, col, rows, cols;
  bool operator==(const Box&) const = default;
};
// With no window open it gives all zeros, which no expected box equals: the comparison fails
// instead of reading through a null pointer.
Box pull_down() {
  const rt::Window* top = rt::top_window();
  return top ? Box{top->row(), top->col(), top->rows(), top->cols()} : Box{0, 0, 0, 0};
}

std::string first_line_of(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

// A pull-down starts in the column of its bar item, one row below the bar on row 3. The texts lie
// inside the frame: FILES spans rows 4 to 12, its texts rows 5 to 11 and 17 - 2 = 15 columns from
// column 5.
const Box FILES{4, 4, 9, 17}, REPORTS{4, 15, 8, 22}, SET_UP{4, 28, 9, 20}, DOCUMENTS{4, 40, 7, 22},
    EXIT{4, 55, 3, 22};

// The tests queue keys and looks, and p_.run() plays them, mostly by way of finish(). What a look
// refers to must still be alive then: locals of the test body are, loop variables are not.
class ShellMenu : public ::testing::Test {
 protected:
  // After the welcome page, keys, then a look at the screen, then the way out.
  void run(std::initializer_list<int> keys, std::function<void()> look) {
    p_.script().key(keys::ESC).keys(keys).check(std::move(look));
    finish();
  }
  // The four Escs are a ceiling, not an exact count: from the Inventory menu three lead through
  // Files and the bar to the closing window. Steps left over do not matter, as neither done() nor
  // the status is checked here.
  void finish() {
    // Leave whatever is open, then the bar, then the closing window.
    p_.script().keys({keys::ESC, keys::ESC, keys::ESC, keys::ESC}).key('q');
    p_.run();
  }
  ShellProgram p_;
};

TEST_F(ShellMenu, TheBarStartsOnFilesWithNothingOpen) {
  run({}, [] {
    EXPECT_EQ(current_bar_item(), 1) << Headless::dump();
    EXPECT_TRUE(no_pull_down());
    // Hot letters in 14 on their background, other characters 6 on 2 when not current.
    EXPECT_EQ(Headless::fg(3, 17), 14);  // R of Reports
    EXPECT_EQ(Headless::bg(3, 17), 2);
    EXPECT_EQ(Headless::fg(3, 18), 6);
    EXPECT_EQ(Headless::fg(3, 6), 14);  // F of Files, current
    EXPECT_EQ(Headless::bg(3, 6), 7);
  });
}

TEST_F(ShellMenu, LeftOnFilesMakesExitCurrentAndOpensNothing) {
  run({keys::LEFT}, [] {
    EXPECT_EQ(current_bar_item(), 5) << Headless::dump();
    EXPECT_TRUE(no_pull_down());
  });
}

// End goes to Exit, the fifth item, and Right wraps to the first. On the bare bar such a move
// opens nothing; with a pull-down open it opens the neighbour, as the tests of Right and Left in
// Files show.
TEST_F(ShellMenu, RightOnExitMakesFilesCurrentAndOpensNothing) {
  run({keys::END, keys::RIGHT}, [] {
    EXPECT_EQ(current_bar_item(), 1) << Headless::dump();
    EXPECT_TRUE(no_pull_down());
  });
}

TEST_F(ShellMenu, TabAndShiftTabMoveLikeRightAndLeft) {
  run({keys::TAB, keys::TAB, keys::SHIFT_TAB}, [] {
    EXPECT_EQ(current_bar_item(), 2);
    EXPECT_TRUE(no_pull_down());
  });
}

TEST_F(ShellMenu, EveryBarItemOpensItsPullDownAtItsPlace) {
  p_.script().key(keys::ESC);
  const Box boxes[] = {FILES, REPORTS, SET_UP, DOCUMENTS, EXIT};
  for (int n = 1; n <= 5; ++n) {
    // n and the box are copied into the look, as it runs in finish(), when the loop is over.
    p_.script().key(keys::DOWN).check([n, box = boxes[n - 1]] {
      EXPECT_EQ(pull_down(), box) << "bar item " << n << "\n" << Headless::dump();
    });
    p_.script().keys({keys::ESC, keys::RIGHT});
  }
  finish();
}

TEST_F(ShellMenu, PullDownItemsShowTheirTexts) {
  run({'F'}, [] {
    EXPECT_EQ(Headless::text(5, 5, 15), " Inventory...  ") << Headless::dump();
    EXPECT_EQ(Headless::text(6, 5, 15), " Policies      ");
    EXPECT_EQ(Headless::text(7, 5, 15), " Claims        ");
    EXPECT_EQ(Headless::text(8, 5, 15), " Businesses    ");
    EXPECT_EQ(Headless::text(9, 5, 15), " Select File   ");
    // Item 1 current: hot letter 14 on 7, other characters 1 on 7.
    EXPECT_EQ(Headless::fg(5, 6), 14);
    EXPECT_EQ(Headless::bg(5, 6), 7);
    EXPECT_EQ(Headless::fg(5, 7), 1);
    EXPECT_EQ(Headless::fg(6, 6), 14);
    EXPECT_EQ(Headless::bg(6, 6), 2);
    EXPECT_EQ(Headless::fg(6, 7), 6);
  });
}

TEST_F(ShellMenu, RightInAnOpenFilesPullDownOpensReports) {
  run({keys::ENTER, keys::RIGHT}, [] {
    EXPECT_EQ(pull_down(), REPORTS) << Headless::dump();
    EXPECT_EQ(current_bar_item(), 2);
    EXPECT_EQ(Headless::text(5, 16, 20), " Location Report    ");
  });
}

TEST_F(ShellMenu, LeftInAnOpenFilesPullDownOpensExit) {
  run({keys::ENTER, keys::LEFT}, [] {
    EXPECT_EQ(pull_down(), EXIT) << Headless::dump();
    EXPECT_EQ(Headless::text(5, 56, 20), " Exit this Program? ");
  });
}

// S is a hot letter both of Select File and of Set Up on the bar. Pressed alone it goes to the
// open pull-down; with Alt the bar comes first, so Files closes and Set Up opens.
TEST_F(ShellMenu, SInFilesOpensSelectFileButAltSOpensSetUp) {
  p_.script()
      .keys({keys::ESC, 'F', 'S'})
      .check([] { EXPECT_TRUE(screen_has("Press F2 to Edit Name")) << Headless::dump(); })
      .key(keys::ESC)
      .check([] {
        EXPECT_EQ(pull_down(), FILES);
        // Select File stays current.
        EXPECT_EQ(Headless::fg(9, 7), 1);
        EXPECT_EQ(Headless::bg(9, 7), 7);
      })
      .key(keys::alt('S'))
      .check([] {
        EXPECT_EQ(pull_down(), SET_UP) << Headless::dump();
        EXPECT_EQ(current_bar_item(), 3);
      });
  finish();
}

TEST_F(ShellMenu, CtrlWithABarLetterLeavesThePullDownToo) {
  run({'F', keys::ctrl('D')}, [] {
    EXPECT_EQ(pull_down(), DOCUMENTS) << Headless::dump();
  });
}

TEST_F(ShellMenu, AltWithALetterOnlyThePullDownHasOpensThatItem) {
  run({'F', keys::alt('I')}, [] {
    // The cascaded Inventory menu, one row below " Inventory...".
    EXPECT_EQ(pull_down(), (Box{6, 5, 6, 27})) << Headless::dump();
    EXPECT_EQ(Headless::text(7, 5, 26), "  Items By Location       ");
  });
}

TEST_F(ShellMenu, UpOnTheBarBeeps) {
  int before = 0;
  // The beeps so far are counted first, so that only the one for Up is judged. The first look sets
  // the count and the second reads it, both during finish().
  p_.script().key(keys::ESC).check([&] { before = p_.headless().display().beeps(); }).key(keys::UP).check([&] {
    EXPECT_EQ(p_.headless().display().beeps(), before + 1);
    EXPECT_EQ(current_bar_item(), 1);
    EXPECT_TRUE(no_pull_down());
  });
  finish();
}

// Import is the last line of Files, on row 11, and Inventory the first, on row 5. Foreground 1
// marks the current line and 6 the others; the columns read avoid the hot letters, which are 14
// either way.
TEST_F(ShellMenu, UpOnTheFirstPullDownItemMakesTheLastCurrentAndDownWraps) {
  p_.script()
      .keys({keys::ESC, 'F', keys::UP})
      .check([] {
        EXPECT_EQ(Headless::fg(11, 8), 1) << Headless::dump();  // " Import" current
        EXPECT_EQ(Headless::fg(5, 7), 6);
      })
      .key(keys::DOWN)
      .check([] {
        EXPECT_EQ(Headless::fg(5, 7), 1);  // back on " Inventory..."
        EXPECT_EQ(Headless::fg(11, 8), 6);
      });
  finish();
}

TEST_F(ShellMenu, HomeAndEndInAPullDown) {
  p_.script()
      .keys({keys::ESC, 'R', keys::END})
      .check([] { EXPECT_EQ(Headless::fg(10, 18), 1) << Headless::dump(); })
      .key(keys::HOME)
      .check([] {
        EXPECT_EQ(Headless::fg(5, 18), 1);
        EXPECT_EQ(Headless::fg(10, 18), 6);
      });
  finish();
}

TEST_F(ShellMenu, EscInAPullDownReturnsToTheBarWithTheSameItemCurrent) {
  run({keys::RIGHT, keys::RIGHT, keys::ENTER, keys::ESC}, [] {
    EXPECT_TRUE(no_pull_down()) << Headless::dump();
    EXPECT_EQ(current_bar_item(), 3);
  });
}

TEST_F(ShellMenu, EscInTheCascadedMenuReturnsToFiles) {
  run({'F', keys::ENTER, keys::ESC}, [] { EXPECT_EQ(pull_down(), FILES) << Headless::dump(); });
}

// Right goes through both levels: Inventory and Files close and the bar's next item opens, whereas
// Esc in the test above closes one level.
TEST_F(ShellMenu, RightInTheCascadedMenuOpensReports) {
  run({'F', 'I', keys::RIGHT}, [] {
    EXPECT_EQ(pull_down(), REPORTS) << Headless::dump();
    EXPECT_EQ(current_bar_item(), 2);
  });
}

TEST_F(ShellMenu, ClaimsOpensTheClaimListAndComesBackToFiles) {
  // An empty claim list starts a claim, which first asks for its policy:
  // there is none yet.
  p_.script()
      .keys({keys::ESC, 'F', 'C'})
      .check([] {
        EXPECT_TRUE(screen_has("Itemized Claim List")) << Headless::dump();
        EXPECT_TRUE(screen_has("There are no policies yet")) << Headless::dump();
      })
      .key(keys::ENTER)
      .check([] {
        EXPECT_FALSE(screen_has("Itemized Claim List")) << Headless::dump();
        EXPECT_EQ(pull_down(), FILES);
      });
  finish();
}

TEST_F(ShellMenu, ShowsTheHelpLinesOfTheCurrentChoice) {
  p_.script()
      .key(keys::ESC)
      .check([] { EXPECT_TRUE(screen_has("Files: the inventory lists")) << Headless::dump(); })
      .key(keys::RIGHT)
      .check([] { EXPECT_TRUE(screen_has("Reports: printed lists")) << Headless::dump(); })
      .key(keys::DOWN)
      .check([] { EXPECT_TRUE(screen_has("Location Report: prints")) << Headless::dump(); });
  finish();
}

// After a pull-down or an item returns, the help lines are those of the
// current choice again, not those of the screen that has closed.
TEST_F(ShellMenu, HelpLinesComeBackWhenAPullDownOrAnItemReturns) {
  p_.script()
      .keys({keys::ESC, keys::END, keys::DOWN})
      .check([] { EXPECT_TRUE(screen_has("Exit this Program: ends the program.")) << Headless::dump(); })
      .key(keys::ESC)
      .check([] {
        EXPECT_FALSE(screen_has("Exit this Program: ends the program.")) << Headless::dump();
        // The row is compared, not just the presence: the line must be back in its own place at
        // the foot of the screen.
        EXPECT_EQ(find_on_screen("Exit: leave the program.").first, 23);
      })
      .keys({keys::HOME, keys::RIGHT, keys::RIGHT, keys::DOWN, 'L'})
      .check([] { EXPECT_TRUE(screen_has("Print location list")) << Headless::dump(); })
      .key(keys::ESC)
      .check([] {
        EXPECT_EQ(pull_down(), SET_UP) << Headless::dump();
        EXPECT_EQ(find_on_screen("Locations: the rooms and places").first, 23) << Headless::dump();
      });
  finish();
}

TEST_F(ShellMenu, F1OpensTheHelpWindowOfTheMenu) {
  p_.script()
      .keys({keys::ESC, 'S', keys::f(1)})
      .check([] {
        EXPECT_TRUE(screen_has("Help: SETUPM")) << Headless::dump();
        EXPECT_TRUE(screen_has("The Set Up menu."));
      })
      .key(keys::ESC)
      .check([] { EXPECT_EQ(pull_down(), SET_UP); });
  finish();
}

// Column 20 lies in Reports, which covers 15 to 25 on row 3. Files was current until then: one
// press both moves the bar and opens the pull-down.
TEST_F(ShellMenu, MousePressOnABarItemOpensItsPullDown) {
  p_.script().key(keys::ESC).click(3, 20).check([] {
    EXPECT_EQ(pull_down(), REPORTS) << Headless::dump();
    EXPECT_EQ(current_bar_item(), 2);
  });
  finish();
}

TEST_F(ShellMenu, MousePressOnAPullDownItemOpensIt) {
  // The second press is on row 6, the second line of Reports. The printer warning has to be closed
  // with Enter before the report asks for its options; Ctrl-Esc gives these up.
  p_.script()
      .key(keys::ESC)
      .click(3, 20)
      .click(6, 25)
      .check([] { EXPECT_TRUE(screen_has("Warning - No Printer Selected.")) << Headless::dump(); })
      .key(keys::ENTER)
      .check([] { EXPECT_TRUE(screen_has("Include report detail")) << Headless::dump(); })
      .key(keys::CTRL_ESC);
  finish();
}

// With Reports open, a press at column 45, inside Documents (40 to 52), only closes the pull-down
// and Reports stays current. The same press again, on the bare bar, opens Documents.
TEST_F(ShellMenu, MousePressOnTheBarRowClosesThePullDown) {
  p_.script()
      .key(keys::ESC)
      .click(3, 20)
      .click(3, 45)
      .check([] {
        EXPECT_TRUE(no_pull_down()) << Headless::dump();
        EXPECT_EQ(current_bar_item(), 2);
      })
      .click(3, 45)
      .check([] {
        EXPECT_EQ(pull_down(), DOCUMENTS) << Headless::dump();
        EXPECT_EQ(current_bar_item(), 4);
      });
  finish();
}

TEST_F(ShellMenu, MousePressOnQuitEndsTheProgram) {
  p_.script()
      .key(keys::ESC)
      .check([this] {
        // Where Quit stands is known only once the screen is painted, so the click and the steps
        // after it are queued from within this look.
        auto [row, col] = find_on_screen("Quit");
        ASSERT_NE(row, 0);
        p_.script().click(row, col + 1);
        p_.script().check([this] {
          // Clicking Quit is Esc on the bar: the closing window.
          expect_closing_window();
        });
        p_.script().key('q');
      });
  // Called directly: finish() would queue its Escs before the look above has queued the click, and
  // they would end the program instead.
  p_.run();
  EXPECT_TRUE(p_.script().done());
  expect_cleared_screen();
}

TEST_F(ShellMenu, SetUpOpensTheLocationAndTypeLists) {
  p_.script()
      .keys({keys::ESC, 'S', 'L'})
      .check([] { EXPECT_TRUE(screen_has("Print location list")) << Headless::dump(); })
      .key(keys::ESC)
      .check([] { EXPECT_EQ(pull_down(), SET_UP) << Headless::dump(); })
      .key('T')
      .check([] { EXPECT_TRUE(screen_has("Print types list")) << Headless::dump(); })
      .key(keys::ESC)
      .check([] { EXPECT_EQ(pull_down(), SET_UP) << Headless::dump(); });
  finish();
}

TEST_F(ShellMenu, DocumentsHaveTheirTextsAndReadMeItsOwnBackground) {
  run({'D'}, [] {
    EXPECT_EQ(Headless::text(5, 41, 20), " Manual             ") << Headless::dump();
    EXPECT_EQ(Headless::text(6, 41, 20), " Quinnard Software  ");
    EXPECT_EQ(Headless::text(9, 41, 20), " Read Me            ");
    // The texts start at column 41 with a space, so the R is in column 42 and the a in 44. Row 8
    // below shows the usual background 2 in the same column as the R.
    EXPECT_EQ(Headless::bg(9, 42), 5);  // R of Read Me, not current
    EXPECT_EQ(Headless::fg(9, 44), 14);  // its hot letter a
    EXPECT_EQ(Headless::bg(9, 44), 2);
    EXPECT_EQ(Headless::bg(8, 42), 2);
  });
}

TEST_F(ShellMenu, ReadMeByItsHotLetterGoesThroughTheOutputRouting) {
  // Noted before the routing opens: viewing a document must not leave another work file name
  // behind, and the document, unlike a report's work file, must still exist afterwards.
  std::string work_file;
  p_.script()
      .keys({keys::ESC, 'D'})
      .check([&] { work_file = kit::report_work_file(); })
      .key('a')
      .check([] { EXPECT_TRUE(screen_has("Direct the report output to:")) << Headless::dump(); })
      .key('S')
      .check([] {
        EXPECT_TRUE(screen_has(" View: zuldoc/read.me")) << Headless::dump();
        EXPECT_EQ(Headless::row_text(2), rt::clip(first_line_of("zuldoc/read.me")));
      })
      .keys({keys::ESC, keys::ESC})
      .check([&] {
        EXPECT_EQ(pull_down(), DOCUMENTS) << Headless::dump();
        EXPECT_EQ(kit::report_work_file(), work_file);
        EXPECT_TRUE(std::filesystem::exists("zuldoc/read.me")) << "the routing deletes no document";
      });
  finish();
}

TEST_F(ShellMenu, ExitItemKeepsItsGreenBackgroundForTheHotLetterWhenCurrent) {
  // In Files the hot letter of the current item takes background 7; here it keeps 2 while the
  // other characters take 7. The E is in column 57, after the space at 56.
  run({'E'}, [] {
    EXPECT_EQ(Headless::fg(5, 57), 14) << Headless::dump();  // E of " Exit this Program?"
    EXPECT_EQ(Headless::bg(5, 57), 2);
    EXPECT_EQ(Headless::fg(5, 58), 1);
    EXPECT_EQ(Headless::bg(5, 58), 7);
  });
}

}  // namespace
}  // namespace inv::test

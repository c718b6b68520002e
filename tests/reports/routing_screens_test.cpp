// The destination menu, the print-job form and the copy form, on a work file
// of three pages, printing through a stand-in command that records its calls.
#include <gtest/gtest.h>

#include <filesystem>

#include "data/working_storage.h"
#include "platform/kit/start_and_end.h"
#include "platform/runtime/keyboard/keys.h"
#include "platform/runtime/screen/window.h"
#include "platform/runtime/values/strings.h"
#include "reports/routing/routing.h"
#include "reports/routing/routing_procedures.h"
#include "reports/routing_fixture.h"
#include "support/harness.h"

namespace inv::reports {
namespace {

namespace fs = std::filesystem;
using test::Headless;

// The print-job form stands at screen row 5, column 5; the copy form at row 9.
// A key that prints is followed by a pause: a print command that takes its
// time is watched for Esc and Ctrl+C, and the watch must find none of the
// keys and checks that come after it.
constexpr int COPIES_ROW = 7, COPIES_COL = 49, DEVICE_ROW = 10, DEVICE_COL = 31;
// The form's cursor tests use the start of the field, since the cursor itself stands after
// whatever text the field holds.
constexpr int NAME_ROW = 10, NAME_COL = 25;

// Gives each test a fresh directory with three files: the work file, the port list and the
// recording command. The list covers a plain command (LPT1), one with arguments (LPT2) and a port
// with nothing behind it (LPT3); the COM ports are left out altogether.
class RoutingScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    test::write_file("ZUV1234.TMP", test::three_page_report());
    test::write_file("ports.txt", "LPT1 command ./rec\nLPT2 command ./rec -d two\nLPT3\n");
    test::write_recording_command("rec");
    saved_work_ = kit::report_work_file();
    kit::report_work_file() = "ZUV1234.TMP";
    // The routing choices are global and outlast a run, so they are put back to their defaults
    // here. Otherwise the copies and device of one test would be the starting values of the next.
    data::X_P = data::PrintRouting{};
  }
  // The work file's name is global as well and gets its earlier value back.
  void TearDown() override { kit::report_work_file() = saved_work_; }

  test::Script& s() { return h_.script(); }
  // Runs one procedure against the keys and checks queued so far. An item left in the script means
  // the procedure ended too early and some checks did not run, so that fails the test too.
  void run(void (*procedure)()) {
    EXPECT_TRUE(h_.run(procedure)) << Headless::dump();
    EXPECT_TRUE(s().done()) << s().remaining() << " script items left\n" << Headless::dump();
  }
  // The cursor in the field that starts at (row, col): entering a field puts
  // it after the field's text.
  void cursor_at(int row, int col) {
    EXPECT_EQ(rt::screen().cursor_row(), row) << Headless::dump();
    EXPECT_GE(rt::screen().cursor_col(), col);
    EXPECT_LE(rt::screen().cursor_col(), col + 40);
  }

  // Declared before the harness, so the directory exists when the harness starts and is removed
  // after the harness is gone.
  test::TempDir dir_;
  Headless h_;
  std::string saved_work_;
};

// The arrows go round the three choices: LEFT from Screen lands on Disk File, and two RIGHTs pass
// Screen and end on Printer. If LEFT merely stopped at the top, the same keys would end on Disk
// File.
TEST_F(RoutingScreens, TheMenuBoxWithItsTextChoicesAndButtons) {
  s().check([] {
    const rt::Window* top = rt::top_window();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->area().row, 7);
    EXPECT_EQ(top->area().col, 21);
    EXPECT_EQ(top->area().bottom(), 17);
    EXPECT_EQ(top->area().right(), 60);
    EXPECT_EQ(Headless::text(9, 27, 28), "Direct the report output to:");
    EXPECT_EQ(Headless::text(12, 35, 7), " Screen");
    EXPECT_EQ(Headless::text(13, 35, 8), " Printer");
    EXPECT_EQ(Headless::text(14, 35, 10), " Disk File");
    EXPECT_EQ(Headless::fg(13, 36), 14);  // the hot letter P, not current
    EXPECT_EQ(Headless::fg(13, 37), 6);
    EXPECT_EQ(Headless::bg(12, 37), 7);  // Screen is current
    EXPECT_EQ(Headless::text(1, 2, 6), " Quit ");
    EXPECT_EQ(Headless::text(1, 74, 6), " Help ");
  });
  // The arrows move in the box and never leave it.
  s().keys({keys::LEFT, keys::RIGHT, keys::RIGHT}).check([] { EXPECT_EQ(Headless::bg(13, 37), 7); });
  s().key(keys::ESC);
  run(SAAREDIR);
  // Left at once: nothing went anywhere, and the work file is still there for its report.
  EXPECT_EQ(test::recorded_calls(), 0);
  // The three are the files made in SetUp; a copy or a record of a print call would be a fourth.
  EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 3);
  EXPECT_TRUE(fs::exists("ZUV1234.TMP"));
}

TEST_F(RoutingScreens, OneVisitViewsPrintsAndCopiesTheSameFileAndDeletesNothing) {
  s().key('s').check([] { EXPECT_TRUE(Headless::screen_has(" View: ZUV1234.TMP")) << Headless::dump(); });
  s().key(keys::ESC).check([] { EXPECT_EQ(Headless::text(9, 27, 28), "Direct the report output to:"); });
  s().key('p').key(keys::CTRL_ENTER).pause(1).check([] {
    EXPECT_TRUE(Headless::screen_has("1 copy sent to LPT1.")) << Headless::dump();
  });
  s().key(keys::CTRL_ESC).key('d').text("copy.txt").key(keys::ENTER).check([] {
    EXPECT_TRUE(Headless::screen_has("Copied to " + fs::current_path().string() + "/copy.txt")) << Headless::dump();
  });
  s().key(keys::CTRL_ESC).check([] { EXPECT_EQ(Headless::text(9, 27, 28), "Direct the report output to:"); });
  s().key(keys::ESC);
  run(SAAREDIR);
  EXPECT_EQ(test::recorded_calls(), 1);
  EXPECT_EQ(test::read_file("ZUV1234.TMP"), test::three_page_report());
  EXPECT_EQ(test::recorded_input(1), test::read_file("copy.txt"));
  EXPECT_NE(test::read_file("copy.txt").find("caf\xc3\xa9"), std::string::npos);
}

TEST_F(RoutingScreens, TheFirstPrintJobIsOneCopyOnLpt1WithEachDestinationBeside) {
  s().check([] {
    EXPECT_EQ(Headless::text(7, 31, 16), "How many copies?");
    EXPECT_EQ(Headless::fg(7, 31), 4);  // its H
    EXPECT_EQ(Headless::text(8, 31, 16), "To which device?");
    EXPECT_EQ(Headless::text(COPIES_ROW, COPIES_COL, 3), "1  ");
    EXPECT_EQ(Headless::text(DEVICE_ROW, 26, 14), "(•)  LPT1 rec ");
    EXPECT_EQ(Headless::text(DEVICE_ROW + 1, 26, 20), "( )  LPT2 rec       ");
    EXPECT_EQ(Headless::text(DEVICE_ROW + 2, 26, 20), "( )  LPT3 not set up");
    EXPECT_EQ(Headless::fg(DEVICE_ROW + 2, 36), 8);
    EXPECT_EQ(Headless::text(DEVICE_ROW, 47, 20), "( )  COM1 not set up");
    EXPECT_EQ(Headless::text(DEVICE_ROW + 3, 47, 20), "( )  COM4 not set up");
    EXPECT_EQ(Headless::text(16, 45, 2), "OK");
    EXPECT_EQ(Headless::text(16, 55, 6), "Cancel");
  });
  // Alt with the highlighted H goes back to the copies.
  s().key(keys::ENTER).check([&] { cursor_at(DEVICE_ROW, DEVICE_COL); });
  s().key(keys::alt('H')).check([&] { cursor_at(COPIES_ROW, COPIES_COL); });
  s().key(keys::CTRL_ESC);
  run(SAA_PJ);
  EXPECT_EQ(data::X_P.COPIES, 1);
  EXPECT_EQ(data::X_P.DEVICE().substr(0, 7), "1      ");
  EXPECT_EQ(test::recorded_calls(), 0);
}

TEST_F(RoutingScreens, TwoCopiesOnLpt2RunTheCommandTwiceWithTheSameBytes) {
  s().text("2").key(keys::ENTER).key(keys::DOWN).key(keys::ENTER).pause(1);
  s().check([] { EXPECT_TRUE(Headless::screen_has("2 copies sent to LPT2.")) << Headless::dump(); });
  s().key(keys::CTRL_ESC);
  run(SAA_PJ);
  ASSERT_EQ(test::recorded_calls(), 2);
  for (int call : {1, 2}) {
    EXPECT_EQ(test::recorded_argv(call), (std::vector<std::string>{"-d", "two"}));
    EXPECT_EQ(test::recorded_input(call), test::recorded_input(1));
  }
  EXPECT_NE(test::recorded_input(1).find("\xe2\x95\x94"), std::string::npos);  // ╔ in UTF-8
  // The choices stay for the next print of the run.
  EXPECT_EQ(data::X_P.COPIES, 2);
  EXPECT_EQ(data::X_P.DEVICE().substr(0, 7), " 1     ");
  s().check([] {
    EXPECT_EQ(Headless::text(COPIES_ROW, COPIES_COL, 3), "2  ");
    EXPECT_EQ(Headless::text(DEVICE_ROW + 1, 26, 3), "(•)");
  });
  s().key(keys::CTRL_ESC);
  run(SAA_PJ);
}

TEST_F(RoutingScreens, AFailedPrintSaysWhyAndPutsTheCursorOnCopies) {
  test::write_file("fail", "lp: Error - The printer or class does not exist.\n");
  s().key(keys::ENTER).check([&] { cursor_at(DEVICE_ROW, DEVICE_COL); });
  s().key(keys::ENTER).pause(1).check([] {
    EXPECT_TRUE(Headless::screen_has("LPT1: rec ended with exit status 1.")) << Headless::dump();
    EXPECT_TRUE(Headless::screen_has("lp: Error - The printer or class does not exist."));
  });
  s().key(keys::ENTER).check([&] {
    cursor_at(COPIES_ROW, COPIES_COL);
    EXPECT_FALSE(Headless::screen_has("sent to"));
  });
  s().key(keys::CTRL_ESC);
  run(SAA_PJ);
}

TEST_F(RoutingScreens, EscEndsAPrintCommandThatDoesNotEndAndTheCursorGoesToCopies) {
  test::write_file("ports.txt", "LPT1 command sleep 20\n");
  // Esc comes while the command runs, and stops it.
  s().key(keys::CTRL_ENTER).check([] {
    EXPECT_TRUE(Headless::screen_has("Printing copy 1 of 1 on LPT1...")) << Headless::dump();
    EXPECT_TRUE(Headless::screen_has("Esc or Ctrl+C stops it.")) << Headless::dump();
  });
  s().key(keys::ESC).pause(1).check([] {
    EXPECT_TRUE(Headless::screen_has("LPT1: printing was stopped and sleep was ended.")) << Headless::dump();
    EXPECT_FALSE(Headless::screen_has("Printing copy 1 of 1")) << "the box is gone";
  });
  s().key(keys::ENTER).check([&] {
    cursor_at(COPIES_ROW, COPIES_COL);
    EXPECT_FALSE(Headless::screen_has("sent to"));
  });
  s().key(keys::CTRL_ESC);
  run(SAA_PJ);
}

// The form lets the cursor rest on a port without a command and objects when printing is asked
// for: two DOWNs lead from LPT1 to LPT3, and Ctrl-Enter is refused.
TEST_F(RoutingScreens, APortThatIsNotSetUpSaysSoWhenChosen) {
  s().keys({keys::ENTER, keys::DOWN, keys::DOWN, keys::CTRL_ENTER}).check([] {
    EXPECT_TRUE(Headless::screen_has("LPT3 is not set up.")) << Headless::dump();
  });
  s().key(keys::ENTER).check([&] { cursor_at(COPIES_ROW, COPIES_COL); });
  s().key(keys::CTRL_ESC);
  run(SAA_PJ);
  EXPECT_EQ(test::recorded_calls(), 0);
}

// Zero can be typed but is below the accepted range of 1 to 999, so the form complains, returns to
// the field and starts no command.
TEST_F(RoutingScreens, NoCopiesPrintsNothingAndSaysSo) {
  s().text("0").key(keys::CTRL_ENTER).check([] {
    EXPECT_TRUE(Headless::screen_has("Enter how many copies to print, 1 to 999.")) << Headless::dump();
  });
  s().key(keys::ENTER).check([&] { cursor_at(COPIES_ROW, COPIES_COL); });
  s().key(keys::CTRL_ESC);
  run(SAA_PJ);
  EXPECT_EQ(test::recorded_calls(), 0);
}

// A blank name earns just a beep, with no message to dismiss, so the next text goes straight into
// the field. The work file's own name is refused before anything is written; its content is
// compared at the end because opening it as the target could destroy it.
TEST_F(RoutingScreens, TheCopyFormRefusesABlankNameWithABeepAndTheFileItCopies) {
  s().key(keys::ENTER).check([&] {
    EXPECT_EQ(h_.display().beeps(), 1);
    cursor_at(NAME_ROW, NAME_COL);
  });
  s().text("ZUV1234.TMP").key(keys::CTRL_ENTER).check([] {
    EXPECT_TRUE(Headless::screen_has("ZUV1234.TMP is the file being copied: give another name.")) << Headless::dump();
  });
  s().key(keys::ENTER).check([&] { cursor_at(NAME_ROW, NAME_COL); });
  s().key(keys::CTRL_ESC);
  run(SAA_CJ);
  EXPECT_EQ(test::read_file("ZUV1234.TMP"), test::three_page_report());
}

TEST_F(RoutingScreens, TheCopyFormsButtonsAreClicks) {
  // The form starts from the name kept in memory, so the mouse alone can finish the copy.
  data::X_P.FILENAME = "clicked.txt";
  s().click(13, 45).check([] { EXPECT_TRUE(Headless::screen_has("Copied to ")) << Headless::dump(); });  // OK
  // Just the press is scripted: the form has ended before a release could be read, and run() fails
  // when an item is left over.
  s().mouse(13, 55);  // Cancel: the form ends on the press
  run(SAA_CJ);
  EXPECT_TRUE(fs::exists("clicked.txt"));
}

}  // namespace
}  // namespace inv::reports

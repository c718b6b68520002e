// The built-in viewer over a work file of three printed pages: every key,
// the page rules, the status line and the search.
#include "reports/viewer/viewer.h"

#include <gtest/gtest.h>

#include "platform/kit/start_and_end.h"
#include "platform/runtime/keyboard/keys.h"
#include "platform/runtime/screen/window.h"
#include "platform/runtime/values/strings.h"
#include "reports/routing/output_blocks.h"
#include "reports/routing/routing_procedures.h"
#include "reports/routing_fixture.h"
#include "support/harness.h"

namespace inv::reports {
namespace {

using test::Headless;

constexpr int LINES_A_PAGE = 30;

// "p1 line 01" ... three pages of 30 lines as a report writes them; line 5
// of page 2 is 133 columns wide and ends in "END".
std::string paged_file() {
  // A form feed closes the third page as well as the first two. The statuses expected below still
  // say "of 3", so a form feed with no line after it must not count as a page.
  std::string f = "\r";
  for (int p = 1; p <= 3; ++p) {
    for (int l = 1; l <= LINES_A_PAGE; ++l) {
      std::string text = "p" + std::to_string(p) + " line " + (l < 10 ? "0" : "") + std::to_string(l);
      if (p == 2 && l == 5) text = text + std::string(133 - text.size() - 3, '-') + "END";
      f += "\r" + text + "\r\n";
    }
    f += "\x0c\r";
  }
  return f;
}

// The file written in the working directory, then viewed.
void view(const std::string& name, const std::string& bytes) {
  test::write_file(name, bytes);
  view_file(name);
}

// Row 1 is the title, rows 2 to 24 show 23 rows of the text, and row 25 is the status line.
std::string top_line() { return Headless::row_text(2); }
// From column 41 on the row holds key hints or a search message, which would disturb a comparison
// of page, line and column.
std::string status_line() { return Headless::row_text(25).substr(0, 40); }

// One case: the keys pressed once the file is open, none for the view as it first appears, and
// what must then be on the screen.
struct Keys {
  const char* name;
  std::vector<int> keys;
  std::string top;     // row 2, trailing blanks removed
  std::string status;  // the first 40 columns of row 25, trailing blanks removed
};

void PrintTo(const Keys& k, std::ostream* os) { *os << k.name; }

// The label takes 11 columns, which leaves 69 for the line. The number is written out because
// size() would count UTF-8 bytes. These strings must stand before KEYS, which copies them during
// static initialisation.
const std::string RULE_2 = "─── Page 2 " + rt::all("─", 80 - 11);
const std::string RULE_3 = "─── Page 3 " + rt::all("─", 80 - 11);

// 92 rows in all: 90 lines and two rules; the last top row is 92 - 23 = 69.
const Keys KEYS[] = {
    {"Start", {}, "p1 line 01", " Page 1 of 3   Line 1   Column 1"},
    {"DownAndUp", {keys::DOWN, keys::DOWN, keys::DOWN, keys::UP}, "p1 line 03", " Page 1 of 3   Line 3   Column 1"},
    {"UpAtTheTopStays", {keys::UP}, "p1 line 01", " Page 1 of 3   Line 1   Column 1"},
    {"PageDown", {keys::PGDN}, "p1 line 24", " Page 1 of 3   Line 24   Column 1"},
    {"PageDownAndUp", {keys::PGDN, keys::PGDN, keys::PGUP}, "p1 line 24", " Page 1 of 3   Line 24   Column 1"},
    {"ThePageRule", {keys::PGDN, keys::DOWN, keys::DOWN, keys::DOWN, keys::DOWN, keys::DOWN, keys::DOWN, keys::DOWN},
     RULE_2, " Page 2 of 3   Line 1   Column 1"},
    {"NextPrintedPage", {keys::CTRL_PGDN}, RULE_2, " Page 2 of 3   Line 1   Column 1"},
    {"TheLastPrintedPage", {keys::CTRL_PGDN, keys::CTRL_PGDN}, RULE_3, " Page 3 of 3   Line 1   Column 1"},
    {"PastTheLastPageIsTheEnd", {keys::CTRL_PGDN, keys::CTRL_PGDN, keys::CTRL_PGDN}, "p3 line 08",
     " Page 3 of 3   Line 8   Column 1"},
    {"BackToThisPagesStart", {keys::CTRL_PGDN, keys::DOWN, keys::DOWN, keys::CTRL_PGUP}, RULE_2,
     " Page 2 of 3   Line 1   Column 1"},
    {"BackAPage", {keys::CTRL_PGDN, keys::CTRL_PGUP}, "p1 line 01", " Page 1 of 3   Line 1   Column 1"},
    {"End", {keys::END}, "p3 line 08", " Page 3 of 3   Line 8   Column 1"},
    {"CtrlEndAndCtrlHome", {keys::CTRL_END, keys::CTRL_HOME}, "p1 line 01", " Page 1 of 3   Line 1   Column 1"},
    {"EndAndHome", {keys::END, keys::DOWN, keys::HOME}, "p1 line 01", " Page 1 of 3   Line 1   Column 1"},
    {"WheelScrollsThreeRows", {keys::WHEEL_DOWN, keys::WHEEL_DOWN, keys::WHEEL_UP}, "p1 line 04",
     " Page 1 of 3   Line 4   Column 1"},
    {"RightAColumn", {keys::RIGHT, keys::RIGHT}, " line 01", " Page 1 of 3   Line 1   Column 3"},
    {"LeftStopsAtTheFirstColumn", {keys::RIGHT, keys::LEFT, keys::LEFT}, "p1 line 01",
     " Page 1 of 3   Line 1   Column 1"},
    {"CtrlRightFortyColumns", {keys::CTRL_RIGHT}, "", " Page 1 of 3   Line 1   Column 41"},
    // The widest line is 133 columns: the last 80 of them start at column 54.
    {"CtrlRightStopsWhereTheWidestLineEnds", {keys::CTRL_RIGHT, keys::CTRL_RIGHT, keys::CTRL_RIGHT}, "",
     " Page 1 of 3   Line 1   Column 54"},
    {"CtrlLeft", {keys::CTRL_RIGHT, keys::CTRL_RIGHT, keys::CTRL_LEFT}, "", " Page 1 of 3   Line 1   Column 14"},
};

class ViewerKeys : public ::testing::TestWithParam<Keys> {};

TEST_P(ViewerKeys, MoveTheView) {
  test::TempDir dir;
  Headless h;
  const Keys& k = GetParam();
  // The keys are only queued here and are read once view() runs. The check waits in the queue
  // behind them, ahead of the Esc that ends the viewer.
  for (int key : k.keys) h.script().key(key);
  h.script().check([&] {
    EXPECT_EQ(top_line(), k.top) << Headless::dump();
    EXPECT_EQ(rt::clip(status_line()), k.status);
  });
  h.script().key(keys::ESC);
  EXPECT_TRUE(h.run([] { view("ZUV1234.TMP", paged_file()); }));
  // A check that was never reached would report nothing, so the script must also have been used
  // up.
  EXPECT_TRUE(h.script().done());
}

INSTANTIATE_TEST_SUITE_P(Each, ViewerKeys, ::testing::ValuesIn(KEYS),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Viewer, TheWholeScreenWithTitleTextAndStatus) {
  test::TempDir dir;
  Headless h;
  h.script().check([] {
    EXPECT_EQ(Headless::text(1, 1, 20), " View: ZUV1234.TMP  ");
    EXPECT_EQ(Headless::row_text(24), "p1 line 23");
    EXPECT_EQ(Headless::text(25, 41, 39), "F1=Help  Alt+F=Find  F3=Next  Esc=Leave");
    EXPECT_EQ(Headless::fg(2, 1), 7);
    EXPECT_EQ(Headless::bg(2, 1), 1);
  });
  h.script().keys({keys::CTRL_PGDN, keys::DOWN, keys::DOWN, keys::DOWN, keys::DOWN, keys::DOWN, keys::CTRL_RIGHT});
  h.script().check([] {
    // Line 5 of page 2 from column 41 on: its last columns end in END.
    EXPECT_EQ(Headless::row_text(2), std::string(80, '-'));
    EXPECT_EQ(Headless::row_text(2 + 1), "");
  });
  // The second Ctrl+Right stops at column 54 instead of 81, which puts columns 131 to 133 on
  // screen columns 78 to 80.
  h.script().key(keys::CTRL_RIGHT).check([] { EXPECT_EQ(Headless::text(2, 78, 3), "END"); });
  h.script().key(keys::CTRL_ESC);  // F7
  EXPECT_TRUE(h.run([] { view("ZUV1234.TMP", paged_file()); }));
  EXPECT_TRUE(h.script().done());
}

// An escape byte vanishes together with the letter after it, and a carriage return inside a line
// does not wipe what stands before it: "a\rb" reads "ab". The form feed becomes a rule on a row of
// its own.
TEST(Viewer, ControlBytesAreHiddenAndALoneCarriageReturnIgnored) {
  test::TempDir dir;
  Headless h;
  h.script().check([] {
    EXPECT_EQ(Headless::row_text(2), "Head bold");
    EXPECT_EQ(Headless::row_text(3), "ab╔═╗");
    EXPECT_EQ(Headless::text(4, 1, 11), "─── Page 2 ");
    EXPECT_EQ(Headless::row_text(5), "next");
  });
  h.script().key(keys::ESC);
  // The literal is split after \x1b because a hex escape takes in the hex digits that follow it,
  // and "Eb" would be read as part of the number.
  EXPECT_TRUE(h.run([] { view("x", "\r\x1b@\x0fHead \x1b" "Ebold\r\n\ra\rb\x01╔═╗\r\n\x0c\rnext\r\n"); }));
}

// Alt+F, the text, Enter.
void find(test::Script& s, const std::string& text) {
  s.key(keys::alt('F'));
  // The cast keeps bytes above 127 from turning into negative key codes where char is signed.
  for (char c : text) s.key(static_cast<uint8_t>(c));
  s.key(keys::ENTER);
}

TEST(ViewerSearch, FindsAgainWithF3AndGoesOnFromTheTop) {
  test::TempDir dir;
  Headless h;
  find(h.script(), "LINE 2");  // letter case does not matter
  h.script().check([] {
    EXPECT_EQ(top_line(), "p1 line 01") << "line 20 is on the screen already";
    EXPECT_EQ(Headless::fg(21, 4), 14);
    EXPECT_EQ(Headless::bg(21, 4), 4);
    EXPECT_EQ(Headless::bg(21, 9), 4);
    EXPECT_EQ(Headless::bg(21, 10), 1);
  });
  for (int i = 0; i < 10; ++i) h.script().key(keys::f(3));
  h.script().check([] {
    EXPECT_EQ(top_line(), "p2 line 20") << Headless::dump();
    EXPECT_EQ(Headless::bg(2, 4), 4);
  });
  for (int i = 0; i < 20; ++i) h.script().key(keys::f(3));
  h.script().check([] {
    EXPECT_EQ(top_line(), "p1 line 20") << Headless::dump();
    EXPECT_EQ(Headless::text(25, 41, 20), "Went on from the top");
  });
  h.script().key(keys::ESC);
  EXPECT_TRUE(h.run([] { view("ZUV1234.TMP", paged_file()); }));
  EXPECT_TRUE(h.script().done());
}

TEST(ViewerSearch, ATextThatIsNotThereSaysSo) {
  test::TempDir dir;
  Headless h;
  find(h.script(), "p4");
  h.script().check([&] {
    EXPECT_NE(Headless::dump().find("\"p4\" is not in this file."), std::string::npos) << Headless::dump();
    EXPECT_EQ(h.display().beeps(), 1);
  });
  h.script().key(keys::ENTER).check([] { EXPECT_EQ(top_line(), "p1 line 01"); });
  // Esc in the search box looks for nothing.
  h.script().key(keys::alt('F')).key(keys::ESC).check([] { EXPECT_EQ(top_line(), "p1 line 01"); });
  h.script().key(keys::ESC);
  EXPECT_TRUE(h.run([] { view("ZUV1234.TMP", paged_file()); }));
  EXPECT_TRUE(h.script().done());
}

TEST(ViewerSearch, AMatchOffTheRightEdgeScrollsItIntoView) {
  test::TempDir dir;
  Headless h;
  find(h.script(), "end");
  h.script().check([] {
    // A row of fewer than three bytes would make the start wrap round and substr throw.
    EXPECT_EQ(top_line().substr(top_line().size() - 3), "END");
    EXPECT_NE(rt::clip(status_line()).find("Page 2 of 3   Line 5   Column"), std::string::npos) << status_line();
  });
  h.script().key(keys::ESC);
  EXPECT_TRUE(h.run([] { view("ZUV1234.TMP", paged_file()); }));
}

// A report of many blocks, 2,000 pages of 40 lines, is read back from the
// file for every view: the last page, page back, a search far behind.
TEST(Viewer, AReportOfManyBlocksIsPagedThroughFromTheFile) {
  test::TempDir dir;
  Headless h;
  std::string f;
  for (int p = 1; p <= 2000; ++p) {
    for (int l = 1; l <= 40; ++l) {
      char line[32];
      std::snprintf(line, sizeof line, "\rp%04d line %02d\r\n", p, l);
      f += line;
    }
    f += "\x0c\r";
  }
  // The test shows something about reading back from the file only if the report is much larger
  // than one block, so this is asserted first.
  ASSERT_GT(f.size(), 8 * OutputBlocks::BLOCK);
  const std::string rule_2000 = "─── Page 2000 " + rt::all("─", 80 - 14);
  const std::string rule_1999 = "─── Page 1999 " + rt::all("─", 80 - 14);
  // Nothing for the keyboard checks while the file is read through.
  h.script().pause(1);
  h.script().key(keys::END).check([] {
    EXPECT_EQ(top_line(), "p2000 line 18") << Headless::dump();
    EXPECT_EQ(Headless::row_text(24), "p2000 line 40");
    EXPECT_EQ(rt::clip(status_line()), " Page 2000 of 2000   Line 18   Column 1");
  });
  // From the middle of a page Ctrl+PgUp goes to that page's own rule, and from the rule to the
  // page before.
  h.script().key(keys::CTRL_PGUP).check([&] { EXPECT_EQ(top_line(), rule_2000); });
  h.script().key(keys::CTRL_PGUP).check([&] { EXPECT_EQ(top_line(), rule_1999); });
  find(h.script(), "p1000 line 07");
  h.script().check([] {
    EXPECT_EQ(top_line(), "p1000 line 07") << Headless::dump();
    EXPECT_EQ(Headless::text(25, 41, 20), "Went on from the top");
  });
  h.script().key(keys::UP).check([] { EXPECT_EQ(top_line(), "p1000 line 06"); });
  h.script().key(keys::ESC);
  EXPECT_TRUE(h.run([&] { view("ZUV1234.TMP", f); }));
  EXPECT_TRUE(h.script().done());
}

TEST(Viewer, EscWhileALongReportIsReadThroughLeavesWithoutViewing) {
  test::TempDir dir;
  Headless h;
  std::string f;
  while (f.size() < 3 * OutputBlocks::BLOCK) f += "\ra line of the report\r\n";
  // The message is looked for while the reading is still under way, so the Esc behind it must
  // reach the reading and not an open viewer.
  h.script().check([] { EXPECT_TRUE(Headless::screen_has("Reading ZUV1234.TMP...")) << Headless::dump(); });
  h.script().key(keys::ESC);
  EXPECT_TRUE(h.run([&] { view("ZUV1234.TMP", f); }));
  EXPECT_TRUE(h.script().done());
  EXPECT_FALSE(Headless::screen_has(" View: ")) << Headless::dump();
}

TEST(Saa2scrn, ViewsTheOutputFileAndSaysWhenItCannotBeRead) {
  test::TempDir dir;
  Headless h;
  // report_work_file() gives access to a shared setting, so the old name is put back at the end
  // for tests that run later in the same process.
  const std::string saved = kit::report_work_file();
  test::write_file("ZUV4321.TMP", paged_file());
  // The name is padded with blanks, and the file must be found in spite of them.
  kit::report_work_file() = "ZUV4321.TMP         ";
  h.script().check([] { EXPECT_EQ(Headless::text(1, 1, 18), " View: ZUV4321.TMP"); });
  // F1 opens the viewer's own help page.
  h.script().key(keys::f(1)).check([] { EXPECT_TRUE(Headless::dump().find(" Help: SAA2SCRN ") != std::string::npos); });
  h.script().keys({keys::ESC, keys::ESC});
  EXPECT_TRUE(h.run(SAA2SCRN));
  kit::report_work_file() = "gone.TMP";
  h.script()
      .check([] {
        EXPECT_NE(Headless::dump().find("The file gone.TMP cannot be read: No such file or directory."),
                  std::string::npos)
            << Headless::dump();
      })
      .key(keys::ENTER);
  EXPECT_TRUE(h.run(SAA2SCRN));
  kit::report_work_file() = saved;
  EXPECT_TRUE(h.script().done());
}

}  // namespace
}  // namespace inv::reports

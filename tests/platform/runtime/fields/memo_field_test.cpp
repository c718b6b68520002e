/*
 * Edits a memo of 30 fixed lines through a window of 4 rows and checks text, cursor and scrolling.
 * The memo is one string in which line k starts at offset 63 * (k - 1), so splitting, joining and
 * wrapping lines all move text between these fixed slots. Edits stay in the field until Tab stores
 * them, and an alert key ends the edit without storing. The field takes its own keys before the
 * alerts are looked at.
 */
#include <gtest/gtest.h>

#include "field_fixture.h"
#include "platform/runtime/values/strings.h"

namespace inv::test {
namespace {

using namespace inv::keys;

// Columns in a memo line. The memo's 1890 characters are 30 lines of 63.
constexpr int L = 63;

// Line k of a memo (from 1), as the notes form and the reports read it.
std::string line_of(const rt::Memo<1890>& m, int k) { return rt::clip(rt::sub(m.text, L * (k - 1) + 1, L)); }

// Builds a memo text as it is stored: each line padded to 63, then the blanks at the very end cut
// off. "abc" and "def" give 63 + 3 = 66 characters.
std::string lines(std::initializer_list<std::string> ls) {
  std::string out;
  for (const auto& l : ls) out += rt::pad(l, L);
  return rt::clip(out);
}

class MemoField : public FieldTest {
 protected:
  // A window of 4 rows over the 30 lines, from window row 2, column 2.
  void add_memo() { fields.add(field(2, 2, rt::Picture::memo(4, L), notes)); }
  rt::Memo<1890> notes;
};

TEST_F(MemoField, ShowsTheFixedLinesOfTheMemo) {
  notes = lines({"first line", "second line"});
  add_memo();
  fields.display();
  EXPECT_EQ(at(2, 2, L), rt::pad("first line", L));
  EXPECT_EQ(at(3, 2, L), rt::pad("second line", L));
  // The memo's last cell: row 2 + 4 - 1 = 5, column 2 + 63 - 1 = 64.
  EXPECT_EQ(attr_at(5, 2 + L - 1), SHOWN);
  EXPECT_EQ(attr_at(6, 2), rt::make_attr(7, 1));  // the window below the memo
}

TEST_F(MemoField, EnterSplitsTheLineAndTabStoresTheMemo) {
  add_memo();
  // Five steps left of the end of "HelloWorld" put the cursor before the W, where Enter splits the
  // line.
  script().text("HelloWorld").keys({LEFT, LEFT, LEFT, LEFT, LEFT, ENTER}).check([&] {
    EXPECT_EQ(at(2, 2, 6), "Hello ");
    EXPECT_EQ(at(3, 2, 6), "World ");
    EXPECT_EQ(cursor_row(), 3);
    EXPECT_EQ(cursor_col(), 2);
    // The split is visible on the screen but has not been stored yet.
    EXPECT_TRUE(notes.text.empty());
  });
  script().key(TAB);
  const rt::AcceptResult r = accept_once();
  EXPECT_EQ(r.key, TAB);
  EXPECT_TRUE(r.changed);
  EXPECT_EQ(line_of(notes, 1), "Hello");
  EXPECT_EQ(line_of(notes, 2), "World");
  EXPECT_EQ(notes.text.size(), static_cast<std::size_t>(L + 5));
}

TEST_F(MemoField, TypingPastTheLastColumnWrapsToTheNextLine) {
  add_memo();
  // The 63rd character fills the line and the cursor moves down at once, without waiting for a
  // 64th.
  script().text(std::string(L, 'a')).check([&] {
    EXPECT_EQ(cursor_row(), 3);
    EXPECT_EQ(cursor_col(), 2);
  });
  script().text("bc").key(TAB);
  accept_once();
  EXPECT_EQ(line_of(notes, 1), std::string(L, 'a'));
  EXPECT_EQ(line_of(notes, 2), "bc");
}

TEST_F(MemoField, InsertingIntoAFullLinePushesItsEndDown) {
  notes = lines({std::string(L - 1, 'a') + "Z", "next"});
  add_memo();
  script().text("_").key(TAB);
  accept_once();
  EXPECT_EQ(line_of(notes, 1), "_" + std::string(L - 1, 'a'));
  EXPECT_EQ(line_of(notes, 2), "Znext");
}

TEST_F(MemoField, BackspaceAtALineStartJoinsItToTheLineAbove) {
  notes = lines({"abc", "def", "ghi"});
  add_memo();
  script().keys({DOWN, BACKSPACE}).check([&] {
    EXPECT_EQ(cursor_row(), 2);
    // The cursor stands where the two lines met: column 2 plus the 3 characters of "abc".
    EXPECT_EQ(cursor_col(), 5);
    EXPECT_EQ(at(3, 2, 3), "ghi");  // the lines below move up
  });
  script().key(TAB);
  accept_once();
  EXPECT_EQ(notes.text, lines({"abcdef", "ghi"}));
}

TEST_F(MemoField, DelAtALineEndJoinsTheNextLine) {
  notes = lines({"abc", "def"});
  add_memo();
  script().keys({END, DEL, TAB});
  accept_once();
  EXPECT_EQ(notes.text, "abcdef");
}

TEST_F(MemoField, AJoinThatDoesNotFitMovesWhatFits) {
  notes = lines({std::string(60, 'a'), "bcdef"});
  add_memo();
  script().keys({DOWN, BACKSPACE, TAB});
  accept_once();
  EXPECT_EQ(line_of(notes, 1), std::string(60, 'a') + "bcd");
  EXPECT_EQ(line_of(notes, 2), "ef");
}

TEST_F(MemoField, TheWindowScrollsToFollowTheCursor) {
  std::string text;
  // The lines carry their numbers, so the text in the top row tells how far the window has
  // scrolled.
  for (int k = 1; k <= 30; ++k) text += rt::pad("line " + std::to_string(k), L);
  notes = text;
  add_memo();
  script().keys({DOWN, DOWN, DOWN, DOWN, DOWN}).check([&] {
    // Line 6 is at the bottom row: lines 3 to 6 are shown.
    EXPECT_EQ(at(2, 2, 7), "line 3 ");
    EXPECT_EQ(at(5, 2, 7), "line 6 ");
    EXPECT_EQ(cursor_row(), 5);
  });
  script().key(PGDN).check([&] {
    EXPECT_EQ(at(2, 2, 7), "line 7 ");
    EXPECT_EQ(cursor_row(), 5);  // line 10
  });
  script().key(CTRL_END).check([&] {
    EXPECT_EQ(at(2, 2, 7), "line 27");
    EXPECT_EQ(at(5, 2, 7), "line 30");
    EXPECT_EQ(cursor_row(), 5);
    EXPECT_EQ(cursor_col(), 9);
  });
  script().key(PGUP).check([&] { EXPECT_EQ(at(2, 2, 7), "line 23"); });
  script().key(CTRL_HOME).check([&] {
    EXPECT_EQ(at(2, 2, 7), "line 1 ");
    EXPECT_EQ(cursor_row(), 2);
  });
  script().key(TAB);
  // Moving the cursor and scrolling do not count as a change.
  EXPECT_FALSE(accept_once().changed);
}

TEST_F(MemoField, TheWheelScrollsByThreeRowsEvenWhereItIsAnAlert) {
  std::string text;
  for (int k = 1; k <= 30; ++k) text += rt::pad("line " + std::to_string(k), L);
  notes = text;
  add_memo();
  fields.add_alert(WHEEL_UP, WHEEL_DOWN);  // as the forms' alert ranges hold them
  script().key(WHEEL_DOWN).check([&] {
    EXPECT_EQ(at(2, 2, 7), "line 4 ");
    EXPECT_EQ(cursor_row(), 2) << "the cursor goes with the text";
  });
  script().keys({WHEEL_DOWN, WHEEL_UP}).check([&] { EXPECT_EQ(at(2, 2, 7), "line 4 "); });
  for (int i = 0; i < 12; ++i) script().key(WHEEL_DOWN);
  script().check([&] { EXPECT_EQ(at(5, 2, 7), "line 30"); });
  // 27 - 3 = 24: the turns beyond the end were not saved up.
  script().key(WHEEL_UP).check([&] { EXPECT_EQ(at(2, 2, 7), "line 24"); });
  script().key(TAB);
  EXPECT_FALSE(accept_once().changed);
  EXPECT_EQ(beeps(), 0);
}

TEST_F(MemoField, PgDnStopsAtTheLastLine) {
  add_memo();
  for (int i = 0; i < 10; ++i) script().key(PGDN);
  script().text("end").key(TAB);
  accept_once();
  EXPECT_EQ(line_of(notes, 30), "end");
  // The 29 empty lines before it are stored as blanks: 29 * 63 + 3 = 1830.
  EXPECT_EQ(notes.text.size(), static_cast<std::size_t>(29 * L + 3));
}

TEST_F(MemoField, NothingFallsOffTheLastLine) {
  std::string text;
  for (int k = 1; k <= 30; ++k) text += rt::pad("line " + std::to_string(k), L);
  notes = text;
  add_memo();
  // Enter would push line 30 out.
  script().key(ENTER).check([&] { EXPECT_EQ(beeps(), 1); });
  script().key(TAB);
  // The refused Enter leaves no trace, not even the changed mark.
  EXPECT_FALSE(accept_once().changed);
  EXPECT_EQ(notes.text, text);
}

TEST_F(MemoField, AFullMemoTakesNoMoreCharacters) {
  notes = std::string(1890, 'a');
  add_memo();
  // With all 1890 places taken, both letters are refused, each with a beep, whichever line the
  // cursor is on.
  script().keys({'x', DOWN, 'y', TAB});
  EXPECT_FALSE(accept_once().changed);
  EXPECT_EQ(beeps(), 2);
  EXPECT_EQ(notes.text, std::string(1890, 'a'));
}

TEST_F(MemoField, TheMemoKeepsItsKeysEvenWhenTheyAreAlerts) {
  notes = lines({"one", "two"});
  add_memo();
  fields.add_alert(PGUP);
  fields.add_alert(PGDN);
  fields.add_alert(UP);
  fields.add_alert(f(2));
  script().keys({DOWN, UP, PGDN, PGUP, ENTER, f(2)});
  const rt::AcceptResult r = accept_once();
  EXPECT_EQ(r.key, f(2));
  EXPECT_TRUE(r.changed);
  EXPECT_EQ(fields.field_text(1), lines({"", "one", "two"}));
  // The alert left the new lines in the field and the variable as it was.
  EXPECT_EQ(notes.text, lines({"one", "two"}));
}

TEST_F(MemoField, OverwriteReplacesCharacters) {
  notes = lines({"abcdef"});
  add_memo();
  // Insert mode is shared by all fields. The fixture turns it on again after the test.
  rt::set_insert_mode(false);
  // Right steps over the a, then X and Y take the places of b and c, so the length stays at 6.
  script().keys({RIGHT, 'X', 'Y', TAB});
  accept_once();
  EXPECT_EQ(notes.text, "aXYdef");
}

}  // namespace
}  // namespace inv::test

/*
 * Tests editing in one-line text fields, from entry to storing. An entered field has its text
 * selected with the cursor after it; the first key decides whether that text is replaced, cleared
 * or kept for editing. Typed text stays in the field until a storing key such as Enter copies it
 * to the variable, while Escape and alert keys leave the variable alone. Keys and checks are
 * queued in the script first, and accept_once() then plays them in order. Insert mode belongs to
 * the runtime, not to a single field.
 */
#include <gtest/gtest.h>

#include "field_fixture.h"

namespace inv::test {
namespace {

using namespace inv::keys;

class TextField : public FieldTest {};

TEST_F(TextField, FirstTypedKeyReplacesTheTextAndEnterStoresIt) {
  rt::Str<10> name("Kitchen");
  fields.add(field(2, 3, rt::Picture::text(10), name));
  fields.display();
  // The seven letters are padded with blanks to the full width of the field.
  EXPECT_EQ(at(2, 3, 10), "Kitchen   ");
  EXPECT_EQ(attr_at(2, 3), SHOWN);
  script().check([&] {
    // Entered: the text selected (edit colours reversed), the rest of the
    // width in edit colours, the cursor after the text.
    EXPECT_EQ(attr_at(2, 3), SELECTED);
    EXPECT_EQ(attr_at(2, 9), SELECTED);
    EXPECT_EQ(attr_at(2, 10), EDITED);
    EXPECT_EQ(attr_at(2, 12), EDITED);
    EXPECT_TRUE(rt::screen().cursor_visible());
    EXPECT_EQ(cursor_row(), 2);
    EXPECT_EQ(cursor_col(), 10);
  });
  script().text("Den").check([&] {
    EXPECT_EQ(at(2, 3, 10), "Den       ");
    EXPECT_EQ(attr_at(2, 3), EDITED) << "no selection once typed";
    EXPECT_EQ(cursor_col(), 6);
    EXPECT_TRUE(name == "Kitchen");  // not stored while edited
  });
  script().key(ENTER);
  const rt::AcceptResult r = accept_once();
  EXPECT_EQ(r.field, 1);
  EXPECT_EQ(r.key, ENTER);
  EXPECT_TRUE(r.changed);
  // str() gives the variable at its full length with trailing blanks; clip(), used in other tests,
  // drops them.
  EXPECT_EQ(name.str(), "Den       ");
  EXPECT_EQ(attr_at(2, 3), SHOWN);
  EXPECT_FALSE(rt::screen().cursor_visible());
  EXPECT_EQ(beeps(), 0);
}

TEST_F(TextField, RenamingWithBackspaceReplacesTheWholeName) {
  rt::Str<25> name("Zeta");
  fields.add(field(1, 1, rt::Picture::text(25), name));
  // The first Backspace clears the whole selection. The other three meet an empty text and must
  // pass without a beep, for someone who deletes the name letter by letter.
  script().keys({BACKSPACE, BACKSPACE, BACKSPACE, BACKSPACE}).text("ZETA").key(ENTER);
  accept_once();
  EXPECT_EQ(name.clip(), "ZETA");
  EXPECT_EQ(beeps(), 0);
}

TEST_F(TextField, TheWheelLeavesAOneLineFieldAlone) {
  rt::Str<10> name("Den");
  fields.add(field(1, 1, rt::Picture::text(10), name));
  // Even as alert keys the wheel notches neither end this accept nor touch the selection, so the
  // first typed letter still replaces "Den".
  fields.add_alert(WHEEL_UP, WHEEL_DOWN);
  script().keys({WHEEL_DOWN, WHEEL_UP}).text("Hall").key(ENTER);
  const rt::AcceptResult r = accept_once();
  EXPECT_EQ(r.key, ENTER);
  EXPECT_EQ(name.clip(), "Hall") << "the text stayed selected";
  EXPECT_EQ(beeps(), 0);
}

TEST_F(TextField, AfterACursorKeyTypingGoesIntoTheText) {
  rt::Str<20> name("hello");
  fields.add(field(1, 1, rt::Picture::text(20), name));
  // End drops the selection, so " world" is appended; Home then puts the ">" in front of the text.
  script().key(END).text(" world").key(HOME).text(">").key(ENTER);
  accept_once();
  EXPECT_EQ(name.clip(), ">hello world");
}

struct EditCase {
  const char* name;
  std::vector<int> keys;
  const char* expected;
  int cursor;  // window column of the cursor before the final Enter
};

class TextEditing : public FieldTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(TextEditing, KeysEditTheText) {
  const EditCase& c = GetParam();
  // Thirteen characters in fifteen columns, which leaves room to insert two. With the field at
  // column 1, the cursor column is the number of characters before it plus one.
  rt::Str<15> text("one two three");
  fields.add(field(1, 1, rt::Picture::text(15), text));
  for (int k : c.keys) script().key(k);
  // The check sits before Enter because the cursor has to be read while the field is still being
  // edited.
  script().check([&] { EXPECT_EQ(cursor_col(), c.cursor); }).key(ENTER);
  accept_once();
  EXPECT_EQ(text.clip(), c.expected);
}

// In LeftRight the X goes in at column 4, Left steps back onto it and DEL takes it out, so the
// text ends as it began. In CtrlLeftByWord the inserted # counts as part of its word, so the next
// jumps land on "#three" and then on "two". In EnteredRightMovesPastTheEnd, Right steps from
// column 14 to 15 and the skipped column becomes a blank; the X fills the last column and the
// cursor stays there.
INSTANTIATE_TEST_SUITE_P(
    Keys, TextEditing,
    ::testing::Values(EditCase{"Backspace", {END, BACKSPACE, BACKSPACE}, "one two thr", 12},
                      EditCase{"BackspaceAtStart", {HOME, BACKSPACE}, "one two three", 1},
                      EditCase{"DelAtCursor", {HOME, DEL, DEL, DEL, DEL}, "two three", 1},
                      EditCase{"LeftRight", {HOME, RIGHT, RIGHT, RIGHT, 'X', LEFT, DEL}, "one two three", 4},
                      EditCase{"CtrlRightByWord", {HOME, CTRL_RIGHT, CTRL_RIGHT, '#'}, "one two #three", 10},
                      EditCase{"CtrlLeftByWord", {END, CTRL_LEFT, '#', CTRL_LEFT, CTRL_LEFT, '!'}, "one !two #three",
                               6},
                      EditCase{"CtrlRightAtLastWordGoesToEnd", {HOME, CTRL_RIGHT, CTRL_RIGHT, CTRL_RIGHT},
                               "one two three", 14},
                      EditCase{"DelInMiddle", {HOME, CTRL_RIGHT, DEL, DEL, DEL, DEL}, "one three", 5},
                      // Keys on the field as entered: its text selected, the cursor after it.
                      EditCase{"EnteredTypingReplaces", {'x'}, "x", 2},
                      EditCase{"EnteredBackspaceClears", {BACKSPACE}, "", 1},
                      EditCase{"EnteredBackspaceClearsOnce", {BACKSPACE, BACKSPACE, 'a', 'b'}, "ab", 3},
                      EditCase{"EnteredDelClears", {DEL}, "", 1},
                      EditCase{"EnteredLeftMovesFromTheEnd", {LEFT, 'X'}, "one two threXe", 14},
                      EditCase{"EnteredRightMovesPastTheEnd", {RIGHT, 'X'}, "one two three X", 15},
                      EditCase{"EnteredEndKeepsTheText", {END, '!'}, "one two three!", 15},
                      EditCase{"EnteredHomeKeepsTheText", {HOME, '>'}, ">one two three", 2},
                      EditCase{"EnteredCtrlLeftByWord", {CTRL_LEFT, '#'}, "one two #three", 10}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextField, InsSwitchesToOverwriteWithABlockCursor) {
  rt::Str<10> text("abcdef");
  fields.add(field(1, 1, rt::Picture::text(10), text));
  script().key(HOME).check([] { EXPECT_EQ(rt::screen().cursor_shape(), rt::CursorShape::Line); });
  script().key(INS).check([] { EXPECT_EQ(rt::screen().cursor_shape(), rt::CursorShape::Block); });
  // X and Y overwrite a and b. After the second INS the Z is inserted before the c, which gives
  // "XYZcdef".
  script().text("XY").key(INS).check([] { EXPECT_EQ(rt::screen().cursor_shape(), rt::CursorShape::Line); });
  script().text("Z").key(ENTER);
  accept_once();
  EXPECT_EQ(text.clip(), "XYZcdef");
  // The mode outlives the accept, so the test switches it an even number of times and ends in
  // insert mode.
  EXPECT_TRUE(rt::insert_mode());
}

TEST_F(TextField, TypingPastTheWidthIsRefused) {
  rt::Str<10> text;
  fields.add(field(1, 1, rt::Picture::text(5), text));
  script().text("abcdefg").check([&] {
    // The variable could hold ten characters; here the five columns of the picture set the limit.
    // The sixth column lies outside the field and must stay blank.
    EXPECT_EQ(at(1, 1, 6), "abcde ");
    EXPECT_EQ(cursor_col(), 5);  // the cursor stays on the last column
  });
  // A full field takes nothing more, in insert mode either.
  script().key(HOME).text("z").key(ENTER);
  accept_once();
  EXPECT_EQ(text.clip(), "abcde");
  // One beep each for f, g and the z at the front. Inserting the z must not push the last letter
  // out.
  EXPECT_EQ(beeps(), 3);
}

TEST_F(TextField, OverwriteStillTypesIntoAFullField) {
  rt::Str<5> text("abcde");
  // Has to be set before the accept: in insert mode the X would be refused, because the text
  // already fills the field. Overwriting replaces the b and the length stays five.
  rt::set_insert_mode(false);
  fields.add(field(1, 1, rt::Picture::text(5), text));
  script().key(HOME).key(RIGHT).text("X").key(ENTER);
  accept_once();
  EXPECT_EQ(text.str(), "aXcde");
  EXPECT_EQ(beeps(), 0);
}

TEST_F(TextField, AFieldTypesNoMoreThanItsVariableHolds) {
  rt::Str<4> text;
  fields.add(field(1, 1, rt::Picture::text(10), text));
  script().text("abcdef").key(ENTER);
  accept_once();
  EXPECT_EQ(text.str(), "abcd");
  // The picture is ten columns wide but the variable holds four characters, so e and f are refused
  // as they are typed, not cut off when stored.
  EXPECT_EQ(beeps(), 2);
}

TEST_F(TextField, PassingOverAFieldKeepsWhatItDoesNotShow) {
  rt::Str<42> description("A description longer than the field shows");
  fields.add(field(1, 1, rt::Picture::text(25), description));
  fields.display();
  // The field shows the first 25 characters; the 26th column is read to prove that nothing spills
  // over.
  EXPECT_EQ(at(1, 1, 26), "A description longer than" + std::string(1, ' '));
  script().key(TAB);
  const rt::AcceptResult r = accept_once();
  // Storing the 25 visible characters on Tab would cut off the rest of the description, so an
  // untouched field must not be written back.
  EXPECT_FALSE(r.changed);
  EXPECT_EQ(description.clip(), "A description longer than the field shows");
}

TEST_F(TextField, EscLeavesTheTypedTextInTheFieldOnly) {
  rt::Str<10> text("old");
  fields.add(field(1, 1, rt::Picture::text(10), text));
  script().text("new").key(ESC);
  const rt::AcceptResult r = accept_once();
  EXPECT_EQ(r.key, ESC);
  // changed reports that the field's text was edited, not that the variable was written: the
  // variable still holds "old".
  EXPECT_TRUE(r.changed);
  EXPECT_EQ(text.clip(), "old");
  EXPECT_EQ(fields.field_text(1), "new       ");
  EXPECT_EQ(at(1, 1, 3), "new");
  // Redisplaying reads the variable again, so the pending "new" is lost from the screen and from
  // field_text().
  fields.display(1);  // throws the typed text away
  EXPECT_EQ(at(1, 1, 3), "old");
  EXPECT_EQ(fields.field_text(1), "old       ");
}

TEST_F(TextField, TypedTextSurvivesAnAlertAndTheNextAcceptGoesOn) {
  rt::Str<10> text("old");
  fields.add(field(1, 1, rt::Picture::text(10), text));
  fields.add_alert(f(1));
  script().text("ne").key(f(1));
  EXPECT_EQ(accept_once().key, f(1));
  // The field was touched already: typing continues at the cursor.
  script().text("w").key(ENTER);
  // Had the second accept selected the text again, the w would have replaced "ne" and left "w"
  // alone.
  const rt::AcceptResult r = accept_once();
  EXPECT_TRUE(r.changed);
  EXPECT_EQ(text.clip(), "new");
}

TEST_F(TextField, StdStringVariableReceivesTheTextWithoutTrailingBlanks) {
  std::string s = "abc";
  // A std::string has no fixed length, so the reference is given one: 30 characters.
  fields.add(field(1, 1, rt::Picture::text(8), rt::VarRef(s, 30)));
  script().key(END).text("de").key(ENTER);
  accept_once();
  EXPECT_EQ(s, "abcde");
}

}  // namespace
}  // namespace inv::test

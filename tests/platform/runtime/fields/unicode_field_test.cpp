// Text of every script in fields: widths in screen cells, the cursor and
// deleting by grapheme, decomposed input normalised, pasted text, wide
// characters in memos and in fields that scroll sideways.
#include <gtest/gtest.h>

#include "field_fixture.h"
#include "platform/runtime/values/strings.h"

namespace inv::test {
namespace {

using namespace inv::keys;

class UnicodeField : public FieldTest {};

// Five code points: three pictures held together by two joiners (U+200D). Code that counts code
// points or cuts between them would split the family.
const std::string FAMILY = "\U0001F468\u200D\U0001F469\u200D\U0001F467";  // one picture of two cells

// One text in one script. The field starts in column 1, so the cursor column is one more than the
// cells typed: "東京都" takes six cells and leaves the cursor in column 7.
struct TypedCase {
  const char* name;
  std::string typed;    // one key a code point
  std::string stored;   // what the variable holds after Enter
  int cursor;           // window column of the cursor before Enter
};

class TypedText : public FieldTest, public ::testing::WithParamInterface<TypedCase> {};

TEST_P(TypedText, IsStoredInNfcAndTheCursorFollowsItsCells) {
  const TypedCase& c = GetParam();
  rt::Str<10> name;
  fields.add(field(1, 1, rt::Picture::text(10), name));
  // The cursor is read before Enter, while the field is still being edited. A combining mark adds
  // no cell, so "Cafe" and its accent end in column 5, just as four plain letters would.
  script().text(c.typed).check([&c] { EXPECT_EQ(cursor_col(), c.cursor); }).key(ENTER);
  accept_once();
  EXPECT_EQ(name.clip(), c.stored);
  EXPECT_EQ(beeps(), 0);
}

// The first member of each case becomes the last part of the test's name, so it must be unique and
// hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Scripts, TypedText,
    ::testing::Values(TypedCase{"Latin", "Küche", "Küche", 6},
                      TypedCase{"DecomposedAccent", "Cafe\u0301", "Café", 5},
                      TypedCase{"TwoMarks", "e\u0323\u0302", "ệ", 2},
                      TypedCase{"Greek", "Ωμέγα", "Ωμέγα", 6}, TypedCase{"Cyrillic", "Кухня", "Кухня", 6},
                      TypedCase{"Wide", "東京都", "東京都", 7}, TypedCase{"RightToLeft", "שלום", "שלום", 5},
                      TypedCase{"EmojiSequence", FAMILY + "x", FAMILY + "x", 4},
                      TypedCase{"Flag", "\U0001F1E9\U0001F1EA", "\U0001F1E9\U0001F1EA", 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UnicodeField, AFieldHoldsItsWidthInCellsAndRefusesAWideCharacterItHasNoRoomFor) {
  rt::Str<5> name;
  fields.add(field(1, 1, rt::Picture::text(5), name));
  // One cell for a and two for each wide character fill the five exactly, although the text is
  // seven bytes long in UTF-8.
  script().text("a東京").check([] { EXPECT_EQ(at(1, 1, 5), "a東京"); });
  script().text("x").key(ENTER);
  accept_once();
  EXPECT_EQ(name.clip(), "a東京");
  EXPECT_EQ(beeps(), 1) << "the sixth cell is no room for more";

  rt::Str<4> four;
  rt::FieldSet second(window);
  second.add(field(2, 1, rt::Picture::text(4), four));
  // Three letters leave one cell free and 東 needs two, so it is refused whole rather than cut. The
  // beep count runs on from the first field, hence 2 below.
  script().text("abc東").key(ENTER);
  EXPECT_TRUE(h.run([&] { second.accept(); }));
  EXPECT_EQ(four.clip(), "abc") << "a wide character does not fit the last cell";
  EXPECT_EQ(beeps(), 2);
}

TEST_F(UnicodeField, TheCursorMovesAndDeletesByGrapheme) {
  // Cells: a in 1, 東 in 2 and 3, é in 4, the family in 5 and 6, b in 7. The é is typed here as a
  // letter and a mark, which must still count as one step.
  rt::Str<12> name("a東e\u0301" + FAMILY + "b");
  fields.add(field(1, 1, rt::Picture::text(12), name));
  // From the end: b, the family, é, 東 and a each take one key.
  script().key(END).check([] { EXPECT_EQ(cursor_col(), 8); });
  script().key(LEFT).check([] { EXPECT_EQ(cursor_col(), 7); });
  script().key(LEFT).check([] { EXPECT_EQ(cursor_col(), 5); });
  script().key(LEFT).check([] { EXPECT_EQ(cursor_col(), 4); });
  // The cursor stands on é in column 4, so Backspace takes the 東 before it and moves back two
  // cells.
  script().key(BACKSPACE).check([] {
    EXPECT_EQ(cursor_col(), 2);
    EXPECT_EQ(rt::clip(at(1, 1, 12)), "aé" + FAMILY + "b");
  });
  // Del takes what stands at the cursor, now é in column 2. The next Del finds the family there.
  script().key(DEL).check([] { EXPECT_EQ(rt::clip(at(1, 1, 12)), "a" + FAMILY + "b"); });
  script().key(DEL).key(ENTER);
  accept_once();
  EXPECT_EQ(name.clip(), "ab") << "the whole family went with one Del";
}

TEST_F(UnicodeField, AMarkTypedOverATextJoinsTheLetterBeforeIt) {
  rt::set_insert_mode(false);
  rt::Str<10> name("cafe");
  fields.add(field(1, 1, rt::Picture::text(10), name));
  // The mark joins the e before it instead of taking a cell of its own. At Home 東 replaces only
  // the c; the second cell it needs comes from the blanks at the end, so a, f and é survive.
  script().key(END).key(character(U'\u0301')).key(HOME).key(character(U'東')).key(ENTER);
  accept_once();
  EXPECT_EQ(name.clip(), "東afé") << "typing over: the wide character took c's place and a blank";
}

TEST_F(UnicodeField, APasteTypesItsTextAndWhatFindsNoRoomIsLeftOutWithABeep) {
  rt::Str<12> name("old");
  fields.add(field(1, 1, rt::Picture::text(12), name));
  // The first paste replaces "old", as typing into a field just entered does.
  script().paste("Łódź\nEast").check([] { EXPECT_EQ(at(1, 1, 12), "Łódź East   "); });
  // Nine cells are taken. The blank goes into the tenth and 東 into the last two, so the other
  // three characters are left out, with one beep for the whole paste and not one for each.
  script().paste(" 東京都庁").key(ENTER);
  accept_once();
  EXPECT_EQ(name.clip(), "Łódź East 東") << "a line break is a blank; what did not fit stayed out";
  EXPECT_EQ(beeps(), 1);
}

TEST_F(UnicodeField, APasteIsTheFieldsOwnEvenWhereItIsAnAlertKey) {
  rt::Str<10> name;
  fields.add(field(1, 1, rt::Picture::text(10), name));
  // The range takes in keys the field does not handle itself. The accept below must still end with
  // Enter and not with the paste.
  fields.add_alert(605, 9999);  // as the forms' alert ranges hold it
  script().paste("Ærø").key(ENTER);
  EXPECT_EQ(accept_once().key, ENTER);
  EXPECT_EQ(name.clip(), "Ærø");
}

TEST_F(UnicodeField, ANumberFieldRefusesAPasteThatIsNoNumber) {
  int32_t n = 7;
  fields.add(field(1, 1, rt::Picture::numeric("#6"), n));
  // A paste is refused as a whole: had the digits of "12x" been kept, the result would be 12345
  // and not 345.
  script().paste("12x").paste("345").key(ENTER);
  accept_once();
  EXPECT_EQ(n, 345);
  EXPECT_EQ(beeps(), 1);
}

TEST_F(UnicodeField, ALongFieldScrollsByCellsAndShowsTheCursorsCharacterWhole) {
  rt::Str<30> text;
  // Five cells are shown of a text that may take thirty.
  fields.add(field(1, 1, rt::Picture::text(5, 30), text));
  script().text("ab東京都").check([] {
    // Eight cells typed in a field of five: the cursor after 都, on the last cell.
    EXPECT_EQ(at(1, 1, 5), "京都 ");
    // The text fills cells 1 to 8 and the cursor stands on the ninth, so the field shows cells 5
    // to 9: 京, 都 and the blank under the cursor.
    EXPECT_EQ(cursor_col(), 5);
  });
  script().key(HOME).check([] {
    // The fifth cell would show only the left half of 京, so it is left blank.
    EXPECT_EQ(at(1, 1, 5), "ab東 ");
    EXPECT_EQ(cursor_col(), 1);
  });
  script().key(ENTER);
  accept_once();
  EXPECT_EQ(text.clip(), "ab東京都");
}

// A memo of four lines of six cells, which is the 24 its variable holds. The field is added by a
// call of its own, so that a test can fill the notes before.
class UnicodeMemo : public FieldTest {
 protected:
  void add_memo() { fields.add(field(2, 2, rt::Picture::memo(4, 6), notes)); }
  rt::Memo<24> notes;
};

TEST_F(UnicodeMemo, AWideCharacterThatDoesNotFitALineBeginsTheNext) {
  add_memo();
  // The letters fill five cells of the first line. 東 needs two, so it goes to the next line and
  // the cursor ends behind 京, four cells into row 3.
  script().text("abcde東京").check([] {
    EXPECT_EQ(at(2, 2, 6), "abcde ");
    EXPECT_EQ(at(3, 2, 6), "東京  ");
    EXPECT_EQ(cursor_row(), 3);
    EXPECT_EQ(cursor_col(), 6);
  });
  script().key(TAB);
  accept_once();
  // The cell left over is stored as a blank. Lines have no mark of their own in the text, so
  // cutting it every six cells must give the lines that were on the screen.
  EXPECT_EQ(notes.text, "abcde 東京");
  EXPECT_EQ(rt::fixed_lines(notes.text, 6), (std::vector<std::string>{"abcde ", "東京  "}));
}

TEST_F(UnicodeMemo, APasteKeepsItsLineBreaksAsLines) {
  add_memo();
  // In a memo a line break fills the rest of the line with blanks, where a field of one line takes
  // it as a single blank. The accent typed after the e is composed here too.
  script().paste("Ωmega\nЖук\nCafe\u0301").key(TAB);
  accept_once();
  EXPECT_EQ(rt::fixed_lines(notes.text, 6), (std::vector<std::string>{"Ωmega ", "Жук   ", "Café  "}));
  EXPECT_EQ(beeps(), 0);
}

TEST_F(UnicodeMemo, InsertingIntoAFullLinePushesItsLastGraphemeDown) {
  notes = "abcdef東xy";  // "abcdef" and "東xy  "
  add_memo();
  script().text("Z").key(TAB);
  accept_once();
  // Z pushes f out of the full first line. It lands before 東, where the second line had two blank
  // cells to spare, so nothing is lost and no beep sounds.
  EXPECT_EQ(rt::fixed_lines(notes.text, 6), (std::vector<std::string>{"Zabcde", "f東xy "}));
  EXPECT_EQ(beeps(), 0);
}

}  // namespace
}  // namespace inv::test

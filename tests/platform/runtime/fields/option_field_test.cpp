/*
 * Checks fields that choose one of several options, laid out in a row or as radio options at given
 * places. Keys and clicks move a choice held by the field; the bound variable receives it, as text
 * or as a position counted from 1, only when the edit is ended by a key such as Enter or Tab. The
 * tests follow the choice through the highlight, the cursor and the marks, and then compare the
 * variable.
 */
#include <gtest/gtest.h>

#include "field_fixture.h"

namespace inv::test {
namespace {

using namespace inv::keys;

class OptionField : public FieldTest {
 protected:
  // "Yes  No  Maybe  Never" from column 3.
  rt::Picture choices() { return rt::Picture::option({"Yes", "No", "Maybe", "Never"}); }
  static constexpr rt::Attr HIGHLIGHT = rt::make_attr(7, 0);  // SHOWN reversed
};

TEST_F(OptionField, OptionsStandSideBySideWithTheChosenOneHighlighted) {
  // Case is ignored when the value is matched to an option, so "no" highlights "No". What is
  // stored later has the option's own spelling.
  rt::Str<6> answer("no");
  fields.add(field(1, 3, choices(), answer));
  fields.display();
  EXPECT_EQ(at(1, 3, 21), "Yes  No  Maybe  Never");
  EXPECT_EQ(attr_at(1, 3), SHOWN);
  // Two blanks part the options: Yes takes columns 3 to 5, No 8 and 9, Maybe 12 to 16 and Never 19
  // to 23.
  EXPECT_EQ(attr_at(1, 8), HIGHLIGHT);
  EXPECT_EQ(attr_at(1, 9), HIGHLIGHT);
  EXPECT_EQ(attr_at(1, 12), SHOWN);
  script().check([&] {
    EXPECT_EQ(attr_at(1, 8), EDITED);
    EXPECT_EQ(attr_at(1, 3), SHOWN);
    EXPECT_EQ(cursor_col(), 8);
  });
  script().key(RIGHT).check([&] {
    EXPECT_EQ(attr_at(1, 12), EDITED);
    EXPECT_EQ(attr_at(1, 8), SHOWN);
    EXPECT_EQ(cursor_col(), 12);
  });
  script().key(ENTER);
  const rt::AcceptResult r = accept_once();
  EXPECT_TRUE(r.changed);
  EXPECT_EQ(answer.clip(), "Maybe");
  EXPECT_EQ(attr_at(1, 12), HIGHLIGHT);
  EXPECT_EQ(attr_at(1, 8), SHOWN);
}

struct ChoiceCase {
  const char* name;
  std::vector<int> keys;
  const char* chosen;
  int beeps;
};

class OptionChoosing : public OptionField, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(OptionChoosing, KeysMoveTheChoice) {
  const ChoiceCase& c = GetParam();
  rt::Str<6> answer("Yes");
  fields.add(field(1, 3, choices(), answer));
  for (int k : c.keys) script().key(k);
  script().key(ENTER);
  accept_once();
  EXPECT_EQ(answer.clip(), c.chosen);
  EXPECT_EQ(beeps(), c.beeps);
}

// Arrows stop at the ends while Space wraps: five Spaces from Yes pass No, Maybe, Never and Yes
// and end on No. A letter searches onward from the current choice, so N, n, n goes to No, Never
// and back to No. Keys that choose nothing, such as x and Delete, beep and leave the choice alone.
INSTANTIATE_TEST_SUITE_P(
    Keys, OptionChoosing,
    ::testing::Values(ChoiceCase{"LeftStopsAtTheFirst", {LEFT}, "Yes", 0},
                      ChoiceCase{"RightStopsAtTheLast", {RIGHT, RIGHT, RIGHT, RIGHT, RIGHT}, "Never", 0},
                      ChoiceCase{"SpaceGoesRound", {' ', ' ', ' ', ' ', ' '}, "No", 0},
                      ChoiceCase{"EndAndHome", {END, HOME, RIGHT}, "No", 0},
                      ChoiceCase{"FirstLetter", {'m'}, "Maybe", 0},
                      ChoiceCase{"SameLetterAgainTakesTheNextWithIt", {'N', 'n', 'n'}, "No", 0},
                      ChoiceCase{"NoOptionWithTheLetter", {'x', DEL}, "Yes", 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OptionField, EveryMoveOfTheChoiceIsToldAtOnceAndTheVariableWaitsForTheEnd) {
  rt::Str<6> answer("Yes");
  fields.add(field(1, 3, choices(), answer));
  std::vector<std::string> told;
  fields.set_on_edit([&](int n, const std::string& text) {
    EXPECT_EQ(n, 1);
    EXPECT_EQ(answer.clip(), "Yes");  // not taken before the edit ends
    told.push_back(text);
  });
  // Left on the first option moves nothing, and nothing is told.
  script().keys({LEFT, RIGHT, RIGHT, 'x', LEFT}).key(ESC);
  // Esc ends the edit without storing, so the variable keeps Yes although three moves were told.
  EXPECT_EQ(accept_once().key, ESC);
  EXPECT_EQ(told, (std::vector<std::string>{"No", "Maybe", "No"}));
  EXPECT_EQ(answer.clip(), "Yes");
}

TEST_F(OptionField, ANumberVariableReceivesThePosition) {
  // Positions count from 1, so 4 is Never and choosing Yes stores 1.
  uint8_t which = 4;
  fields.add(field(1, 3, choices(), which));
  fields.display();
  EXPECT_EQ(attr_at(1, 19), HIGHLIGHT);  // "Never"
  script().key('y').key(ENTER);
  accept_once();
  EXPECT_EQ(which, 1);
}

TEST_F(OptionField, AValueThatIsNoOptionIsKeptUntilOneIsChosen) {
  rt::Str<6> answer("Often");
  fields.add(field(1, 3, choices(), answer));
  fields.display();
  // Columns 3 to 23 span the whole row, so no option is highlighted for a value that is not among
  // them.
  for (int col = 3; col <= 23; ++col) EXPECT_EQ(attr_at(1, col), SHOWN) << col;
  script().key(TAB);
  EXPECT_FALSE(accept_once().changed);
  EXPECT_EQ(answer.clip(), "Often");
  script().key(RIGHT).key(TAB);  // from nothing chosen, Right takes the first
  accept_once();
  EXPECT_EQ(answer.clip(), "Yes");
}

// Two columns of radio options: A B C at rows 2..4, D E at rows 2..3 ten columns on.
class RadioField : public OptionField {
 protected:
  // Each pair is a row and column offset from the field's place. With the field at (2, 10), {1,
  // 10} puts E at row 3, column 20, and its mark starts five columns to the left, at column 15.
  rt::Picture grid() {
    return rt::Picture::radio({"A", "B", "C", "D", "E"}, {{0, 0}, {1, 0}, {2, 0}, {0, 10}, {1, 10}}, 5);
  }
};

TEST_F(RadioField, OptionsStandAtTheirPlacesWithTheirMarks) {
  uint8_t which = 4;
  fields.add(field(2, 10, grid(), which));
  fields.display();
  EXPECT_EQ(at(2, 5, 16), "( )  A    (•)  D");
  EXPECT_EQ(at(3, 5, 16), "( )  B    ( )  E");
  EXPECT_EQ(at(4, 5, 6), "( )  C");
  EXPECT_EQ(attr_at(2, 20), HIGHLIGHT);
  script().key(DOWN).check([&] {
    EXPECT_EQ(cursor_row(), 3);
    EXPECT_EQ(cursor_col(), 20);
  });
  script().key(ENTER);
  accept_once();
  EXPECT_EQ(which, 5);
  EXPECT_EQ(at(3, 15, 3), "(•)");
  EXPECT_EQ(at(2, 15, 3), "( )");
}

TEST_F(RadioField, UpAndDownMoveTheChoiceAndLeaveOnlyPastTheEnds) {
  uint8_t which = 2;
  fields.add(field(2, 10, grid(), which));
  // The first Up goes from B to A; the second has nowhere to go and leaves the field.
  script().keys({UP, UP});
  rt::AcceptResult up = accept_once();
  EXPECT_EQ(up.key, UP);
  EXPECT_EQ(which, 1);
  // Four Downs go from A to E in list order, crossing from C to D in the other column, and the
  // fifth leaves the field.
  script().keys({DOWN, DOWN, DOWN, DOWN, DOWN});
  rt::AcceptResult down = accept_once();
  EXPECT_EQ(down.key, DOWN);
  EXPECT_EQ(which, 5);
}

TEST_F(RadioField, AClickOnAnOptionOrItsMarkChoosesIt) {
  uint8_t which = 1;
  fields.add(field(2, 10, grid(), which));
  fields.add(field(8, 3, rt::Picture::text(6), which));
  EXPECT_TRUE(fields.click(1, 3, 15));  // the mark of E
  EXPECT_EQ(fields.field_text(1), "E");
  EXPECT_TRUE(fields.click(1, 4, 10));  // C itself
  EXPECT_EQ(fields.field_text(1), "C");
  // The second column has options only in rows 2 and 3.
  EXPECT_FALSE(fields.click(1, 4, 20));  // where no option stands
  // A is one column wide, so column 11 is already past it.
  EXPECT_FALSE(fields.click(1, 2, 11));
  // The text field covers columns 3 to 8, so column 8 is its last and column 9 lies outside.
  EXPECT_TRUE(fields.click(2, 8, 8));
  EXPECT_FALSE(fields.click(2, 8, 9));
  EXPECT_EQ(which, 1) << "a click chooses; the variable changes when the field is left";
}

}  // namespace
}  // namespace inv::test

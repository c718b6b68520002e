/*
 * Checks number fields from typed text to stored value: editing as plain digits, rounding, refusal
 * and the form shown afterwards. Keys are queued before accept_once() plays them, and checks
 * between keys see the edit in progress. A key that cannot belong to a number is refused as it is
 * typed; form and range are judged when Enter is pressed, against both the picture and the
 * variable. A refused text stays in the field, so the tests go on by correcting it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "field_fixture.h"

namespace inv::test {
namespace {

using namespace inv::keys;

class NumberField : public FieldTest {};

TEST_F(NumberField, ShownInThePictureEditedAsPlainDigits) {
  rt::Dec<11, 2> value(1234.5);
  fields.add(field(1, 1, rt::Picture::numeric("$13.2"), value));
  fields.display();
  EXPECT_EQ(at(1, 1, 13), "    $1,234.50");
  // Editing begins with the plain digits at the left, without the currency sign or the comma. The
  // number is selected, so the first typed character replaces it.
  script().check([&] { EXPECT_EQ(at(1, 1, 13), "1234.50      "); });
  script().text("98765.4").check([&] { EXPECT_EQ(at(1, 1, 13), "98765.4      "); });
  script().key(ENTER);
  const rt::AcceptResult r = accept_once();
  EXPECT_TRUE(r.changed);
  // The scaled member counts hundredths, so 98765.40 is 9876540.
  EXPECT_EQ(value.scaled, 9876540);
  EXPECT_EQ(at(1, 1, 13), "   $98,765.40");
}

TEST_F(NumberField, EnteredNumberIsSelectedWithTheCursorAtItsEnd) {
  int32_t cleared = 42, edited = 42;
  fields.add(field(1, 1, rt::Picture::numeric("#6"), cleared));
  fields.add(field(2, 1, rt::Picture::numeric("#6"), edited));
  // The cursor in column 3 stands just after 42. The whole number is selected, so one Backspace
  // clears both digits.
  script().check([&] { EXPECT_EQ(cursor_col(), 3); }).key(BACKSPACE).text("7").key(ENTER);
  accept_once();
  fields.select(2);
  // End drops the selection, so Backspace takes just the 2 and the 7 makes 47.
  script().key(END).key(BACKSPACE).text("7").key(ENTER);
  accept_once();
  EXPECT_EQ(cleared, 7) << "Backspace cleared the selected number";
  EXPECT_EQ(edited, 47) << "after End, Backspace takes the last digit";
  EXPECT_EQ(beeps(), 0);
}

TEST_F(NumberField, DecimalReceivesTheDigitsExactly) {
  rt::Dec<11, 2> value;
  fields.add(field(1, 1, rt::Picture::numeric("#14.2"), value));
  script().text("999999999.99").key(ENTER);
  accept_once();
  // This is the largest value of eleven digits. It is beyond 32 bits, and its grouped form fills
  // all 14 columns.
  EXPECT_EQ(value.scaled, 99999999999);
  EXPECT_EQ(at(1, 1, 14), "999,999,999.99");
  EXPECT_EQ(beeps(), 0);
}

struct NumberCase {
  const char* name;
  const char* picture;
  const char* typed;
  int64_t scaled;  // DECIMAL(11,2)
};

class NumberReading : public FieldTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(NumberReading, TypedTextIsRead) {
  const NumberCase& c = GetParam();
  // The starting 77 differs from every expected result, so a text that was never stored would fail
  // the test, the blank one included.
  rt::Dec<11, 2> value(77);
  fields.add(field(1, 1, rt::Picture::numeric(c.picture), value));
  script().text(c.typed).key(ENTER);
  accept_once();
  EXPECT_EQ(value.scaled, c.scaled);
  EXPECT_EQ(beeps(), 0);
}

// Halves round away from zero on the decimal digits: 1.005 gives 1.01, although the nearest double
// lies just below it and would round to 1.00. The picture rounds before the variable: #6 has no
// decimals, so 12.7 is stored as 13.00, or 1300 hundredths, even though the variable could hold
// 12.70.
INSTANTIATE_TEST_SUITE_P(
    Texts, NumberReading,
    ::testing::Values(NumberCase{"Whole", "$13.2", "12", 1200}, NumberCase{"HalfRoundsUp", "$13.2", "1.005", 101},
                      NumberCase{"NegativeHalfAwayFromZero", "#9.2", "-2.345", -235},
                      NumberCase{"Negative", "#9.2", "-12.5", -1250}, NumberCase{"Blank", "#9.2", " ", 0},
                      NumberCase{"Commas", "$13.2", "1,234", 123400},
                      NumberCase{"PictureDecimalsRound", "#6", "12.7", 1300}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NumberField, LettersAreRefusedAsTheyAreTyped) {
  int32_t value = 5;
  fields.add(field(1, 1, rt::Picture::numeric("#6"), value));
  // The a beeps and never enters the text, which leaves 12.
  script().text("1a2").key(ENTER);
  accept_once();
  EXPECT_EQ(value, 12);
  EXPECT_EQ(beeps(), 1);
}

TEST_F(NumberField, TextThatIsNotANumberIsRefusedAndTheFieldKept) {
  rt::Dec<11, 2> value(3);
  fields.add(field(1, 1, rt::Picture::numeric("$13.2"), value));
  // Each point is accepted as it is typed; only Enter reads the text as a whole and finds that it
  // is no number.
  script().text("1.2.3").key(ENTER).check([&] {
    EXPECT_EQ(beeps(), 1);
    EXPECT_EQ(attr_at(1, 1), EDITED);  // still being edited
    EXPECT_EQ(at(1, 1, 5), "1.2.3");
  });
  // After a refusal the text is no longer selected, so two Backspaces take just ".3" and 1.2 is
  // stored as 120 hundredths.
  script().keys({BACKSPACE, BACKSPACE, ENTER});
  const rt::AcceptResult r = accept_once();
  EXPECT_EQ(r.key, ENTER);
  EXPECT_EQ(value.scaled, 120);
}

// A decimal comma is no thousands separator: the amount is refused with the
// form the field takes, and nothing is stored.
TEST_F(NumberField, ARefusedNumberSaysWhatTheFieldTakes) {
  rt::Dec<11, 2> amount(3);
  int32_t count = 0;
  uint8_t byte = 7;
  int16_t level = 5;
  fields.add(field(1, 1, rt::Picture::numeric("$13.2"), amount));
  fields.add(field(2, 1, rt::Picture::numeric("#6"), count));
  fields.add(field(3, 1, rt::Picture::numeric("#6"), byte));
  fields.add(field(4, 1, rt::Picture::numeric("#3").within(0, 63), level));
  std::vector<std::string> told;
  fields.set_on_refuse([&told](int n, const std::string& why) { told.push_back(std::to_string(n) + ": " + why); });
  struct Case {
    int field;
    const char* typed;
  };
  // The first two texts have a wrong comma; the others show which limit applies. The picture $13.2
  // has room for $9,999,999.99, but a minus sign costs a digit, hence -999,999.99. For 300 and -1
  // the byte is narrower than the picture, and for 64 the limit is the one given to within().
  for (const Case& c : {Case{1, "1234,50"}, Case{1, "12,34.5"}, Case{1, "99999999"}, Case{2, "1.2.3"},
                        Case{2, "123456"}, Case{3, "300"}, Case{3, "-1"}, Case{4, "64"}}) {
    // Enter is refused; Esc leaves the text in the field, and the field shows its variable again.
    fields.select(c.field);
    script().text(c.typed).key(ENTER).key(ESC);
    accept_once();
    fields.display(c.field);
  }
  EXPECT_EQ(told, (std::vector<std::string>{"1: Type an amount such as 1234.50 or 1,234.50.",
                                            "1: Type an amount such as 1234.50 or 1,234.50.",
                                            "1: Type a number from -999,999.99 to 9,999,999.99.",
                                            "2: Type a whole number such as 1234 or 1,234.",
                                            "2: Type a number from -9,999 to 99,999.",
                                            "3: Type a number from 0 to 255.",
                                            "3: Type a number from 0 to 255.",
                                            "4: Type a number from 0 to 63."}));
  // The variables still hold their starting values, 3.00 being 300 hundredths.
  EXPECT_EQ(amount.scaled, 300);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(byte, 7);
  EXPECT_EQ(level, 5);
  EXPECT_EQ(beeps(), 8);
  // Grouped as it belongs, the amount is taken.
  fields.select(1);
  script().text("1,234.50").key(ENTER);
  accept_once();
  EXPECT_EQ(amount.scaled, 123450);
}

TEST_F(NumberField, AValueThePictureCannotHoldIsRefused) {
  int32_t value = 0;
  fields.add(field(1, 1, rt::Picture::numeric("#6"), value));  // up to 99,999
  // Grouped, 123456 becomes 123,456 and needs seven columns. Without its last digit it fits in
  // six.
  script().text("123456").key(ENTER).check([&] { EXPECT_EQ(beeps(), 1); });
  script().keys({BACKSPACE, ENTER});
  accept_once();
  EXPECT_EQ(value, 12345);
  EXPECT_EQ(at(1, 1, 6), "12,345");
}

TEST_F(NumberField, AValueTheVariableCannotHoldIsRefused) {
  uint8_t byte = 7;
  rt::Dec<5, 2> small;  // up to 999.99
  fields.add(field(1, 1, rt::Picture::numeric("#6"), byte));
  fields.add(field(2, 1, rt::Picture::numeric("#9.2"), small));
  // The picture has room for 300, but a uint8_t ends at 255.
  script().text("300").key(ENTER).check([&] { EXPECT_EQ(beeps(), 1); });
  // Deleting the first digit of the refused 300 leaves 00, which reads as 0.
  script().keys({HOME, DEL, ENTER});
  accept_once();
  EXPECT_EQ(byte, 0);
  fields.select(2);
  script().text("1000").key(ENTER).check([&] { EXPECT_EQ(beeps(), 2); });
  // Backspace turns 1000 into 100, which Dec<5, 2> can hold as 10000 hundredths.
  script().key(BACKSPACE).key(ENTER);
  accept_once();
  EXPECT_EQ(small.scaled, 10000);
  EXPECT_EQ(byte, 0);
}

TEST_F(NumberField, ANegativeValueShowsItsSignAndOneWithoutRoomForItIsRefused) {
  rt::Dec<11, 2> amount(-1234.5);
  int32_t count = 0;
  fields.add(field(1, 1, rt::Picture::numeric("$13.2"), amount));
  fields.add(field(2, 1, rt::Picture::numeric("#6"), count));
  fields.display();
  EXPECT_EQ(at(1, 1, 13), "   -$1,234.50");
  fields.select(2);
  script().text("-99999").key(ENTER).check([&] { EXPECT_EQ(beeps(), 1); });  // "-99,999" needs 7 columns
  script().keys({BACKSPACE, ENTER});
  accept_once();
  EXPECT_EQ(count, -9999);
  EXPECT_EQ(at(2, 1, 6), "-9,999");
}

TEST_F(NumberField, GreyMinusTypesTheSign) {
  double value = 1;
  fields.add(field(1, 1, rt::Picture::numeric("#9.2"), value));
  // The grey minus replaces the selected value as a typed character does, so the text becomes
  // -2.5.
  script().key(GREY_MINUS).text("2.5").key(ENTER);
  accept_once();
  EXPECT_DOUBLE_EQ(value, -2.5);
}

TEST_F(NumberField, TheTypedValueShowsInThePictureAfterAnAlert) {
  rt::Dec<11, 2> value;
  fields.add(field(1, 1, rt::Picture::numeric("$13.2"), value));
  fields.add_alert(ctrl_f(1));
  script().text("4321").key(ctrl_f(1));
  const rt::AcceptResult r = accept_once();
  EXPECT_EQ(r.key, ctrl_f(1));
  EXPECT_TRUE(r.changed);
  // An alert key ends the accept without storing: the change is reported and the typed value shown
  // in its picture, but the variable keeps its old value until update() takes it.
  EXPECT_EQ(value.scaled, 0);
  EXPECT_EQ(at(1, 1, 13), "    $4,321.00");
  EXPECT_TRUE(fields.update(1));
  EXPECT_EQ(value.scaled, 432100);
}

}  // namespace
}  // namespace inv::test

/*
 * Plays typed keys into a date field on the headless screen and compares what is shown with what
 * is stored. Each test binds a day number to a field and queues its keys first, because
 * accept_once() then runs the whole script until a key ends the edit. Checks queued between keys
 * see the text being edited; those after accept_once() see the stored date in its short form.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "field_fixture.h"
#include "platform/runtime/values/dates.h"

namespace inv::test {
namespace {

using namespace inv::keys;

class DateField : public FieldTest {};

TEST_F(DateField, ShownShortAndReadBack) {
  int32_t date = rt::day_number(2026, 12, 21);
  fields.add(field(1, 1, rt::Picture::short_date(), date));
  fields.display();
  EXPECT_EQ(at(1, 1, 8), "12/21/26");
  // The first typed character replaces the old date. The two-digit year 94 is read as 1994, while
  // 26 elsewhere gives 2026.
  script().text("1/5/94").key(ENTER);
  const rt::AcceptResult r = accept_once();
  EXPECT_TRUE(r.changed);
  EXPECT_EQ(date, rt::day_number(1994, 1, 5));
  EXPECT_EQ(at(1, 1, 8), " 1/05/94");
}

TEST_F(DateField, FourDigitYearAndOtherSeparators) {
  int32_t date = 0;
  fields.add(field(1, 1, rt::Picture::short_date(), date));
  script().text("7-4-1976").key(TAB);
  accept_once();
  EXPECT_EQ(date, rt::day_number(1976, 7, 4));
}

// The field has room for a four-digit year: all of it is typed, seen and stored.
TEST_F(DateField, AFourDigitYearIsTypedWhole) {
  int32_t date = rt::day_number(2026, 12, 21);
  fields.add(field(1, 1, rt::Picture::short_date(), date));
  script().text("03/15/2024").check([] { EXPECT_EQ(at(1, 1, 10), "03/15/2024"); }).key(ENTER);
  accept_once();
  EXPECT_EQ(date, rt::day_number(2024, 3, 15));
  // Once the edit ends, the short form returns and the two columns left over from the longer text
  // are blanked.
  EXPECT_EQ(at(1, 1, 10), " 3/15/24  ");
  EXPECT_EQ(beeps(), 0);
}

// Every text the field cannot take exactly is refused with why, at once.
TEST_F(DateField, ARefusedDateSaysWhatTheFieldTakes) {
  int32_t date = rt::day_number(2026, 12, 21);
  fields.add(field(1, 1, rt::Picture::short_date(), date));
  std::vector<std::string> told;
  fields.set_on_refuse([&told](int n, const std::string& why) { told.push_back(std::to_string(n) + ": " + why); });
  // Six digits without separators are no date here. A refused text stays and is not replaced by
  // typing, so the next line deletes its six characters before typing again.
  script().text("010126").key(ENTER);
  script().keys({HOME, DEL, DEL, DEL, DEL, DEL, DEL}).text("02/30/26").key(TAB);
  script().keys({HOME, DEL, DEL, DEL, DEL, DEL, DEL, DEL, DEL}).text("2/28/2026").key(ENTER);
  accept_once();
  const std::string expected = "Type the date as m/d/yy or m/d/yyyy, such as 3/15/26 or 3/15/2026.";
  EXPECT_EQ(told, (std::vector<std::string>{"1: " + expected, "1: February 2026 has 28 days. " + expected}));
  EXPECT_EQ(date, rt::day_number(2026, 2, 28));
  EXPECT_EQ(beeps(), 2);
}

TEST_F(DateField, AnImpossibleDateIsRefusedWithABeep) {
  int32_t date = rt::day_number(2026, 12, 21);
  fields.add(field(1, 1, rt::Picture::short_date(), date));
  // Enter beeps but does not end the edit: the text and the edited colour stay, so only the day
  // has to be corrected.
  script().text("2/30/26").key(ENTER).check([&] {
    EXPECT_EQ(beeps(), 1);
    EXPECT_EQ(attr_at(1, 1), EDITED);
    EXPECT_EQ(at(1, 1, 8), "2/30/26 ");
  });
  // Still in the field: put it right.
  script().keys({HOME, RIGHT, RIGHT, DEL, DEL}).text("28").key(ENTER);
  // The cursor was moved behind "2/", 30 was deleted and 28 inserted, so the second Enter reads
  // 2/28/26.
  accept_once();
  EXPECT_EQ(date, rt::day_number(2026, 2, 28));
  EXPECT_EQ(beeps(), 1);
}

TEST_F(DateField, BlankMeansNoDate) {
  int32_t date = rt::day_number(2026, 12, 21);
  fields.add(field(1, 1, rt::Picture::short_date(), date));
  script().text(" ").key(ENTER);
  accept_once();
  EXPECT_EQ(date, rt::NO_DATE);
  EXPECT_EQ(at(1, 1, 8), "  /  /  ");
}

TEST_F(DateField, OnlyDigitsAndSeparatorsAreTyped) {
  int32_t date = 0;
  fields.add(field(1, 1, rt::Picture::short_date(), date));
  // The x and the q each beep and are dropped as typed, which leaves 3/1/26.
  script().text("3/x1/2q6").key(ENTER);
  accept_once();
  EXPECT_EQ(date, rt::day_number(2026, 3, 1));
  EXPECT_EQ(beeps(), 2);
}

TEST_F(DateField, NoDatePassedOverStaysNoDate) {
  int32_t date = rt::NO_DATE;
  fields.add(field(1, 1, rt::Picture::short_date(), date));
  fields.display();
  EXPECT_EQ(at(1, 1, 8), "  /  /  ");
  // Passing over the field reads its blank text back as NO_DATE, so nothing counts as changed.
  script().key(DOWN);
  const rt::AcceptResult r = accept_once();
  EXPECT_EQ(r.key, DOWN);
  EXPECT_FALSE(r.changed);
  EXPECT_EQ(date, rt::NO_DATE);
}

}  // namespace
}  // namespace inv::test

/*
 * Drives accept with scripted keys over a form of three fields and checks how an edit ends and
 * where the text goes. Completing keys store the edited text in the bound variable. Alert keys and
 * Esc leave the variable alone, and after an alert the typed text stays in the field until update
 * stores it. Checks placed in a script run when accept reaches them, in the middle of the edit.
 */
#include <gtest/gtest.h>

#include "field_fixture.h"
#include "platform/runtime/keyboard/keyboard.h"

namespace inv::test {
namespace {

using namespace inv::keys;

class Accept : public FieldTest {
 protected:
  // Fields are numbered from 1 in the order they are added, and the tests select them by these
  // numbers. Each is bound to a member variable, so storing an edit shows there.
  void SetUp() override {
    fields.add(field(1, 1, rt::Picture::text(10), name));
    fields.add(field(2, 1, rt::Picture::numeric("#6"), qty));
    fields.add(field(3, 1, rt::Picture::text(10), place));
  }
  rt::Str<10> name{"Lamp"};
  int16_t qty = 2;
  rt::Str<10> place{"Hall"};
};

class CompletingKeys : public Accept, public ::testing::WithParamInterface<int> {};

TEST_P(CompletingKeys, EndTheEditAndStoreTheText) {
  fields.select(2);
  // The first character typed replaces the untouched text, so the result is 7 and not 27 or 72.
  script().text("7").key(GetParam());
  const rt::AcceptResult r = accept_once();
  EXPECT_EQ(r.field, 2);
  EXPECT_EQ(r.key, GetParam());
  EXPECT_TRUE(r.changed);
  EXPECT_EQ(qty, 7);
}

INSTANTIATE_TEST_SUITE_P(Keys, CompletingKeys, ::testing::Values(ENTER, TAB, SHIFT_TAB, UP, DOWN));

TEST_F(Accept, AnAlertKeyEndsTheEditAsItIs) {
  fields.add_alert(alt('N'));
  fields.select(3);
  script().text("Den").key(alt('N'));
  const rt::AcceptResult r = accept_once();
  EXPECT_EQ(r.field, 3);
  EXPECT_EQ(r.key, alt('N'));
  EXPECT_TRUE(r.changed);
  EXPECT_EQ(place.clip(), "Hall");
  // The field's own text holds the edit, padded to the field's 10 columns, while the variable
  // still says "Hall".
  EXPECT_EQ(fields.field_text(3), "Den       ");
}

TEST_F(Accept, AnAlertRangeTakesEveryKeyInIt) {
  fields.add_alert(f(1), f(12));
  for (int k : {f(1), f(7), f(12)}) {
    script().key(k);
    const rt::AcceptResult r = accept_once();
    EXPECT_EQ(r.key, k);
    EXPECT_FALSE(r.changed);
  }
  EXPECT_EQ(beeps(), 0);
}

// Home would otherwise just move the cursor and the edit would go on.
TEST_F(Accept, AlertsComeBeforeEditingKeys) {
  fields.add_alert(HOME);
  script().key(HOME);
  EXPECT_EQ(accept_once().key, HOME);
}

TEST_F(Accept, KeysThatAreNoneOfTheseAreRefusedWithABeep) {
  fields.add_alert(f(1), f(1));
  // Five keys make four beeps, so one of them passes silently. F3 is refused because the alert
  // range from F1 to F1 holds a single key.
  script().keys({f(3), ctrl('A'), PGDN, MOUSE_LEFT, MOUSE_LEFT_UP}).check([&] { EXPECT_EQ(beeps(), 4); });
  script().text("x").key(ENTER);
  const rt::AcceptResult r = accept_once();
  EXPECT_EQ(r.key, ENTER);
  EXPECT_EQ(name.clip(), "x");
}

TEST_F(Accept, TheKeyMapDeliversOneKeyAsAnother) {
  // The mapping is applied before the alerts are looked up: F2 itself is no alert here, yet it
  // ends the edit as Ctrl+Enter.
  rt::keyboard().map_key(f(2), CTRL_ENTER);
  fields.add_alert(CTRL_ENTER);
  script().key(f(2));
  EXPECT_EQ(accept_once().key, CTRL_ENTER);
}

TEST_F(Accept, EscEndsTheEditWithoutStoring) {
  fields.select(2);
  // Esc skips the number check that storing would need, so the edit can end with a text that does
  // not convert.
  script().text("1a").key(ESC);  // not even a number
  const rt::AcceptResult r = accept_once();
  EXPECT_EQ(r.key, ESC);
  EXPECT_TRUE(r.changed);
  EXPECT_EQ(qty, 2);
}

TEST_F(Accept, NoMoreThanSixteenAlerts) {
  // The keys run from F2 to F12, then F1 to F5. The repeats of F2 to F5 take places of their own,
  // so the list is full after 16 calls.
  for (int i = 1; i <= 16; ++i) EXPECT_TRUE(fields.add_alert(f(i % 12 + 1)));
  EXPECT_FALSE(fields.add_alert(alt('Z')));
  EXPECT_FALSE(fields.is_alert(alt('Z')));
  EXPECT_TRUE(fields.is_alert(f(5)));
  std::vector<rt::KeyRange> seventeen(17, rt::KeyRange{ESC, ESC});
  // A list that is too long is refused as a whole, not cut to 16.
  EXPECT_FALSE(fields.set_alerts(seventeen));
  EXPECT_TRUE(fields.is_alert(f(5)));  // the old alerts stand
  EXPECT_TRUE(fields.set_alerts({{alt('A'), alt('Z')}, {CTRL_ESC, CTRL_ESC}}));
  EXPECT_TRUE(fields.is_alert(alt('Q')));
  EXPECT_FALSE(fields.is_alert(f(5)));
  fields.clear_alerts();
  EXPECT_FALSE(fields.is_alert(alt('Q')));
}

TEST_F(Accept, SelectChoosesTheFieldToEdit) {
  fields.select(3);
  EXPECT_EQ(fields.selected(), 3);
  fields.select(9);  // no such field
  EXPECT_EQ(fields.selected(), 3);
  script().text("Attic").key(ENTER);
  EXPECT_EQ(accept_once().field, 3);
  EXPECT_EQ(place.clip(), "Attic");
  EXPECT_TRUE(name == "Lamp");
}

TEST_F(Accept, DisplayShowsARangeOfFieldsFromTheirVariables) {
  // Field 1 lies outside the range and its place on the screen stays blank.
  fields.display(2, 3);
  EXPECT_EQ(at(1, 1, 10), std::string(10, ' '));
  EXPECT_EQ(at(2, 1, 6), "     2");
  EXPECT_EQ(at(3, 1, 10), "Hall      ");
  name = "Desk";
  qty = 12;
  fields.display();
  EXPECT_EQ(at(1, 1, 10), "Desk      ");
  EXPECT_EQ(at(2, 1, 6), "    12");
  EXPECT_EQ(fields.field_text(1), "Desk      ");
}

TEST_F(Accept, UpdateTakesEveryChangedFieldIntoItsVariable) {
  fields.add_alert(CTRL_ENTER);
  // Tab stores the name at once, while Ctrl+Enter below leaves the 5 for update to store.
  script().text("Sofa").key(TAB);
  accept_once();
  fields.select(2);
  script().text("5").key(CTRL_ENTER);
  accept_once();
  EXPECT_EQ(qty, 2);
  place = "Porch";  // changed behind a field the operator did not touch
  // Fields without an edit are skipped, otherwise the new "Porch" would be overwritten from the
  // field.
  EXPECT_TRUE(fields.update());
  EXPECT_EQ(qty, 5);
  EXPECT_EQ(name.clip(), "Sofa");
  EXPECT_EQ(place.clip(), "Porch");
}

TEST_F(Accept, UpdateRefusesATextThatIsNoNumber) {
  fields.add_alert(CTRL_ENTER);
  fields.select(2);
  // The x is refused while typing, but both points are taken. Whether the text is a number is
  // decided when it is stored.
  script().text("4x.").key('.').key(CTRL_ENTER);
  accept_once();
  EXPECT_FALSE(fields.update(2));
  EXPECT_EQ(qty, 2);
  EXPECT_EQ(fields.field_text(2), "4..   ");
}

// accept returns without waiting for a key, so no script is needed. Field 0 stands for no field,
// as numbering starts at 1.
TEST_F(Accept, AnEmptySetEndsAtOnce) {
  rt::FieldSet none(window);
  const rt::AcceptResult r = none.accept();
  EXPECT_EQ(r.field, 0);
  EXPECT_EQ(r.key, 0);
}

}  // namespace
}  // namespace inv::test

// What instances build their forms from: the result a form gives back, text
// that cannot be taken, a priming that closes the form, checks that refuse or
// cancel, a transform before writing, a step after it, the instance's own
// alert keys, instance keys in delete mode, a step on every edit, one help
// label for all fields and Esc that leaves from any field.
#include <gtest/gtest.h>

#include "data/working_storage.h"
#include "engine/form/record_form.h"
#include "engine/thing_file.h"
#include "platform/kit/boxes.h"
#include "platform/kit/idle.h"
#include "platform/kit/kit_help.h"
#include "platform/runtime/keyboard/keys.h"
#include "platform/runtime/screen/display.h"
#include "platform/runtime/values/strings.h"
#include "support/harness.h"

namespace inv::test {
namespace {

// The test form's window stands at row 5, column 41: the amount at (7, 50).
constexpr int AMOUNT_ROW = 7, AMOUNT_COL = 50;
// The field being edited is known by the colour of its first cell.
bool amount_is_edited() { return Headless::fg(AMOUNT_ROW, AMOUNT_COL) == 14; }

// The tests work on two records, Bed with an amount of 5 and Chair. As with the table, keys and
// checks are queued first and played when run_form is called.
class FormExtension : public ThingFormTest {
 protected:
  engine::FormResult run_form(uint8_t action, const std::string& name, engine::FormConfig c = thing_form()) {
    return run_thing_form(action, name, std::move(c));
  }
  // Looks the record up by name in the file, so it tells what was stored and not what a form left
  // in the buffer. THG is overwritten, and -1 means that there is no such name.
  static int amount_of(const std::string& name) {
    things().clear();
    THG.NAME = name;
    things().get(ThingRecord::BY_NAME);
    return things().error() ? -1 : THG.AMOUNT;
  }
};

TEST_F(FormExtension, CtrlEnterOverTextThatCannotBeTakenBeepsAndStaysInThatField) {
  // Leaving the field and storing the form are refused alike, each saying what the field takes.
  const std::string why = "Type a whole number such as 1234 or 1,234.";
  // Down goes to the amount, and Up tries to leave it with text that is no number. The message
  // then waits for the Enter queued below, before Ctrl-Enter tries to store.
  h.script().key(keys::DOWN).text("1.2.3").key(keys::UP);
  h.script().check([&why] { EXPECT_TRUE(Headless::screen_has(why)) << Headless::dump(); });
  h.script().key(keys::ENTER).key(keys::CTRL_ENTER);
  h.script().check([&why] { EXPECT_TRUE(Headless::screen_has(why)) << Headless::dump(); });
  h.script().key(keys::ENTER).check([this] {
    // At least one beep for each of the two refusals.
    EXPECT_GE(h.display().beeps(), 2);
    EXPECT_TRUE(amount_is_edited()) << Headless::dump();
    EXPECT_EQ(rt::clip(Headless::text(AMOUNT_ROW, AMOUNT_COL, 6)), "1.2.3");
  });
  // Cancelling has to work even while the field holds text that cannot be taken, or there would be
  // no way out.
  h.script().key(keys::CTRL_ESC);
  EXPECT_FALSE(run_form(data::action::CHANGE, "Bed").written());
  EXPECT_EQ(amount_of("Bed"), 5) << "the old value is never written in place of the unreadable text";

  // Mended text is saved.
  h.script().key(keys::DOWN).text("1.2.3").key(keys::CTRL_ENTER).key(keys::ENTER);
  // Six presses cover the field's six columns, more than the five characters of "1.2.3", so
  // nothing of the old text is left before "12".
  for (int i = 0; i < 6; ++i) h.script().key(keys::BACKSPACE);
  h.script().text("12").key(keys::CTRL_ENTER);
  EXPECT_TRUE(run_form(data::action::CHANGE, "Bed").written());
  EXPECT_EQ(amount_of("Bed"), 12);
}

// A key of the instance first ends the edit, and its step runs only once the text has been taken.
// Otherwise the step would work with the old amount while the screen shows another.
TEST_F(FormExtension, AnInstanceKeyOverTextThatCannotBeTakenDoesNotRun) {
  engine::FormConfig c = thing_form();
  int ran = 0;
  c.keys = {{keys::alt('N'), [&ran](engine::RecordForm&) { ++ran; }}};
  h.script().key(keys::DOWN).text("1.2.3").key(keys::alt('N'));
  h.script().check([] { EXPECT_TRUE(Headless::screen_has("Type a whole number such as 1234 or 1,234.")); });
  h.script().key(keys::ENTER).check([] { EXPECT_TRUE(amount_is_edited()); });
  h.script().key(keys::CTRL_ESC);
  run_form(data::action::CHANGE, "Bed", c);
  EXPECT_EQ(ran, 0);
}

TEST_F(FormExtension, TheResultSaysWrittenCancelledOrAddedThenCancelled) {
  engine::FormConfig c = thing_form();
  // add_now stores the record while the form stays open, so the Ctrl-Esc that follows cancels a
  // form whose record already exists.
  c.keys = {{keys::alt('N'), [](engine::RecordForm& f) { f.add_now(); }}};
  h.script().text("Lamp").key(keys::alt('N')).key(keys::CTRL_ESC);
  engine::FormResult r = run_form(data::action::ADD, "", c);
  EXPECT_EQ(r.outcome, engine::FormResult::Outcome::AddedThenCancelled);
  // The pointer of such a result leads to the stored record.
  things().get(r.pointer);
  EXPECT_EQ(THG.NAME.clip(), "Lamp");

  h.script().key(keys::CTRL_ESC);
  r = run_form(data::action::CHANGE, "Bed");
  EXPECT_EQ(r.outcome, engine::FormResult::Outcome::Cancelled);
  // A plain cancel gives no record, which a pointer of 0 says.
  EXPECT_EQ(r.pointer, 0);

  // Ctrl-Enter on an untouched form still counts as written and gives the record's pointer.
  h.script().key(keys::CTRL_ENTER);
  r = run_form(data::action::CHANGE, "Chair");
  EXPECT_TRUE(r.written());
  things().get(r.pointer);
  EXPECT_EQ(THG.NAME.clip(), "Chair");
}

TEST_F(FormExtension, APrimingThatFailsClosesTheFormBeforeAnyKey) {
  engine::FormConfig c = thing_form();
  // False from prime ends the form before it asks for input, which is why no key is queued here,
  // and neither of the two records gets company.
  c.prime = [](engine::RecordForm&) { return false; };
  engine::FormResult r = run_form(data::action::ADD, "", c);
  EXPECT_FALSE(r.added());
  EXPECT_EQ(thing_names().size(), 2u);
}

// A verdict with what it should lead to: whether its message is seen and whether the delete goes
// through.
struct VerdictCase {
  engine::Verdict verdict;
  bool message_shown, written;
};

class FormVerdict : public FormExtension, public ::testing::WithParamInterface<VerdictCase> {};

TEST_P(FormVerdict, ACheckProceedsRefusesWithAMessageOrCancelsWithoutOne) {
  engine::FormConfig c = thing_form();
  const VerdictCase& v = GetParam();
  // The case is copied into the check, which answers alike whatever the form and action.
  c.rules.check = [v](engine::RecordForm&, uint8_t) { return v.verdict; };
  h.script().key(keys::CTRL_ENTER);
  bool shown = false;
  // Only a refusal puts up a message, so only then is there something to look for and an Enter
  // needed to close it.
  if (v.verdict.kind == engine::Verdict::Kind::Refuse)
    h.script().check([&shown] { shown = Headless::dump().find("Not now") != std::string::npos; }).key(keys::ENTER);
  engine::FormResult r = run_form(data::action::DELETE, "Bed", c);
  EXPECT_EQ(shown, v.message_shown);
  EXPECT_EQ(r.written(), v.written);
  // The form deletes, so written means that one of the two records is gone.
  EXPECT_EQ(thing_names().size(), v.written ? 1u : 2u);
}

INSTANTIATE_TEST_SUITE_P(Verdicts, FormVerdict,
                         ::testing::Values(VerdictCase{engine::Verdict::proceed(), false, true},
                                           VerdictCase{engine::Verdict::refuse("Not now"), true, false},
                                           VerdictCase{engine::Verdict::cancel(), false, false}));

TEST_F(FormExtension, ATransformRunsBeforeWritingAndAStepAfterWithTheWindowOpen) {
  engine::FormConfig c = thing_form();
  // Changes the record buffer after the fields were taken and before it is stored, so "lamp"
  // reaches the file as "LAMP".
  c.before_write = [](engine::RecordForm&) { THG.NAME = rt::upper(THG.NAME.clip()); };
  bool window_open = false;
  std::string stored;
  c.after_write = [&](engine::RecordForm&) {
    // The name's label is still on the screen, so the step runs before the window closes.
    window_open = Headless::text(6, 42, 4) == "Name";
    // Reads the record back from the file; the buffer alone would not prove that the changed name
    // was stored.
    things().get(things().pointer());
    stored = THG.NAME.clip();
  };
  h.script().text("lamp").key(keys::CTRL_ENTER);
  EXPECT_TRUE(run_form(data::action::ADD, "", c).written());
  EXPECT_TRUE(window_open);
  EXPECT_EQ(stored, "LAMP");
}

TEST_F(FormExtension, AnInstancesOwnAlertKeyEndsTheEditAndRunsItsStep) {
  engine::FormConfig c = thing_form();
  // Alt-N in the other tests ends an edit without being listed; Grey Plus is named here so that
  // the field gives it up and the step in keys can run.
  c.alert_keys = {keys::GREY_PLUS};
  c.keys = {{keys::GREY_PLUS, [](engine::RecordForm& f) {
               ++THG.AMOUNT;
               f.display();
             }}};
  // The typed 7 is taken before the step adds one, which gives 8. A step that ran on the old
  // amount would give 6.
  h.script().key(keys::DOWN).text("7").key(keys::GREY_PLUS);
  h.script().check([] { EXPECT_EQ(rt::clip(Headless::text(AMOUNT_ROW, AMOUNT_COL, 6)), "8"); });
  h.script().key(keys::CTRL_ENTER);
  EXPECT_TRUE(run_form(data::action::CHANGE, "Bed", c).written());
  EXPECT_EQ(amount_of("Bed"), 8);
}

// A delete form only asks for a yes or no, so the key is passed over in silence: no step and no
// beep for a wrong key.
TEST_F(FormExtension, InDeleteModeAnInstanceKeyDoesNothingAndDoesNotBeep) {
  engine::FormConfig c = thing_form();
  int ran = 0;
  c.keys = {{keys::alt('N'), [&ran](engine::RecordForm&) { ++ran; }}};
  h.script().key(keys::alt('N'));
  h.script().check([this] { EXPECT_EQ(h.display().beeps(), 0); });
  h.script().key(keys::ESC);
  EXPECT_FALSE(run_form(data::action::DELETE, "Bed", c).written());
  EXPECT_EQ(ran, 0);
}

TEST_F(FormExtension, AStepSeesEveryChangeOfTheEditedTextBeforeTheFieldIsLeft) {
  engine::FormConfig c = thing_form();
  std::vector<std::string> seen;
  c.on_edit = [&seen](engine::RecordForm& f, const std::string& text) {
    // The name is the first field to be edited, yet its position is 2.
    EXPECT_EQ(f.position(), 2);
    seen.push_back(rt::clip(text));
  };
  // End only moves the cursor and is not reported. The "s" and the Backspace are, even though the
  // second brings back the text the field began with.
  h.script().key(keys::END).text("s").key(keys::BACKSPACE).key(keys::CTRL_ESC);
  EXPECT_FALSE(run_form(data::action::CHANGE, "Bed", c).written());
  EXPECT_EQ(seen, (std::vector<std::string>{"Beds", "Bed"}));
}

TEST_F(FormExtension, OneHelpLabelServesEveryFieldWhenTheInstanceNamesIt) {
  engine::FormConfig c = thing_form();
  // One label for the whole form takes the place of the fields' own, such as Field2 for the
  // amount.
  c.help_label = "Value";
  h.script().check([] { EXPECT_EQ(kit::shown_help_label(), "Value"); });
  h.script().key(keys::DOWN).check([] { EXPECT_EQ(kit::shown_help_label(), "Value"); });
  h.script().key(keys::CTRL_ESC);
  run_form(data::action::CHANGE, "Bed", c);
  // Without it, each field has its own.
  h.script().key(keys::DOWN).check([] { EXPECT_EQ(kit::shown_help_label(), "Field2"); }).key(keys::CTRL_ESC);
  run_form(data::action::CHANGE, "Bed", thing_form());
}

TEST_F(FormExtension, EscLeavesFromAnyFieldWhenTheInstanceSaysSo) {
  engine::FormConfig c = thing_form();
  // Esc on a changed field then acts as a cancel of the whole form.
  c.esc_leaves = true;
  // On the second field, its text changed: the family would put the text back and stay.
  h.script().key(keys::DOWN).text("9").key(keys::ESC);
  EXPECT_FALSE(run_form(data::action::CHANGE, "Bed", c).written());
  // The single Esc was the last key queued, and the form needed no other.
  EXPECT_TRUE(h.script().done());
  // The typed 9 is dropped with the form.
  EXPECT_EQ(amount_of("Bed"), 5);
}

}  // namespace
}  // namespace inv::test

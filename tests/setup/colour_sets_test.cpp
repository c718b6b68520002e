// "Select Color" and "Edit Color": the colour set the screen uses, and the
// sixteen colours of a set, each change shown on the screen at once.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>

#include "data/records/invcfg.h"
#include "platform/kit/colour_sets.h"
#include "platform/kit/colours.h"
#include "platform/kit/kit_files.h"
#include "platform/runtime/keyboard/keys.h"
#include "platform/runtime/screen/screen.h"
#include "platform/runtime/values/strings.h"
#include "setup/colour_sets.h"
#include "setup/setup_fixture.h"

namespace inv::test {
namespace {

// A name with no default set fails the test without ending it, and the standard palette comes back
// so that the caller's comparison can still run.
const rt::Palette& default_set(const std::string& name) {
  for (const auto& set : kit::default_colour_sets())
    if (set.name == name) return set.palette;
  ADD_FAILURE() << "no default set " << name;
  return rt::standard_palette();
}

// Turns a stored record into the palette type, so that all sixteen entries compare with == against
// a default set or the screen. G_COLOR counts from 0 here, as the palette does.
rt::Palette stored_palette(const kit::ColourSetRecord& r) {
  rt::Palette p;
  for (std::size_t i = 0; i < 16; ++i) p[i] = {r.G_COLOR[i].VRED, r.G_COLOR[i].VGREEN, r.G_COLOR[i].VBLUE};
  return p;
}

// The environment variable USER for one test.
class UserVariable {
 public:
  // A null value takes USER out of the environment. The old value is copied first, because the
  // pointer getenv gives may no longer be good once setenv or unsetenv has run.
  explicit UserVariable(const char* value) {
    if (const char* old = std::getenv("USER")) saved_ = old;
    if (value)
      setenv("USER", value, 1);
    else
      unsetenv("USER");
  }
  // A USER that was not set before is removed again and not left as an empty string, since the two
  // differ for a program that reads it.
  ~UserVariable() {
    if (saved_)
      setenv("USER", saved_->c_str(), 1);
    else
      unsetenv("USER");
  }

 private:
  // Without a value when USER was not set at all; an empty string means it was set but empty.
  std::optional<std::string> saved_;
};

class ColourSelection : public SetupScreens {
 protected:
  // Plays the script written so far against the selection screen. The steps and their checks run
  // inside this call, so what a test expects after it is the state once the screen is left.
  bool run_selection() { return run([] { setup::COLORLU(); }); }
};

// The choice starts on STANDARD: Right goes to USER1, Right again to USER2, Home to DOS and End to
// USER3. Only the palette follows the moves; the stored name changes with Enter.
TEST_F(ColourSelection, EachChoiceShowsAtOnceAndEnterStoresIt) {
  s().check([] {
    EXPECT_TRUE(Headless::screen_has("Enter Color Selection")) << Headless::dump();
    EXPECT_TRUE(Headless::screen_has("DOS  STANDARD  USER1  USER2  USER3"));
  });
  s().key(keys::RIGHT).check([] { EXPECT_EQ(rt::screen().palette(), default_set("USER1")) << "before it is stored"; });
  // The screen already has USER2's colours while the configuration still names STANDARD, which
  // shows that moving is a preview and writes nothing.
  s().key(keys::RIGHT).check([this] {
    EXPECT_EQ(rt::screen().palette(), default_set("USER2"));
    EXPECT_EQ(stored_configuration().COLRNAME.clip(), "STANDARD");
  });
  s().key(keys::HOME).check([] { EXPECT_EQ(rt::screen().palette(), rt::standard_palette()) << "DOS"; });
  s().key(keys::END).key(keys::ENTER);
  EXPECT_TRUE(run_selection());
  EXPECT_EQ(stored_configuration().COLRNAME.clip(), "USER3");
  // The name in memory must follow the stored one, or the running program and its next start would
  // work with different sets.
  EXPECT_EQ(data::INC.COLRNAME.clip(), "USER3");
  EXPECT_EQ(rt::screen().palette(), default_set("USER3"));
}

// Esc works in two steps here: the first undoes the move to USER2 and the screen stays open, the
// second leaves it.
TEST_F(ColourSelection, EscPutsTheChoiceAndItsColoursBackThenLeaves) {
  s().keys({keys::RIGHT, keys::RIGHT, keys::ESC}).check([] {
    EXPECT_TRUE(Headless::screen_has("Enter Color Selection")) << Headless::dump();
    EXPECT_EQ(rt::screen().palette(), default_set("STANDARD"));
  });
  s().key(keys::ESC);
  EXPECT_TRUE(run_selection());
  EXPECT_TRUE(s().done());
  EXPECT_EQ(stored_configuration().COLRNAME.clip(), "STANDARD");
}

class LeavingTheSelection : public ColourSelection, public ::testing::WithParamInterface<int> {};

// USER2 is on the screen but not stored when the key leaves. The palette, the stored configuration
// and the name in memory must all agree on STANDARD afterwards.
TEST_P(LeavingTheSelection, PutsTheStoredSetBack) {
  s().keys({keys::RIGHT, keys::RIGHT}).check([] { EXPECT_EQ(rt::screen().palette(), default_set("USER2")); });
  s().key(GetParam());
  EXPECT_TRUE(run_selection());
  EXPECT_TRUE(s().done());
  EXPECT_EQ(rt::screen().palette(), default_set("STANDARD"));
  EXPECT_EQ(stored_configuration().COLRNAME.clip(), "STANDARD");
  EXPECT_EQ(data::INC.COLRNAME.clip(), "STANDARD");
}

// Up on the only field takes the choice into the variable before leaving.
INSTANTIATE_TEST_SUITE_P(Keys, LeavingTheSelection, ::testing::Values(keys::CTRL_ESC, keys::UP));

// The colour form: entry e's red field at screen row 5 + e, column 6; green
// and blue five columns further each.
constexpr int FORM_ROW = 5, RED_COL = 6;
// Part 0 is red, 1 green, 2 blue: entry 4's blue is read from row 9, column 16, three cells wide.
// For a blank field find_first_not_of gives npos, and the min turns that into the text's length,
// so substr returns "" and does not throw.
std::string shown_value(int entry, int part) {
  std::string text = rt::clip(Headless::text(FORM_ROW + entry, RED_COL + part * 5, 3));
  return text.substr(std::min(text.find_first_not_of(' '), text.size()));
}

class ColourForm : public SetupScreens {
 protected:
  // The form reads the set that USER names when there is one. A name that matches no set keeps the
  // login name of whoever runs the tests from choosing what is edited.
  ColourForm() : user_("someone") {}
  bool run_form() { return run([] { setup::YCMFEN(); }); }
  // Each test calls this before its script runs. The name given here is the one the edit is stored
  // under, even when the form reads its values from another set.
  void select(const std::string& set) {
    data::INC.COLRNAME = set;
    kit::LPMCOLOR(2, set);
  }
  // A missing set fails the test but does not end it; the comparisons that follow then run on a
  // record that was not filled from the file.
  kit::ColourSetRecord stored(const std::string& name) {
    kit::ColourSetRecord r;
    EXPECT_TRUE(stored_colour_set(name, r)) << name;
    return r;
  }
  // Lives as long as the fixture, which GoogleTest makes anew for each test, so USER is put back
  // after every one.
  UserVariable user_;
};

TEST_F(ColourForm, ShowsTheSixteenEntriesWithTheirNamesAndAPaletteSample) {
  select("USER1");
  s().check([] {
    EXPECT_TRUE(Headless::screen_has("Color Set entry form")) << Headless::dump();
    EXPECT_EQ(Headless::text(3, 3, 15), "Set Name: USER1");
    EXPECT_EQ(Headless::text(4, 3, 16), "#  Red  Grn  Blu");
    EXPECT_EQ(Headless::text(4, 52, 14), "Color Palette:");
    EXPECT_EQ(Headless::text(FORM_ROW + 8, 3, 2), " 8");
    EXPECT_EQ(Headless::text(FORM_ROW + 8, 21, 19), "Bright Black (Grey)");
    EXPECT_EQ(Headless::text(FORM_ROW + 15, 21, 12), "Bright White");
    // USER1's entry 4 is 44 4 4.
    EXPECT_EQ(shown_value(4, 0), "44");
    EXPECT_EQ(shown_value(4, 1), "4");
    EXPECT_EQ(shown_value(4, 2), "4");
    for (int e = 0; e < 16; ++e) {
      // Character 219 of code page 437 is the full block: it fills its cell with the foreground
      // colour, so row 5 + e is a sample of entry e itself.
      EXPECT_EQ(rt::screen().at(FORM_ROW + e, 52).ch, rt::cp437_cell(219));
      EXPECT_EQ(Headless::fg(FORM_ROW + e, 52), e);
    }
    for (const char* b : {"Reset colors", "Help", "Cancel", "DONE"}) EXPECT_TRUE(Headless::screen_has(b)) << b;
    EXPECT_TRUE(Headless::screen_has("Use the arrow keys to move to the desired RGB (reg/green/blue) component.  You"));
    EXPECT_TRUE(Headless::screen_has("effect on the palette at right.  Press F2 or Ctrl-Enter when done."));
  });
  s().key(keys::ESC);
  EXPECT_TRUE(run_form());
}

TEST_F(ColourForm, PlusAndMinusChangeTheValueAndTheScreenAtOnce) {
  select("USER1");
  // Entry 1 of USER1 is 0 0 32: Down to its red.
  s().key(keys::DOWN).key(keys::GREY_PLUS).check([] {
    EXPECT_EQ(shown_value(1, 0), "1") << Headless::dump();
    EXPECT_EQ(rt::screen().palette()[1], (rt::Rgb{1, 0, 32}));
  });
  // From 1, two pluses give 3 and the minus gives 2. The plain and the grey keys act alike.
  s().keys({'+', '+', keys::GREY_MINUS}).check([] { EXPECT_EQ(rt::screen().palette()[1], (rt::Rgb{2, 0, 32})); });
  // Below 0 and above 63 the value stays at the end of the range.
  s().keys({'-', '-', '-'}).check([] { EXPECT_EQ(shown_value(1, 0), "0"); });
  // The typed 63 replaces the 32 and is not yet in the palette when plus is pressed. The key takes
  // it in first, then stops at the top of the range.
  s().key(keys::RIGHT).key(keys::RIGHT).text("63").key(keys::GREY_PLUS).check([] {
    EXPECT_EQ(shown_value(1, 2), "63");
    EXPECT_EQ(rt::screen().palette()[1], (rt::Rgb{0, 0, 63}));
  });
  s().key(keys::CTRL_ENTER);
  EXPECT_TRUE(run_form());
  EXPECT_EQ(stored("USER1").G_COLOR[1].VBLUE, 63);
}

TEST_F(ColourForm, ATypedValueShowsWhenItIsLeftAndOneAbove63IsRefused) {
  select("USER1");
  // While 40 is being typed the palette still holds 0 for red; it changes only when the field is
  // left.
  s().key(keys::DOWN).text("40").check([] { EXPECT_EQ(rt::screen().palette()[1], (rt::Rgb{0, 0, 32})); });
  s().key(keys::ENTER).check([] { EXPECT_EQ(rt::screen().palette()[1], (rt::Rgb{40, 0, 32})); });
  // Enter has moved on to green, so 64 is typed there. One more than the highest value is enough
  // to be refused.
  s().text("64").key(keys::ENTER).check([] {
    EXPECT_TRUE(Headless::screen_has("Type a number from 0 to 63.")) << Headless::dump();
  });
  s().key(keys::ENTER).check([] {
    EXPECT_EQ(rt::screen().palette()[1], (rt::Rgb{40, 0, 32})) << "the palette keeps the last good value";
  });
  // The cursor stayed on green: F2 refuses the value again, then it is mended.
  s().key(keys::CTRL_ENTER).check([] { EXPECT_TRUE(Headless::screen_has("Type a number from 0 to 63.")); });
  // Enter closes the message, the two Backspaces take away the refused "64", and 12 goes in its
  // place before the form is stored.
  s().keys({keys::ENTER, keys::BACKSPACE, keys::BACKSPACE}).text("12").key(keys::CTRL_ENTER);
  EXPECT_TRUE(run_form());
  const kit::ColourSetRecord r = stored("USER1");
  EXPECT_EQ(r.G_COLOR[1].VRED, 40);
  EXPECT_EQ(r.G_COLOR[1].VGREEN, 12);
}

// However the value is left (Enter, back with Up or Shift+Tab, an arrow, +
// or -), one the palette cannot take is refused at once, with the range,
// and stays on the screen to be mended.
class ColourValueLeft : public ColourForm, public ::testing::WithParamInterface<int> {};

// Plus and minus are among the keys: 99 is refused by them as well, not brought down to 63 as a
// step beyond the end of the range would be.
TEST_P(ColourValueLeft, ByAnyKeyAValueAbove63IsRefusedAtOnce) {
  select("USER1");
  // Entry 1 of USER1 is 0 0 32; its green is typed over.
  s().keys({keys::DOWN, keys::RIGHT}).text("99").key(GetParam()).check([] {
    EXPECT_TRUE(Headless::screen_has("Type a number from 0 to 63.")) << Headless::dump();
  });
  // Enter only closes the message. The refused 99 stays in the field, while the palette keeps
  // green at 0.
  s().key(keys::ENTER).check([] {
    EXPECT_EQ(shown_value(1, 1), "99") << Headless::dump();
    EXPECT_EQ(rt::screen().palette()[1], (rt::Rgb{0, 0, 32}));
  });
  // Ctrl+Esc gets out although the field still holds a value that cannot be stored.
  s().key(keys::CTRL_ESC);
  EXPECT_TRUE(run_form());
}

INSTANTIATE_TEST_SUITE_P(Keys, ColourValueLeft,
                         ::testing::Values(keys::ENTER, keys::UP, keys::SHIFT_TAB, keys::TAB, keys::RIGHT, keys::LEFT,
                                           keys::GREY_PLUS, '-', keys::PGDN));

// The keys are played from where the form opens, the red of entry 0.
struct MoveCase {
  const char* name;
  std::vector<int> keys;
  // The entry runs from 0 to 15; the part is 0 for red, 1 for green, 2 for blue.
  int entry, part;  // where the typed value lands
};

// GoogleTest finds this by the argument's type and prints the case's name in a failure, not the
// bytes of the struct.
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class ColourFormMoves : public ColourForm, public ::testing::WithParamInterface<MoveCase> {};

// The place the keys lead to is seen from where the 9 is stored, not from the cursor. Ctrl+Enter
// takes the typed value in by itself, with no Enter before it.
TEST_P(ColourFormMoves, TheKeysMoveThroughTheGrid) {
  select("USER1");
  const MoveCase& c = GetParam();
  for (int k : c.keys) s().key(k);
  s().text("9").key(keys::CTRL_ENTER);
  EXPECT_TRUE(run_form());
  const kit::ColourSetRecord r = stored("USER1");
  const auto& e = r.G_COLOR[c.entry];
  EXPECT_EQ(c.part == 0 ? e.VRED : c.part == 1 ? e.VGREEN : e.VBLUE, 9);
}

// Left and right run through the grid as one line: three times Right from entry 0's red passes
// green and blue and lands on entry 1's red. Up, Down and PgDn keep the column.
INSTANTIATE_TEST_SUITE_P(
    Keys, ColourFormMoves,
    ::testing::Values(MoveCase{"EnterGoesToGreen", {keys::ENTER}, 0, 1},
                      MoveCase{"RightGoesToGreen", {keys::RIGHT}, 0, 1},
                      MoveCase{"RightFromBlueGoesToTheNextRed", {keys::RIGHT, keys::RIGHT, keys::RIGHT}, 1, 0},
                      MoveCase{"LeftAtTheFirstStays", {keys::LEFT}, 0, 0},
                      MoveCase{"DownKeepsTheColumn", {keys::RIGHT, keys::DOWN, keys::DOWN}, 2, 1},
                      MoveCase{"UpAtTheTopStays", {keys::UP}, 0, 0},
                      MoveCase{"EndGoesToBlue", {keys::DOWN, keys::END}, 1, 2},
                      MoveCase{"HomeGoesToRed", {keys::DOWN, keys::END, keys::HOME}, 1, 0},
                      MoveCase{"PgDnGoesToTheLastEntry", {keys::RIGHT, keys::PGDN}, 15, 1},
                      MoveCase{"PgUpGoesToTheFirstEntry", {keys::PGDN, keys::UP, keys::PGUP}, 0, 0},
                      MoveCase{"DownAtTheBottomStays", {keys::PGDN, keys::DOWN}, 15, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ColourForm, ResetPutsBackTheValuesReadWhenTheFormOpened) {
  select("USER1");
  s().key(keys::DOWN).text("50").key(keys::ENTER).check([] { EXPECT_EQ(rt::screen().palette()[1].r, 50); });
  // Alt+R brings back the whole set, in the field and on the screen, though the 50 had already
  // been taken into the palette.
  s().key(keys::alt('R')).check([] {
    EXPECT_EQ(shown_value(1, 0), "0") << Headless::dump();
    EXPECT_EQ(rt::screen().palette(), default_set("USER1"));
  });
  s().key(keys::CTRL_ENTER);
  EXPECT_TRUE(run_form());
  EXPECT_EQ(stored_palette(stored("USER1")), default_set("USER1"));
}

class LeavingTheColourForm : public ColourForm, public ::testing::WithParamInterface<int> {};

TEST_P(LeavingTheColourForm, PutsTheStoredSetBackAndWritesNothing) {
  select("USER1");
  // Down and twice Right lead to entry 1's blue. Enter takes the 5 in, so there is a change on the
  // screen for the leaving key to undo.
  s().keys({keys::DOWN, keys::RIGHT, keys::RIGHT}).text("5").key(keys::ENTER).check([] {
    EXPECT_EQ(rt::screen().palette()[1].b, 5);
  });
  s().key(GetParam());
  EXPECT_TRUE(run_form());
  EXPECT_TRUE(s().done());
  EXPECT_EQ(rt::screen().palette(), default_set("USER1"));
  EXPECT_EQ(stored_palette(stored("USER1")), default_set("USER1"));
}

INSTANTIATE_TEST_SUITE_P(Keys, LeavingTheColourForm, ::testing::Values(keys::ESC, keys::CTRL_ESC));

TEST_F(ColourForm, TheCancelButtonLeavesAndDoneStores) {
  select("USER2");
  s().key(keys::GREY_PLUS);
  // The button can be found only while the form is on the screen, so the search runs as a script
  // step, and the click it adds is played after it.
  s().check([this] {
    auto [row, col] = std::pair{0, 0};
    // Screen rows count from 1, and column_of gives 0 for a row without the text, so a row still 0
    // after the loop means the button was not found.
    for (int r = 1; r <= rt::SCREEN_ROWS && !row; ++r) {
      if (const int at = Headless::column_of(r, "DONE")) row = r, col = at;
    }
    // In a lambda this returns from the lambda alone: no click is added, and the test itself goes
    // on.
    ASSERT_NE(row, 0) << Headless::dump();
    s().click(row, col);
  });
  EXPECT_TRUE(run_form());
  // The form opens on entry 0's red, so the single plus raises that value by one.
  EXPECT_EQ(stored("USER2").G_COLOR[0].VRED, default_set("USER2")[0].r + 1);
}

TEST_F(ColourForm, AUserVariableThatNamesNoSetEditsTheSelectedOne) {
  select("USER1");
  s().check([] { EXPECT_EQ(Headless::text(3, 3, 15), "Set Name: USER1") << Headless::dump(); });
  s().text("7").key(keys::CTRL_ENTER);
  EXPECT_TRUE(run_form());
  EXPECT_EQ(stored("USER1").G_COLOR[0].VRED, 7);
  EXPECT_EQ(stored_palette(stored("STANDARD")), default_set("STANDARD"));
}

TEST_F(ColourForm, ASetTheUserVariableNamesIsReadAndTheEditStoredUnderTheSelectedName) {
  // Covers the fixture's own USER value for this test and goes first at its end, so the two put
  // their saved values back in the right order. The lower case still finds the set USER3.
  UserVariable user("user3");
  select("USER1");
  s().check([] {
    EXPECT_EQ(Headless::text(3, 3, 15), "Set Name: USER3") << Headless::dump();
    EXPECT_TRUE(Headless::screen_has("(DONE stores it as USER1)"));
    EXPECT_EQ(rt::screen().palette(), default_set("USER3")) << "the values being edited";
  });
  s().text("7").key(keys::CTRL_ENTER);
  EXPECT_TRUE(run_form());
  // A copy of USER3's values with the one edit in it: all sixteen entries must reach USER1, not
  // just the changed one.
  rt::Palette expected = default_set("USER3");
  expected[0].r = 7;
  EXPECT_EQ(stored_palette(stored("USER1")), expected);
  EXPECT_EQ(stored_palette(stored("USER3")), default_set("USER3")) << "the set read keeps its name and values";
  EXPECT_EQ(rt::screen().palette(), expected);
}

TEST_F(ColourForm, WithoutTheSelectedSetAndStandardTheFormStartsFromTheStandardColours) {
  // With USER2 selected but gone, USER naming no set, and STANDARD gone too, the form has no
  // stored values to start from.
  keep_colour_sets({"USER1"});
  select("USER2");
  s().check([] {
    EXPECT_EQ(Headless::text(3, 3, 18), "Set Name: STANDARD") << Headless::dump();
    EXPECT_EQ(shown_value(15, 0), "63");
    EXPECT_EQ(rt::screen().palette(), rt::standard_palette());
  });
  // Nothing was typed, yet storing still writes: the form's values go under USER2, which is added
  // by it.
  s().key(keys::CTRL_ENTER);
  EXPECT_TRUE(run_form());
  EXPECT_EQ(stored_palette(stored("STANDARD")), rt::standard_palette()) << "added with the standard colours";
  EXPECT_EQ(stored_palette(stored("USER2")), rt::standard_palette()) << "the edit, under the selected name";
  EXPECT_EQ(stored_palette(stored("USER1")), default_set("USER1"));
}

TEST_F(ColourForm, TheDosSetCannotBeEdited) {
  select("DOS");
  s().check([] { EXPECT_TRUE(Headless::screen_has("DOS color set cannot be edited")) << Headless::dump(); })
      .key(keys::ENTER);
  EXPECT_TRUE(run_form());
  EXPECT_TRUE(s().done());
}

TEST_F(ColourForm, WithoutAColourFileNothingIsChanged) {
  // Closed before it is removed, because on POSIX systems a deleted file can still be read and
  // written through a handle that is open.
  kit::colour_file().close();
  std::filesystem::remove(kit::colour_file().path());
  select("USER1");
  s().check([] { EXPECT_TRUE(Headless::screen_has("No Color File Present")) << Headless::dump(); }).key(keys::ENTER);
  EXPECT_TRUE(run_form());
  EXPECT_TRUE(s().done());
  // The form must not make a new, empty colour file in place of the one that is gone.
  EXPECT_FALSE(std::filesystem::exists(kit::colour_file().path()));
}

}  // namespace
}  // namespace inv::test

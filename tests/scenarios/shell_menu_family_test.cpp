// The menu family on a menu of its own: shared hot letters, the bar list and
// the parent-menu string, mouse presses.
#include <gtest/gtest.h>

#include <vector>

#include "engine/menu/bar_list.h"
#include "engine/menu/menu.h"
#include "platform/runtime/keyboard/keyboard.h"
#include "platform/runtime/keyboard/keys.h"
#include "support/harness.h"

namespace inv::test {
namespace {

using engine::menu::Item;
using engine::menu::Menu;
using engine::menu::MenuKind;

class MenuFamily : public ::testing::Test {
 protected:
  // A pull-down at row 5, column 10: "Alpha", "Beta", "Apple", "Cherry", "avocado".
  Menu pull_down() {
    Menu m;
    m.name = "TESTM";
    m.rows = 7;
    m.cols = 12;
    m.row = 5;
    m.col = 10;
    m.fixed = true;
    const char* texts[] = {" Alpha", " Beta", " Apple", " Cherry", " avocado"};
    const char hots[] = {'A', 'B', 'A', 'C', 'a'};
    for (int i = 0; i < 5; ++i)
      m.items.push_back(Item{texts[i], hots[i], 2 + i, 2, 10, [this, i] { opened_.push_back(i + 1); }});
    return m;
  }
  bool run(Menu m) {
    return h_.run([&] { engine::menu::run(std::move(m)); });
  }
  TempDir dir_;
  Headless h_;
  std::vector<int> opened_;
};

TEST_F(MenuFamily, SharedHotLetterOpensTheFirstMatchAfterTheCurrentItemWithWrap) {
  // From item 1: A finds Apple (3); then from 3: avocado (5, case does not
  // matter); then from 5 it wraps to Alpha (1); Shift-letter and Alt-letter alike.
  h_.script().keys({'a', 'A', 'a', keys::alt('A'), keys::ESC});
  EXPECT_TRUE(run(pull_down()));
  EXPECT_EQ(opened_, (std::vector<int>{3, 5, 1, 3}));
}

TEST_F(MenuFamily, AHotLetterFromTheOnlyItemWithItOpensItAgain) {
  h_.script().keys({'b', 'b', 'c', keys::ESC});
  EXPECT_TRUE(run(pull_down()));
  EXPECT_EQ(opened_, (std::vector<int>{2, 2, 4}));
}

TEST_F(MenuFamily, AKeyNothingAnswersBeeps) {
  h_.script().keys({'z', keys::ESC});
  EXPECT_TRUE(run(pull_down()));
  EXPECT_TRUE(opened_.empty());
  EXPECT_EQ(h_.display().beeps(), 1);
}

TEST_F(MenuFamily, EscLeavesWithTheKeyClearedSidewaysKeepsIt) {
  h_.script().key(keys::ESC);
  EXPECT_TRUE(run(pull_down()));
  EXPECT_EQ(rt::keyboard().last_key(), 0);
  h_.script().key(keys::RIGHT);
  EXPECT_TRUE(run(pull_down()));
  EXPECT_EQ(rt::keyboard().last_key(), keys::RIGHT);
}

TEST_F(MenuFamily, ABarRegistersItsLettersForThePullDownsAndRemovesThemAtTheEnd) {
  Menu bar;
  bar.name = "Main";
  bar.kind = MenuKind::Bar;
  bar.rows = 3;
  bar.cols = 40;
  bar.fixed = true;
  std::vector<char> seen;
  std::string parent_seen;
  bar.items = {Item{" One", 'O', 2, 2, 6, [&] {
                      parent_seen = engine::menu::parent_menu();
                      seen = engine::menu::bar_letters("Main");
                      engine::menu::run(pull_down());
                    }},
               Item{" Two", 'T', 2, 10, 6, [this] { opened_.push_back(20); }}};
  // O opens One's pull-down; Alt-T in the pull-down leaves it and opens Two.
  h_.script().keys({'o', keys::alt('T'), keys::ESC});
  engine::menu::parent_menu() = "Before";
  EXPECT_TRUE(run(bar));
  EXPECT_EQ(parent_seen, "Main");
  EXPECT_EQ(seen, (std::vector<char>{'O', 'T'}));
  EXPECT_EQ(opened_, (std::vector<int>{20}));
  EXPECT_EQ(engine::menu::parent_menu(), "Before");
  EXPECT_EQ(engine::menu::bar_list().count(), 0);
}

TEST_F(MenuFamily, APullDownOpensOneRowBelowTheCursorAndItsItemsMoveWithIt) {
  Menu m = pull_down();
  m.fixed = false;
  rt::screen().place_cursor(10, 30);
  h_.script()
      .check([] {
        const rt::Window* top = rt::top_window();
        ASSERT_NE(top, nullptr);
        EXPECT_EQ(top->row(), 11);
        EXPECT_EQ(top->col(), 30);
        EXPECT_EQ(Headless::text(12, 31, 6), " Alpha");
      })
      .click(13, 35)
      .key(keys::ESC);
  EXPECT_TRUE(run(std::move(m)));
  EXPECT_EQ(opened_, (std::vector<int>{2}));
}

TEST_F(MenuFamily, MouseReleasesAndPressesOutsideTheItems) {
  h_.script().mouse(1, 1, 1, false).mouse(20, 70).key(keys::ESC);
  EXPECT_TRUE(run(pull_down()));
  EXPECT_TRUE(opened_.empty());
  EXPECT_EQ(h_.display().beeps(), 1);  // the press, not the release
}

}  // namespace
}  // namespace inv::test

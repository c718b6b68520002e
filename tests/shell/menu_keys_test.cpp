// The key table of the menu family, for the bar and the pull-downs.
#include <gtest/gtest.h>

#include "engine/menu/menu_keys.h"
#include "platform/runtime/keyboard/keys.h"

namespace inv::engine::menu {
namespace {

using Act = KeyDecision::Act;

// One row of the decision table. current and next count items from 1, and next is the item the
// decision must report, which equals current wherever the selection stays put, as in the Beep,
// Kit, Ignore and Leave rows.
struct Case {
  const char* name;
  MenuKind kind;
  int key;
  int current;
  bool reopen;
  Act act;
  int next;
};

constexpr MenuKind BAR = MenuKind::Bar, PULL = MenuKind::PullDown, BOX = MenuKind::Box;

// The test gives every row five items, so 5 is the last one: LEFT on the bar from 1 must wrap to
// 5, and RIGHT from 5 to 1. With reopen set the same arrows must open the item they reach instead
// of only moving to it: LEFT from 2 gives Open with 1. The names become test names, so they must
// stay unique and hold only letters, digits and underscores.
const Case CASES[] = {
    {"BarLeftWraps", BAR, keys::LEFT, 1, false, Act::Move, 5},
    {"BarShiftTab", BAR, keys::SHIFT_TAB, 3, false, Act::Move, 2},
    {"BarRightWraps", BAR, keys::RIGHT, 5, false, Act::Move, 1},
    {"BarTab", BAR, keys::TAB, 2, false, Act::Move, 3},
    {"BarLeftWithReopenOpens", BAR, keys::LEFT, 2, true, Act::Open, 1},
    {"BarRightWithReopenOpens", BAR, keys::RIGHT, 5, true, Act::Open, 1},
    {"BarUpBeeps", BAR, keys::UP, 2, false, Act::Beep, 2},
    {"BarDownOpens", BAR, keys::DOWN, 4, false, Act::Open, 4},
    {"BarHome", BAR, keys::HOME, 4, false, Act::Move, 1},
    {"BarEnd", BAR, keys::END, 2, false, Act::Move, 5},
    {"BarEnterOpens", BAR, keys::ENTER, 3, false, Act::Open, 3},
    {"BarEscLeavesWithTheKey", BAR, keys::ESC, 3, false, Act::LeaveKeep, 3},
    {"BarCtrlEsc", BAR, keys::CTRL_ESC, 3, false, Act::LeaveKeep, 3},
    {"BarHotLetter", BAR, 's', 1, false, Act::Open, 3},
    {"BarAltLetter", BAR, keys::alt('D'), 1, false, Act::Open, 4},
    {"BarCtrlLetter", BAR, keys::ctrl('E'), 1, false, Act::Open, 5},
    {"BarUnknownToTheKit", BAR, keys::f(1), 2, false, Act::Kit, 2},
    {"PullLeftLeaves", PULL, keys::LEFT, 2, false, Act::LeaveKeep, 2},
    {"PullShiftTabLeaves", PULL, keys::SHIFT_TAB, 2, false, Act::LeaveKeep, 2},
    {"PullRightLeaves", PULL, keys::RIGHT, 2, false, Act::LeaveKeep, 2},
    {"PullTabLeaves", PULL, keys::TAB, 2, false, Act::LeaveKeep, 2},
    {"PullUpWraps", PULL, keys::UP, 1, false, Act::Move, 5},
    {"PullDownWraps", PULL, keys::DOWN, 5, false, Act::Move, 1},
    {"PullDownMoves", PULL, keys::DOWN, 2, false, Act::Move, 3},
    {"PullEnterOpens", PULL, keys::ENTER, 2, false, Act::Open, 2},
    {"PullEscClears", PULL, keys::ESC, 2, false, Act::LeaveClear, 2},
    {"PullCtrlEscClears", PULL, keys::CTRL_ESC, 2, false, Act::LeaveClear, 2},
    {"PullAltBarLetterLeaves", PULL, keys::alt('S'), 1, false, Act::LeaveKeep, 1},
    {"PullCtrlBarLetterLeaves", PULL, keys::ctrl('R'), 1, false, Act::LeaveKeep, 1},
    {"PullPlainLetterOpensItsItem", PULL, 's', 1, false, Act::Open, 5},
    {"PullAltOwnLetterOpensItsItem", PULL, keys::alt('C'), 1, false, Act::Open, 3},
    {"PullNoMatch", PULL, 'z', 1, false, Act::Kit, 1},
    {"MouseReleaseIgnored", PULL, keys::MOUSE_LEFT_UP, 1, false, Act::Ignore, 1},
    // A box of its own stays open: the arrows and Tab move, a letter opens its item.
    {"BoxLeftMovesUpAndWraps", BOX, keys::LEFT, 1, false, Act::Move, 5},
    {"BoxShiftTabMovesUp", BOX, keys::SHIFT_TAB, 3, false, Act::Move, 2},
    {"BoxRightMovesDownAndWraps", BOX, keys::RIGHT, 5, false, Act::Move, 1},
    {"BoxTabMovesDown", BOX, keys::TAB, 2, false, Act::Move, 3},
    {"BoxUpWraps", BOX, keys::UP, 1, false, Act::Move, 5},
    {"BoxEnterOpens", BOX, keys::ENTER, 4, false, Act::Open, 4},
    {"BoxEscClears", BOX, keys::ESC, 2, false, Act::LeaveClear, 2},
    {"BoxAltLetterIsItsOwn", BOX, keys::alt('S'), 1, false, Act::Open, 5},
    {"BoxAltOtherLetterGoesToTheKit", BOX, keys::alt('R'), 1, false, Act::Kit, 1},
    {"WheelIgnoredInAPullDown", PULL, keys::WHEEL_DOWN, 1, false, Act::Ignore, 1},
    {"WheelIgnoredOnTheBar", BAR, keys::WHEEL_UP, 2, false, Act::Ignore, 2},
};

class MenuKeys : public ::testing::TestWithParam<Case> {};

// Builds a KeyContext from the row and checks both halves of the decision, the act and the item. A
// row where nothing moves still proves that decide() hands back the current item and not 0.
TEST_P(MenuKeys, Decides) {
  const Case& c = GetParam();
  KeyContext k;
  k.kind = c.kind;
  k.key = c.key;
  k.current = c.current;
  k.count = 5;
  k.reopen = c.reopen;
  // Bar: Files Reports Set Up Documents Exit; pull-down: Inventory Policies Claims Businesses Select File.
  k.item_letters = c.kind == BAR ? std::vector<char>{'F', 'R', 'S', 'D', 'E'}
                                 : std::vector<char>{'I', 'P', 'C', 'B', 'S'};
  // Only a pull-down or a box is given the bar's letters. 'S' stands in both lists on purpose:
  // Alt+S in a pull-down must leave for the bar, while in a box it must open the box's own item 5.
  // Alt+C is in no bar title, so the pull-down opens its item 3.
  if (c.kind != BAR) k.bar_letters = {'F', 'R', 'S', 'D', 'E'};
  KeyDecision d = decide(k);
  EXPECT_EQ(d.act, c.act);
  EXPECT_EQ(d.current, c.next);
}

INSTANTIATE_TEST_SUITE_P(Table, MenuKeys, ::testing::ValuesIn(CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// Walks one left press through its cases by changing a single context step by step, so each
// expectation depends on the assignments above it. Item 3 and the bar row are both set at first to
// show that the item wins.
TEST(MenuKeysMouse, APressInAnItemOpensItBeforeAnythingElse) {
  KeyContext k;
  k.kind = PULL;
  k.key = keys::MOUSE_LEFT;
  k.current = 1;
  k.count = 3;
  k.item_letters = {'A', 'B', 'C'};
  k.pressed_item = 3;
  k.pressed_bar_row = true;
  EXPECT_EQ(decide(k).act, Act::Open);
  EXPECT_EQ(decide(k).current, 3);
  // 0 means that the press hit no item, which lets the bar row decide next.
  k.pressed_item = 0;
  EXPECT_EQ(decide(k).act, Act::LeaveClear);  // the bar row
  k.pressed_bar_row = false;
  EXPECT_EQ(decide(k).act, Act::Beep);
  // The same press on the same row now comes from the bar itself, where it must beep and not
  // leave.
  k.kind = BAR;
  k.pressed_bar_row = true;
  EXPECT_EQ(decide(k).act, Act::Beep);  // the bar's own row, between its items
}

// The result is a position counted from 1, or 0 for no match, and case does not matter. From item
// 1 the search passes B at 2 and stops at A in 3; from 3 it passes C and finds the small a at 5;
// from 5 it wraps to 1. The current item is tried last, which is why 'b' from 2 gives 2 again.
TEST(MenuKeysHotLetters, SearchStartsAfterTheCurrentItemAndWraps) {
  const std::vector<char> letters{'A', 'B', 'A', 'C', 'a'};
  EXPECT_EQ(hot_letter_match('a', 1, letters), 3);
  EXPECT_EQ(hot_letter_match('A', 3, letters), 5);
  EXPECT_EQ(hot_letter_match('a', 5, letters), 1);
  EXPECT_EQ(hot_letter_match('b', 2, letters), 2);  // the only one, from itself
  EXPECT_EQ(hot_letter_match('x', 1, letters), 0);
  EXPECT_EQ(hot_letter_match(keys::alt('C'), 4, letters), 4);
  EXPECT_EQ(hot_letter_match(keys::ENTER, 1, letters), 0);
}

}  // namespace
}  // namespace inv::engine::menu

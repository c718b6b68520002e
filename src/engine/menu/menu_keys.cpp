/*
 * Turns one key and the menu's state into a decision, without changing anything itself. decide()
 * settles the arrow, Tab, Enter and Esc keys by the kind of menu and hands the rest to
 * other_key(), which tries a pressed item, then the bar, then the hot letters. Item numbers run
 * from 1, while the letter vectors are indexed from 0.
 */
#include "engine/menu/menu_keys.h"

#include <algorithm>

#include "platform/runtime/keyboard/keys.h"

namespace inv::engine::menu {

namespace {

using Act = KeyDecision::Act;

// The letter a key stands for in the hot-letter search (the menus' hot
// letters are ASCII): the character itself, or the letter of Alt/Ctrl + a
// letter; upper-cased. 0 when none.
int search_letter(int key) {
  if (keys::is_alt_letter(key) || keys::is_ctrl_letter(key)) return keys::letter_of(key);
  if (key >= 32 && key <= 126) return keys::upper_letter(static_cast<char>(key));
  return 0;
}

// Both wrap at the ends: with 5 items, wrap_down takes 1 to 5 and wrap_up takes 5 to 1.
int wrap_down(int c, int n) { return c <= 1 ? n : c - 1; }
int wrap_up(int c, int n) { return c >= n ? 1 : c + 1; }

KeyDecision other_key(const KeyContext& k) {
  // A button let go and the wheel do nothing in a menu (and do not beep).
  if ((keys::is_mouse(k.key) && !keys::is_mouse_press(k.key)) || keys::is_wheel(k.key))
    return {Act::Ignore, k.current};
  if (k.pressed_item > 0) return {Act::Open, k.pressed_item};
  if (k.kind == MenuKind::PullDown) {
    // The bar is asked before the items, so Alt + a letter that both use leaves the pull-down; a
    // plain letter is left to the items.
    if (keys::is_alt_letter(k.key) || keys::is_ctrl_letter(k.key)) {
      char letter = keys::letter_of(k.key);
      if (std::find(k.bar_letters.begin(), k.bar_letters.end(), letter) != k.bar_letters.end())
        return {Act::LeaveKeep, k.current};
    }
    if (keys::is_mouse_press(k.key) && k.pressed_bar_row) return {Act::LeaveClear, k.current};
  }
  if (int match = hot_letter_match(k.key, k.current, k.item_letters)) return {Act::Open, match};
  if (keys::is_mouse_press(k.key)) return {Act::Beep, k.current};
  return {Act::Kit, k.current};
}

}  // namespace

int hot_letter_match(int key, int current, const std::vector<char>& letters) {
  int letter = search_letter(key);
  int n = static_cast<int>(letters.size());
  if (letter == 0 || n == 0) return 0;
  for (int step = 1; step <= n; ++step) {
    // The search starts just after the current item and comes to it last: with 4 items and current
    // 3, i runs 3, 0, 1, 2, so items 4, 1, 2, 3 are tried.
    int i = (current - 1 + step) % n;
    if (keys::upper_letter(letters[static_cast<std::size_t>(i)]) == letter) return i + 1;
  }
  return 0;
}

KeyDecision decide(const KeyContext& k) {
  const int c = k.current, n = k.count;
  const bool bar = k.kind == MenuKind::Bar, box = k.kind == MenuKind::Box;
  switch (k.key) {
    case keys::LEFT:
    case keys::SHIFT_TAB:
      if (box) return {Act::Move, wrap_down(c, n)};
      if (!bar) return {Act::LeaveKeep, c};
      // After an item left sideways the neighbour opens at once; otherwise it only becomes
      // current.
      return {k.reopen ? Act::Open : Act::Move, wrap_down(c, n)};
    case keys::RIGHT:
    case keys::TAB:
      if (box) return {Act::Move, wrap_up(c, n)};
      if (!bar) return {Act::LeaveKeep, c};
      return {k.reopen ? Act::Open : Act::Move, wrap_up(c, n)};
    case keys::UP:
      if (bar) return {Act::Beep, c};
      return {Act::Move, wrap_down(c, n)};
    case keys::DOWN:
      if (bar) return {Act::Open, c};
      return {Act::Move, wrap_up(c, n)};
    case keys::HOME:
      return {Act::Move, 1};
    case keys::END:
      return {Act::Move, n};
    case keys::ENTER:
      return {Act::Open, c};
    case keys::ESC:
    case keys::CTRL_ESC:
      return {bar ? Act::LeaveKeep : Act::LeaveClear, c};
    default:
      return other_key(k);
  }
}

}  // namespace inv::engine::menu

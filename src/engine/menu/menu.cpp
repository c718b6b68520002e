/*
 * Turns a Menu description into a window and runs its key loop until a key ends it. The
 * constructor converts the items to screen positions, which painting, mouse tests and the bar list
 * then share. Each pass of the loop paints, gets a key, packs it into a KeyContext and carries out
 * what decide() answers. The keyboard's last key is the channel between an opened item, this loop
 * and whoever opened the menu. A bar has to be constructed before its pull-downs run, because they
 * find its letters through parent_menu().
 */
#include "engine/menu/menu.h"

#include "engine/menu/bar_list.h"
#include "engine/procedure_scope.h"
#include "platform/kit/buttons.h"
#include "platform/kit/colours.h"
#include "platform/kit/help.h"
#include "platform/kit/help_context.h"
#include "platform/kit/key_aliases.h"
#include "platform/kit/menu_options.h"
#include "platform/kit/mouse.h"
#include "platform/runtime/keyboard/keyboard.h"
#include "platform/runtime/screen/display.h"
#include "platform/runtime/screen/window.h"

namespace inv::engine::menu {

namespace {

using Act = KeyDecision::Act;

// Keys that end an opened item without leaving anything for the menu to do.
bool ends_quietly(int key) {
  // LEFT and RIGHT are not in this list, so they go on to decide() with reopen set.
  return key == 0 || key == keys::ENTER || key == keys::ESC || key == keys::CTRL_ESC || key == keys::UP ||
         key == keys::CTRL_ENTER;
}

rt::Rect place_window(const Menu& m) {
  if (m.fixed) return rt::Rect{m.row, m.col, m.rows, m.cols};
  return rt::Window::below_cursor(m.rows, m.cols);
}

}  // namespace

MenuProcedure::MenuProcedure(Menu menu) : menu_(std::move(menu)) {
  rt::Rect area = place_window(menu_);
  for (const Item& it : menu_.items) {
    const ItemColours& k = it.colours;
    kit::MenuItem p;
    p.hot = it.hot;
    p.hot_attr = kit::colour(k.hot_fg, k.hot_bg);
    p.text_attr = kit::colour(k.text_fg, k.text_bg);
    p.current_hot_attr = kit::colour(k.current_hot_fg, k.current_hot_bg);
    p.current_text_attr = kit::colour(k.current_text_fg, k.current_text_bg);
    // Both positions count from 1, hence the - 1: item row 2 in a window at row 5 lands on screen
    // row 6.
    p.row = area.row + it.row - 1;
    p.col = area.col + it.col - 1;
    p.width = it.width;
    p.text = it.text;
    placed_.push_back(p);
  }
  window_ = std::make_unique<rt::Window>(area, kit::colour(menu_.fg, menu_.bg), menu_.frame);
  if (menu_.kind == MenuKind::Bar) {
    // Saved before it is overwritten, so that the destructor can put the outer menu's name back.
    saved_parent_ = parent_menu();
    parent_menu() = menu_.name;
    for (const kit::MenuItem& p : placed_) bar_list().add(BarEntry{p.hot, menu_.name, p.row, p.col, p.width});
  }
  if (menu_.paint) menu_.paint(*window_);
}

MenuProcedure::~MenuProcedure() {
  if (menu_.kind == MenuKind::Bar) {
    remove_bar_entries(menu_.name);
    parent_menu() = saved_parent_;
  }
}

void MenuProcedure::paint_items(int current) const {
  if (menu_.redisplay) menu_.redisplay(*window_);
  kit::SHOWOPTIONS(placed_, static_cast<int>(placed_.size()), current);
  rt::screen().hide_cursor();
}

void MenuProcedure::open_item(int n) {
  const kit::MenuItem& p = placed_[static_cast<std::size_t>(n - 1)];
  // A menu that is not fixed opens below the cursor, so the cursor has to stand on the item before
  // its procedure runs.
  rt::screen().place_cursor(p.row, p.col);
  // A procedure that reads no key must not hand back the key that opened it.
  kit::SETKCD(0);
  // An item may have no procedure; the last key then stays cleared and the loop takes that as a
  // quiet end.
  if (const auto& calls = menu_.items[static_cast<std::size_t>(n - 1)].calls) calls();
  kit::help_context() = kit::HelpContext{menu_.name, ""};
  rt::keyboard().unmap_key(keys::ALT_EQUALS);
  paint_items(n);
}

void MenuProcedure::loop() {
  const int n = static_cast<int>(placed_.size());
  if (n == 0) return;
  std::vector<char> letters;
  for (const Item& it : menu_.items) letters.push_back(it.hot);
  const std::vector<char> bar =
      menu_.kind == MenuKind::PullDown ? bar_letters(parent_menu()) : std::vector<char>{};

  int c = 1;
  bool open = false;
  for (;;) {
    kit::help_context() = kit::HelpContext{menu_.name, ""};
    kit::LOGIXHELP("Choice" + std::to_string(c));
    paint_items(c);

    // The key that ended an opened item is handled at once, unless it ended
    // the item quietly: a fresh pass then shows this menu's help lines over
    // those the item left. A sideways key opens the neighbour (reopen).
    int key = 0;
    bool reopen = false;
    // Opening waits for the pass after the decision, so the item is already painted as current,
    // with its help set, when its procedure starts.
    if (open) {
      open = false;
      open_item(c);
      key = rt::keyboard().last_key();
      if (ends_quietly(key)) {
        kit::SETKCD(0);
        continue;
      }
      // In a bar of 4 with item 2 open, a RIGHT left over by the pull-down opens item 3, while a
      // RIGHT typed in the bar itself only moves there.
      reopen = true;
    } else {
      kit::SHOWMSEPTR();
      key = rt::keyboard().wait_key();
    }

    KeyContext ctx;
    ctx.kind = menu_.kind;
    ctx.current = c;
    ctx.count = n;
    ctx.reopen = reopen;
    ctx.item_letters = letters;
    ctx.bar_letters = bar;
    if (keys::is_mouse_press(key)) {
      // A press on an icon is replaced by the icon's key, and decide() then treats it like a typed
      // one.
      if (int icon = kit::GETICONS("M")) {
        key = icon;
      } else {
        for (int i = 1; i <= n && ctx.pressed_item == 0; ++i) {
          const kit::MenuItem& p = placed_[static_cast<std::size_t>(i - 1)];
          if (kit::FFBTNPRSIN(p.row, p.col, 1, p.width)) ctx.pressed_item = i;
        }
        ctx.pressed_bar_row = kit::FLBTNPRSROW() == bar_row();
      }
    }
    ctx.key = key;

    KeyDecision d = decide(ctx);
    switch (d.act) {
      case Act::Ignore:
        break;
      case Act::Move:
        c = d.current;
        break;
      case Act::Open:
        c = d.current;
        open = true;
        break;
      case Act::LeaveKeep:
        // The key may have come from an icon, so it is stored again for the menu's opener to read.
        rt::keyboard().set_last_key(key);
        return;
      case Act::LeaveClear:
        kit::SETKCD(0);
        return;
      case Act::Beep:
        rt::beep();
        kit::SETKCD(0);
        break;
      case Act::Kit:
        if (!kit::AFTENT(key)) rt::beep();
        kit::SETKCD(0);
        break;
    }
  }
}

void run(Menu menu) {
  // Declared first so that it is destroyed last: the window and bar entries go before the help
  // context and aliases are restored. It also has to read the name before the menu is moved from.
  ProcedureScope scope(menu.name, "", {});
  MenuProcedure procedure(std::move(menu));
  procedure.loop();
}

}  // namespace inv::engine::menu

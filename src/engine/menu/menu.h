#pragma once
// The menu family: a menu bar or a pull-down menu of up to a few items, each
// calling a procedure. Built once; every menu is an instance configured by its
// items, positions and colours.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/menu/menu_keys.h"
#include "platform/kit/menu_options.h"
#include "platform/runtime/screen/window.h"

namespace inv::engine::menu {

// Four foreground/background pairs: (hot letter, other characters) when the
// item is not current, then the same when it is current.
struct ItemColours {
  int hot_fg, hot_bg, text_fg, text_bg;
  int current_hot_fg, current_hot_bg, current_text_fg, current_text_bg;
};
constexpr ItemColours STANDARD_COLOURS{14, 2, 6, 2, 14, 7, 1, 7};

struct Item {
  std::string text;
  char hot = ' ';
  int row = 1, col = 1, width = 0;  // window coordinates at the design position
  std::function<void()> calls;
  ItemColours colours = STANDARD_COLOURS;
};

struct Menu {
  std::string name;                 // procedure name and help context ("LISTM")
  MenuKind kind = MenuKind::PullDown;
  int rows = 0, cols = 0;
  int row = 1, col = 1;             // design position (screen)
  bool fixed = false;               // opens at the design position, not below the cursor
  int fg = 15, bg = 2;              // window colours
  rt::Frame frame = rt::Frame::Single;
  std::vector<Item> items;
  // Painted once when the window has opened (boxes, fixed texts).
  std::function<void(const rt::Window&)> paint;
  // Redisplayed on every pass of the loop (status fields).
  std::function<void(const rt::Window&)> redisplay;
};

// A menu's window and loop. Opening places the window (a bar also registers
// its items in the bar list and names itself the parent menu); closing undoes
// that. The caller owns the procedure entry (ProcedureScope).
class MenuProcedure {
 public:
  explicit MenuProcedure(Menu menu);
  ~MenuProcedure();
  MenuProcedure(const MenuProcedure&) = delete;
  MenuProcedure& operator=(const MenuProcedure&) = delete;

  // Runs the loop until the menu is left; the last key then says how.
  void loop();

 private:
  void paint_items(int current) const;
  void open_item(int n);

  Menu menu_;
  std::vector<kit::MenuItem> placed_;  // the items at the window's real position
  std::unique_ptr<rt::Window> window_;
  std::string saved_parent_;
};

// A whole menu procedure: entry, window, loop, exit.
void run(Menu menu);

}  // namespace inv::engine::menu

/*
 * Asks where the report output should go and starts the procedure for the chosen place: the
 * viewer, the print form or the copy form. SAAREDIR opens its procedure scope, puts up the top
 * buttons and runs the menu loop; the menu items carry the procedures as function pointers. The
 * button row is a setting of the kit, changed while the menu is open and put back when TopButtons
 * is destroyed.
 */
#include "engine/menu/menu.h"
#include "engine/procedure_scope.h"
#include "platform/kit/buttons.h"
#include "platform/kit/colours.h"
#include "platform/kit/key_aliases.h"
#include "platform/runtime/screen/window.h"
#include "reports/routing/routing.h"
#include "reports/routing/routing_procedures.h"

namespace inv::reports {

namespace {

using engine::menu::Item;
using engine::menu::Menu;

// The kit's button bar on the top line ("Quit", "Help") while the menu is open.
class TopButtons {
 public:
  // saved_row_ takes the old row before the body sets row 1, and layer_ exists before the first
  // button is drawn.
  TopButtons() : saved_row_(kit::button_row()), line_(1, 1, 1, rt::SCREEN_COLS, kit::colour(0, 3)) {
    kit::set_button_row(1);
    int left = 2, right = rt::SCREEN_COLS - 1;
    kit::DRAWBUTTON("Quit", left);
    kit::DRAWBUTTON("Help", right, true);
  }
  ~TopButtons() { kit::set_button_row(saved_row_); }
  // A copy would put the button row back a second time.
  TopButtons(const TopButtons&) = delete;
  TopButtons& operator=(const TopButtons&) = delete;

 private:
  int saved_row_;
  rt::Window line_;
  kit::ButtonLayer layer_;
};

Menu destination_menu() {
  Menu m;
  m.name = "SAAREDIR";
  m.kind = engine::menu::MenuKind::Box;
  m.rows = 11;
  m.cols = 40;
  m.row = 7;
  m.col = 21;
  m.fixed = true;
  m.fg = 15;
  m.bg = 2;
  m.frame = rt::Frame::Double;
  m.items = {
      Item{" Screen", 'S', 6, 15, 12, SAA2SCRN},
      Item{" Printer", 'P', 7, 15, 12, SAA_PJ},
      Item{" Disk File", 'D', 8, 15, 12, SAA_CJ},
  };
  m.paint = [](const rt::Window& w) { w.show(3, 7, "Direct the report output to:"); };
  return m;
}

}  // namespace

void SAAREDIR() {
  engine::ProcedureScope scope("SAAREDIR", "", {});
  // Declared before the menu, so it is destroyed after it and the buttons stay for the whole loop.
  TopButtons buttons;
  engine::menu::MenuProcedure menu(destination_menu());
  menu.loop();
  kit::SETKCD(0);
}

}  // namespace inv::reports

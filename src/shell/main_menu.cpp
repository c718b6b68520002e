/*
 * Runs the main window and its menu bar. MAIN gets a kit handle, puts up the foot lines and the
 * bar, lets main_setup read the configuration through that handle, and then stays in the menu
 * loop. Each bar item calls a pull-down from the same shell.
 */
#include "engine/menu/menu.h"
#include "engine/procedure_scope.h"
#include "platform/kit/colours.h"
#include "platform/kit/file_manager.h"
#include "platform/runtime/screen/window.h"
#include "shell/foot_lines.h"
#include "shell/main_setup.h"
#include "shell/main_status.h"
#include "shell/shell.h"
#include "shell/version.h"

namespace inv::shell {

namespace {

using engine::menu::Item;
using engine::menu::Menu;
using engine::menu::MenuKind;

const std::string TITLE_LINE =
    "inv " + std::string(VERSION) + " - household and office inventory for insurance";

// The files MAIN opens itself, closed with its kit handle on any way out.
class FileHandle {
 public:
  // The name given here and in the destructor is the same one main_setup passes to CFM_CHECK with
  // this handle.
  FileHandle() : handle_(kit::CFM_INIT("Main")) {}
  ~FileHandle() { kit::CFM_EXIT("Main", handle_); }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  int get() const { return handle_; }

 private:
  int handle_;
};

void paint_frame(const rt::Window& w) {
  w.frame(2, 1, 18, rt::SCREEN_COLS, rt::Frame::Single);
  w.blank(3, 2, 1, rt::SCREEN_COLS - 2, kit::colour(0, 2));
  w.show(18, 2, TITLE_LINE);
}

Menu main_menu() {
  Menu m;
  m.name = "Main";
  m.kind = MenuKind::Bar;
  m.rows = 20;
  m.cols = rt::SCREEN_COLS;
  m.row = 1;
  m.col = 1;
  m.fixed = true;
  m.fg = 15;
  m.bg = 1;
  m.frame = rt::Frame::None;
  m.items = {
      Item{"  Files", 'F', 3, 4, 9, LISTM},
      Item{"  Reports", 'R', 3, 15, 11, RPTM},
      Item{"  Set Up", 'S', 3, 28, 10, SETUPM},
      Item{"  Documents", 'D', 3, 40, 13, DOCM},
      Item{"  Exit", 'E', 3, 55, 8, QUIT2DOS},
  };
  m.paint = paint_frame;
  // The file name and colour set are read afresh from the records at each redisplay, so they are
  // not part of the fixed frame.
  m.redisplay = [](const rt::Window&) { show_main_status(); };
  return m;
}

}  // namespace

// The locals are destroyed in reverse order: the menu first, then the foot lines, and the file
// handle last.
void MAIN() {
  engine::ProcedureScope scope("Main", "", {});
  FileHandle files;
  // The configured colour set is not known yet, so the first windows use "STANDARD"; main_setup
  // loads the stored one.
  kit::LPMCOLOR(2, "STANDARD");
  FootLines foot;
  engine::menu::MenuProcedure menu(main_menu());
  main_setup(files.get());
  menu.loop();
}

}  // namespace inv::shell

#include "platform/kit/file_manager.h"
#include "platform/kit/programs.h"
#include "platform/runtime/dos/dos.h"
#include "platform/runtime/screen/display.h"
#include "platform/runtime/screen/window.h"

namespace inv::kit {

int LPMRUN(const std::vector<std::string>& argv) {
  if (argv.empty()) return -1;
  CFM_SAVE();
  const rt::Rect whole{1, 1, rt::SCREEN_ROWS, rt::SCREEN_COLS};
  const std::vector<rt::Cell> cells = rt::screen().save(whole);
  const rt::Palette palette = rt::screen().palette();
  const int row = rt::screen().cursor_row(), col = rt::screen().cursor_col();
  const bool cursor = rt::screen().cursor_visible();
  int status = rt::run_command(argv, rt::Loader::Full);
  rt::screen().restore(whole, cells);
  rt::screen().set_palette(palette);
  if (cursor)
    rt::screen().place_cursor(row, col);
  else
    rt::screen().hide_cursor();
  rt::refresh();
  CFM_REOPEN();
  return status;
}

}  // namespace inv::kit

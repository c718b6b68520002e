/*
 * Runs a child program between CFM_SAVE and CFM_REOPEN, taking the screen's cells and palette
 * beforehand and putting them back afterwards.
 */
#include "platform/kit/file_manager.h"
#include "platform/kit/programs.h"
#include "platform/runtime/os/dos.h"
#include "platform/runtime/os/child_programs.h"
#include "platform/runtime/screen/display.h"
#include "platform/runtime/screen/window.h"

namespace inv::kit {

int LPMRUN(const std::vector<std::string>& argv) {
  // Leaves before CFM_SAVE, so an empty command closes no files and needs no reopening.
  if (argv.empty()) return -1;
  CFM_SAVE();
  const rt::Rect whole{1, 1, rt::SCREEN_ROWS, rt::SCREEN_COLS};
  const std::vector<rt::Cell> cells = rt::screen().save(whole);
  const rt::Palette palette = rt::screen().palette();
  int status;
  {
    rt::KeepCursor cursor;
    status = rt::run_command(argv, rt::Loader::Full);
    rt::screen().restore(whole, cells);
    rt::screen().set_palette(palette);
  }
  rt::refresh();
  CFM_REOPEN();
  return status;
}

}  // namespace inv::kit

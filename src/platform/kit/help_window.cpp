/*
 * Shows one page of the help text file in a scrolling window until Esc. open_help_window settles
 * the page's name, has page_lines fetch its text once before the window opens, then redraws the
 * visible rows after each key. The file name and the page override are shared state that the
 * setters change and later openings use.
 */
#include <algorithm>

#include "platform/kit/colours.h"
#include "platform/kit/help.h"
#include "platform/kit/help_context.h"
#include "platform/kit/help_window_text.h"
#include "platform/kit/kit_help.h"
#include "platform/runtime/os/regular_files.h"
#include "platform/runtime/keyboard/keyboard.h"
#include "platform/runtime/screen/display.h"
#include "platform/runtime/screen/window.h"
#include "platform/runtime/values/strings.h"

namespace inv::kit {

namespace {
std::string window_file = "ZUL.HLP";
std::string page_override;

constexpr int ROWS = 20, COLS = 72, TOP = 3, LEFT = 5;
// Text fills rows 2 to 19 and columns 3 to 70, inside the frame.
constexpr int TEXT_ROWS = ROWS - 2, TEXT_COLS = COLS - 4;

std::vector<std::string> page_lines(const std::string& page) {
  // Never waited on: a named pipe in the file's place is refused.
  std::string all;
  // An empty reason means the file was read; a failure becomes the page's text, so the window
  // opens either way.
  if (const std::string why = rt::read_regular(window_file, all); !why.empty())
    return {"The help file " + window_file + " cannot be read:", why + "."};
  if (auto lines = help_page_text(all, page)) return *lines;
  return {"There is no help page \"" + page + "\"."};
}
}  // namespace

void set_help_window_file(const std::string& path) { window_file = path; }
const std::string& help_window_file() { return window_file; }
void set_help_page_override(const std::string& page) { page_override = page; }

void open_help_window(const std::string& page) {
  std::string name = page;
  if (name.empty()) name = page_override;
  // Order of choice: the page asked for, the override, the current procedure, then the label.
  if (name.empty()) name = help_context().procedure.empty() ? help_context().label : help_context().procedure;
  std::vector<std::string> lines = page_lines(name);
  KitHelp help("HelpWindow");
  rt::Window w(TOP, LEFT, ROWS, COLS, colour(15, 1), rt::Frame::Double);
  std::string title = " Help: " + name + " ";
  w.show(1, std::max(2, (COLS - rt::len(title)) / 2 + 1), rt::sub(title, 1, COLS - 4), colour(14, 1));
  w.show(ROWS, 3, " Esc=close  ↑↓ PgUp PgDn Home End ", colour(14, 1));
  rt::screen().hide_cursor();
  const int last_top = std::max(0, static_cast<int>(lines.size()) - TEXT_ROWS);
  int top = 0;
  for (;;) {
    for (int r = 0; r < TEXT_ROWS; ++r) {
      // Clears the row first, or the end of a longer line would stay after scrolling.
      w.blank(2 + r, 2, 1, COLS - 2);
      std::size_t i = static_cast<std::size_t>(top + r);
      if (i < lines.size()) w.show(2 + r, 3, rt::sub(lines[i], 1, TEXT_COLS));
    }
    int key = rt::keyboard().wait_key();
    switch (key) {
      case keys::ESC:
      case keys::CTRL_ESC: return;
      case keys::UP: top = std::max(0, top - 1); break;
      case keys::DOWN: top = std::min(last_top, top + 1); break;
      case keys::PGUP: top = std::max(0, top - TEXT_ROWS); break;
      case keys::PGDN: top = std::min(last_top, top + TEXT_ROWS); break;
      case keys::WHEEL_UP: top = std::max(0, top - keys::WHEEL_ROWS); break;
      case keys::WHEEL_DOWN: top = std::min(last_top, top + keys::WHEEL_ROWS); break;
      case keys::HOME: top = 0; break;
      case keys::END: top = last_top; break;
      default:
        if (!keys::is_mouse(key)) rt::beep();
    }
  }
}

}  // namespace inv::kit

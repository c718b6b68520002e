/*
 * Paints the help lines at the foot of the screen from the page found under the current context's
 * procedure and a label. The row count and the last label are shared state here. KitHelp borrows
 * both context and label for a kit screen and returns them when it goes.
 */
#include <algorithm>

#include "platform/kit/colours.h"
#include "platform/kit/help.h"
#include "platform/kit/help_context.h"
#include "platform/kit/help_lines.h"
#include "platform/kit/kit_files.h"
#include "platform/kit/kit_help.h"
#include "platform/runtime/records/record_file.h"
#include "platform/runtime/screen/window.h"

namespace inv::kit {

namespace {
int lines_shown = 3;
std::string last_label;
}  // namespace

HelpContext& help_context() {
  static HelpContext c;
  return c;
}

int help_line_count() { return lines_shown; }
void set_help_line_count(int h) { lines_shown = std::clamp(h, 0, 3); }
// With 25 screen rows, 3 lines start at row 23; 0 lines give 26, just below the screen.
int first_help_row() { return rt::SCREEN_ROWS + 1 - lines_shown; }
const std::string& shown_help_label() { return last_label; }

void LOGIXHELP(const std::string& label) {
  // Remembered even when no rows are shown, so shown_help_label() still follows the context.
  last_label = label;
  if (lines_shown == 0) return;
  rt::RecordFile& file = help_pages_file();
  std::string lines[3];
  // These defaults and blank lines are what appears when the file is closed or has no such page.
  int fg = HELP_FG, bg = HELP_BG;
  if (file.is_open()) {
    LDH.PROCNAME = help_context().procedure;
    LDH.LABELNAME = label;
    file.get(HelpPageRecord::K_HELP);
    if (file.error() == 0) {
      lines[0] = LDH.LINE1.str();
      lines[1] = LDH.LINE2.str();
      lines[2] = LDH.LINE3.str();
      // A page without colours of its own must still be readable.
      if ((LDH.COLORFG & 15) != (LDH.COLORBG & 7)) {
        fg = LDH.COLORFG;
        bg = LDH.COLORBG;
      }
    }
  }
  rt::Attr attr = colour(fg, bg);
  int row = first_help_row();
  for (int i = 0; i < lines_shown; ++i) {
    rt::screen().fill(rt::Rect{row + i, 1, 1, rt::SCREEN_COLS}, ' ', attr);
    rt::screen().put(row + i, 1, lines[i], attr);
  }
}

KitHelp::KitHelp(const std::string& label) : saved_(help_context()), saved_label_(last_label) {
  help_context() = HelpContext{"ZUV", label};
  if (lines_shown > 0) {
    // The cover must open before LOGIXHELP paints, since it keeps what lay under the rows.
    cover_.emplace(first_help_row(), 1, lines_shown, rt::SCREEN_COLS, colour(HELP_FG, HELP_BG), rt::Frame::None,
                   false);
    LOGIXHELP(label);
  }
}

KitHelp::~KitHelp() {
  cover_.reset();
  help_context() = saved_;
  last_label = saved_label_;
}

}  // namespace inv::kit

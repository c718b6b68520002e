/*
 * Checks a form's layout by plain rectangle arithmetic and returns a line of text for each misfit.
 * The window is measured against the screen, then fields and texts against the window in its own
 * coordinates, counted from 1. The checks do not stop at the first misfit, so one call reports
 * them all.
 */
#include "engine/form/form_fit.h"

#include "platform/runtime/screen/screen.h"
#include "platform/runtime/values/strings.h"

namespace inv::engine {

namespace {

// The rows and columns a part may take.
struct Bounds {
  int first_row, last_row, first_col, last_col;
  bool holds(int row, int col, int rows, int cols) const {
    // Both ends count, hence the -1: a part at row 3 with 2 rows takes rows 3 and 4, and fits when
    // last_row is 4.
    return row >= first_row && col >= first_col && row + rows - 1 <= last_row && col + cols - 1 <= last_col;
  }
};

std::string where(int row, int col, int rows, int cols) {
  return "rows " + std::to_string(row) + "-" + std::to_string(row + rows - 1) + ", columns " + std::to_string(col) +
         "-" + std::to_string(col + cols - 1);
}

}  // namespace

std::vector<std::string> misfits(const FormConfig& config, const rt::Rect& window) {
  std::vector<std::string> out;
  const Bounds screen{1, rt::SCREEN_ROWS, 1, rt::SCREEN_COLS};
  if (!screen.holds(window.row, window.col, window.rows, window.cols))
    out.push_back("the window (screen " + where(window.row, window.col, window.rows, window.cols) +
                  ") reaches beyond the screen");
  const Bounds whole{1, window.rows, 1, window.cols};
  // A frame takes one cell on each side: in a framed window of 10 rows, fields may use rows 2 to
  // 9.
  const int inset = config.frame == rt::Frame::None ? 0 : 1;
  const Bounds inside{1 + inset, window.rows - inset, 1 + inset, window.cols - inset};
  for (std::size_t i = 0; i < config.fields.size(); ++i) {
    const FormField& f = config.fields[i];
    const int rows = f.picture.kind == rt::Picture::Kind::Memo ? f.picture.rows : 1;
    if (!inside.holds(f.row, f.col, rows, f.picture.width))
      out.push_back("field " + std::to_string(i + 1) + " (" + where(f.row, f.col, rows, f.picture.width) +
                    ") reaches beyond its window of " + std::to_string(window.rows) + " x " +
                    std::to_string(window.cols) + (inset ? " inside its frame" : ""));
  }
  // Texts are held against the whole window, so they may stand on the frame itself, where a field
  // may not.
  for (const FormText& t : config.texts)
    if (!whole.holds(t.row, t.col, 1, rt::len(t.text)))
      out.push_back("the text \"" + t.text + "\" (" + where(t.row, t.col, 1, rt::len(t.text)) +
                    ") reaches beyond its window");
  return out;
}

}  // namespace inv::engine

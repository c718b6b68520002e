/*
 * Gives the full-width forms their screen area and draws their box, leaving the window's last row
 * outside it.
 */
#include "engine/form/form_frame.h"

namespace inv::engine {

rt::Rect full_form_area(const FormRequest&) { return rt::Rect{2, 1, FORM_ROWS, rt::SCREEN_COLS}; }

void draw_form_box(const rt::Window& w, int dividing_row) {
  w.frame(1, 1, BOX_ROWS, w.cols(), rt::Frame::Double);
  if (!dividing_row) return;
  // ╟───╢ joins the double sides.
  w.put_char(dividing_row, 1, 199, w.attr());
  // Stops short of the last column, which takes the right-hand joint.
  for (int c = 2; c < w.cols(); ++c) w.put_char(dividing_row, c, 196, w.attr());
  w.put_char(dividing_row, w.cols(), 182, w.attr());
}

}  // namespace inv::engine

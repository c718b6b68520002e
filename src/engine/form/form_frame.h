#pragma once
// The frame of the full-width record forms (items, notes, policies,
// businesses, claims): a window of 19 rows under the button line, boxed from
// its first row to its 18th, the command words of the form on row 19 below
// the box.
#include "engine/form/form_request.h"
#include "platform/runtime/screen/window.h"

namespace inv::engine {

constexpr int FORM_ROWS = 19, BOX_ROWS = 18;

// Screen rows 2 to 20 over the whole width.
rt::Rect full_form_area(const FormRequest&);
// The box, and a dividing line across it at row when row is not 0.
void draw_form_box(const rt::Window& window, int dividing_row = 0);

}  // namespace inv::engine

/*
 * Wraps and centres the text above a hint line in a framed window, then passes each key to the
 * caller's answer function until one yields a value. The window is local, so it ends with the
 * call.
 */
#include "platform/kit/text_box.h"

#include <algorithm>

#include "platform/runtime/keyboard/keyboard.h"
#include "platform/runtime/screen/display.h"
#include "platform/runtime/screen/window.h"
#include "platform/runtime/values/strings.h"

namespace inv::kit {

int text_box(const std::string& text, const std::string& hint, rt::Attr attr, rt::Attr hint_attr,
             const std::function<std::optional<int>(int key)>& answer) {
  constexpr int max_text = 64;
  std::vector<std::string> lines = rt::wrap_text(text, max_text);
  // Text past the fifteenth line is dropped without a sign.
  if (lines.size() > 15) lines.resize(15);
  // The hint is not wrapped, so a long one widens the box past max_text.
  int width = rt::len(hint);
  for (const auto& l : lines) width = std::max(width, rt::len(l));
  // Three text lines give 7 rows: text on rows 2 to 4, row 5 blank, the hint on row 6.
  int rows = static_cast<int>(lines.size()) + 4;
  int cols = width + 6;
  rt::Window box((rt::SCREEN_ROWS - rows) / 2 + 1, (rt::SCREEN_COLS - cols) / 2 + 1, rows, cols, attr,
                 rt::Frame::Double);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto& l = lines[i];
    box.show(2 + static_cast<int>(i), 4 + (width - rt::len(l)) / 2, l);
  }
  box.show(rows - 1, 4 + (width - rt::len(hint)) / 2, hint, hint_attr);
  rt::screen().hide_cursor();
  for (;;) {
    int key = rt::keyboard().wait_key();
    if (auto a = answer(key)) return *a;
    if (!keys::is_mouse(key) && !keys::is_wheel(key)) rt::beep();
  }
}

}  // namespace inv::kit

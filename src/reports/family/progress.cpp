/*
 * Draws the window that shows how far a report has got. The constructor writes the fixed labels
 * and then calls show, whose first call also brings them to the terminal.
 */
#include "reports/family/progress.h"

#include "platform/kit/colours.h"
#include "platform/runtime/screen/display.h"
#include "platform/runtime/values/clock.h"
#include "platform/runtime/values/numbers.h"

namespace inv::reports {

namespace {
constexpr int DRAW_EVERY_MS = 40;
// Room for any page count the 16-bit counter holds ("32,767").
const rt::NumberPicture PAGE_PICTURE = *rt::parse_number_picture("#7");
const rt::NumberPicture LINE_PICTURE = *rt::parse_number_picture("#3");
}  // namespace

Progress::Progress() : window_(9, 25, 6, 33, kit::colour(15, 1), rt::Frame::SingleDouble) {
  window_.show(2, 10, "Building report");
  window_.show(3, 13, "Page ");
  window_.show(4, 13, "Line ");
  window_.show(5, 7, "(Press");
  window_.show(5, 14, "ESC", kit::colour(14, 1));
  window_.show(5, 18, "to Cancel)");
  show(0, 0);
}

// drawn_ makes the first call refresh whatever the clock reads. Later calls refresh only when 40
// ms have passed since the last refresh, so at most about 25 times a second.
void Progress::show(int16_t page, int16_t line) {
  window_.show(3, 18, rt::format_number(page, PAGE_PICTURE));
  window_.show(4, 22, rt::format_number(line, LINE_PICTURE));
  const int64_t now = rt::clock().monotonic_ms();
  if (!drawn_ || now - drawn_ms_ >= DRAW_EVERY_MS) {
    rt::refresh();
    drawn_ms_ = now;
    drawn_ = true;
  }
}

}  // namespace inv::reports

/*
 * Draws a box with a bar and a percentage for work under way and tells whether the user wants it
 * stopped. The caller has to call show as it goes on and ask stop_wanted itself, since nothing
 * here interrupts the work.
 */
#include "reports/routing/route_progress.h"

#include <algorithm>

#include "platform/kit/colours.h"
#include "platform/runtime/keyboard/keyboard.h"
#include "platform/runtime/screen/display.h"
#include "platform/runtime/text/graphemes.h"
#include "platform/runtime/values/clock.h"
#include "platform/runtime/values/strings.h"

namespace inv::reports {

namespace {
constexpr int ROW = 10, COL = 16, ROWS = 5, COLS = 50, TEXT = COLS - 4, BAR = TEXT - 6;
constexpr int DRAW_EVERY_MS = 40;
}  // namespace

// With width 10, reports/out.txt keeps its last 7 columns and gives ...out.txt.
std::string tail(const std::string& s, int width) {
  if (rt::len(s) <= width) return s;
  // The last graphemes that fit after the dots.
  std::string_view rest = s;
  while (rt::len(rest) > width - 3) rest.remove_prefix(rt::text::next_grapheme(rest, 0));
  return "..." + std::string(rest);
}

RouteProgress::RouteProgress(const std::string& what)
    : box_(ROW, COL, ROWS, COLS, kit::colour(15, 1), rt::Frame::Double) {
  box_.show(2, 3, tail(what, TEXT));
  box_.show(4, 3, "Esc or Ctrl+C stops it.", kit::colour(7, 1));
  rt::screen().hide_cursor();
  show(0, 0);
}

void RouteProgress::show(uint64_t done, uint64_t total) {
  // A total of 0 counts as 100 %, which avoids a division by zero, and done is held to total. At
  // 55 % the bar fills 55 * 40 / 100 = 22 of its 40 cells.
  const int percent = total == 0 ? 100 : static_cast<int>(std::min<uint64_t>(done, total) * 100 / total);
  const int filled = percent * BAR / 100;
  const std::string bar = rt::all("█", filled) + rt::all("░", BAR - filled);
  const std::string figure = std::to_string(percent) + " %";
  box_.show(3, 3, bar + rt::right(figure, TEXT - BAR));
  const int64_t now = rt::clock().monotonic_ms();
  // The first call draws at once, later ones only when 40 ms have passed since the last refresh.
  if (!drawn_ || now - drawn_ms_ >= DRAW_EVERY_MS) {
    rt::refresh();
    drawn_ms_ = now;
    drawn_ = true;
  }
}

bool RouteProgress::stop_wanted() const { return rt::keyboard().stop_requested(); }

}  // namespace inv::reports

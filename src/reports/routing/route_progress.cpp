#include "reports/routing/route_progress.h"

#include <algorithm>

#include "platform/kit/colours.h"
#include "platform/runtime/keyboard/keyboard.h"
#include "platform/runtime/screen/display.h"
#include "platform/runtime/values/clock.h"
#include "platform/runtime/values/strings.h"

namespace inv::reports {

namespace {
constexpr int ROW = 10, COL = 16, ROWS = 5, COLS = 50, TEXT = COLS - 4, BAR = TEXT - 6;
constexpr int DRAW_EVERY_MS = 40;
constexpr char FULL = static_cast<char>(219), SHADE = static_cast<char>(176);  // █ ░
}  // namespace

std::string tail(const std::string& s, int width) {
  const auto w = static_cast<std::size_t>(width);
  return s.size() <= w ? s : "..." + s.substr(s.size() - (w - 3));
}

RouteProgress::RouteProgress(const std::string& what)
    : box_(ROW, COL, ROWS, COLS, kit::colour(15, 1), rt::Frame::Double) {
  box_.show(2, 3, tail(what, TEXT));
  box_.show(4, 3, "Esc or Ctrl+C stops it.", kit::colour(7, 1));
  rt::screen().hide_cursor();
  show(0, 0);
}

void RouteProgress::show(uint64_t done, uint64_t total) {
  const int percent = total == 0 ? 100 : static_cast<int>(std::min<uint64_t>(done, total) * 100 / total);
  const int filled = percent * BAR / 100;
  std::string bar(static_cast<std::size_t>(filled), FULL);
  bar.append(static_cast<std::size_t>(BAR - filled), SHADE);
  const std::string figure = std::to_string(percent) + " %";
  box_.show(3, 3, bar + std::string(static_cast<std::size_t>(TEXT - BAR - static_cast<int>(figure.size())), ' ') + figure);
  const int64_t now = rt::clock().monotonic_ms();
  if (!drawn_ || now - drawn_ms_ >= DRAW_EVERY_MS) {
    rt::refresh();
    drawn_ms_ = now;
    drawn_ = true;
  }
}

bool RouteProgress::stop_wanted() const { return rt::keyboard().stop_requested(); }

}  // namespace inv::reports

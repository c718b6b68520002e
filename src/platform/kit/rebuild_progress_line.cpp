/*
 * Registers a callback that shows record rebuilds in a one-row window, opened at the first report
 * and dropped when a negative count arrives.
 */
#include "platform/kit/rebuild_progress_line.h"

#include <memory>

#include "platform/kit/colours.h"
#include "platform/runtime/records/rebuild_progress.h"
#include "platform/runtime/screen/display.h"
#include "platform/runtime/screen/window.h"
#include "platform/runtime/values/clock.h"
#include "platform/runtime/values/strings.h"

namespace inv::kit {

namespace {
constexpr int ROW = 1, COL = 41, WIDTH = 40;
// Often enough to look alive; seldom enough to cost nothing.
constexpr int64_t EVERY_MS = 40;

struct Line {
  std::unique_ptr<rt::Window> window;
  std::string what;
  int64_t drawn_ms = 0;
};
}  // namespace

void show_rebuilds_on_screen() {
  // Shared ownership keeps the state alive in the callback after this function returns.
  auto line = std::make_shared<Line>();
  rt::set_rebuild_progress([line](const std::string& what, int64_t n, int64_t m) {
    if (n < 0) {
      line->window.reset();
      rt::refresh();
      return;
    }
    const int64_t now = rt::clock().monotonic_ms();
    // A report 39 ms after the last drawing is skipped, one at 40 ms is drawn; a new task or a
    // missing window draws at once.
    if (line->window && what == line->what && now - line->drawn_ms < EVERY_MS) return;
    if (!line->window) line->window = std::make_unique<rt::Window>(ROW, COL, 1, WIDTH, colour(0, 3));
    line->what = what;
    line->drawn_ms = now;
    // A negative total leaves out the "of" part.
    const std::string of = m >= 0 ? " of " + std::to_string(m) : "";
    line->window->show(1, 1, rt::pad(what + ": " + std::to_string(n) + of, WIDTH));
    rt::refresh();
  });
}

}  // namespace inv::kit

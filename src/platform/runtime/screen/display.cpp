/*
 * Holds the display in use and the answers of a display that is no terminal. Refreshes and beeps
 * go through display(), which falls back to a MemoryDisplay while none is installed.
 */
#include "platform/runtime/screen/display.h"

namespace inv::rt {

namespace {
MemoryDisplay& default_display() {
  static MemoryDisplay d;
  return d;
}
// Null selects the default display. An installed one must be replaced here before it is destroyed.
Display* current = nullptr;
}  // namespace

std::string Display::ask(std::string_view, const std::function<bool(std::string_view)>&, int) { return {}; }
bool Display::overlay(std::string_view) { return false; }
void Display::drop_overlay(std::string_view) {}

// Returns the prepared answer at once, without consulting complete or the timeout.
std::string MemoryDisplay::ask(std::string_view query, const std::function<bool(std::string_view)>&, int) {
  query_ = query;
  return answer_;
}

bool MemoryDisplay::overlay(std::string_view bytes) {
  overlaid_ += bytes;
  return true;
}

void MemoryDisplay::drop_overlay(std::string_view remove) {
  overlaid_.clear();
  dropped_ = remove;
}

Display& display() { return current ? *current : default_display(); }
void set_display(Display* d) { current = d; }
void refresh() { display().refresh(screen()); }
void beep() { display().beep(); }

}  // namespace inv::rt

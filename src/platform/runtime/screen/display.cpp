/*
 * Sends each refresh and beep to the installed display, or to a built-in in-memory one while the
 * pointer is null.
 */
#include "platform/runtime/screen/display.h"

namespace inv::rt {

namespace {
MemoryDisplay& default_display() {
  static MemoryDisplay d;
  return d;
}
Display* current = nullptr;
}  // namespace

Display& display() { return current ? *current : default_display(); }
void set_display(Display* d) { current = d; }
void refresh() { display().refresh(screen()); }
void beep() { display().beep(); }

}  // namespace inv::rt

#pragma once
// The two lines MAIN keeps at the foot of the screen, above the help lines:
// the button bar ("Help", "Quit") and the key line.
#include "platform/runtime/screen/window.h"

namespace inv::shell {

class FootLines {
 public:
  FootLines();
  FootLines(const FootLines&) = delete;
  FootLines& operator=(const FootLines&) = delete;

 private:
  rt::Window buttons_;
  rt::Window keys_;
};

}  // namespace inv::shell

#pragma once
// The progress window of a report while it is being built: the page and the
// line reached, and how to cancel.
#include <cstdint>

#include "platform/runtime/screen/window.h"

namespace inv::reports {

class Progress {
 public:
  Progress();
  // Shows the counters. The screen buffer changes at every call; the terminal
  // is brought up to date only a few dozen times a second.
  void show(int16_t page, int16_t line);

 private:
  rt::Window window_;
  int64_t drawn_ms_ = 0;
  bool drawn_ = false;
};

}  // namespace inv::reports

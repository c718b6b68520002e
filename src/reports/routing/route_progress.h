#pragma once
// The box shown while the output goes somewhere (a port, a disk file, a PDF,
// the viewer reading it): what is under way, how far it has come, and that
// Esc or Ctrl+C stops it.
#include <cstdint>
#include <string>

#include "platform/runtime/screen/window.h"

namespace inv::reports {

class RouteProgress {
 public:
  // what: the first line, cut at its start to fit.
  explicit RouteProgress(const std::string& what);
  // Shows done of total bytes. The screen buffer changes at every call; the
  // terminal is brought up to date only a few dozen times a second.
  void show(uint64_t done, uint64_t total);
  // The user asked to stop (Esc, Ctrl+Esc, Ctrl+C); keys typed meanwhile
  // stay for later. An order to end the program ends it from here.
  bool stop_wanted() const;

 private:
  rt::Window box_;
  int64_t drawn_ms_ = 0;
  bool drawn_ = false;
};

// The end of a long text, which tells most about a path: width columns at most.
std::string tail(const std::string& s, int width);

}  // namespace inv::reports

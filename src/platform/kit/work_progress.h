#pragma once
// The progress of a write rule that may run for a while (a rename that
// rewrites many records, a batch process, tagging a large range): "n Records
// of m Checked" at screen row 1 from column 41, whose cells come back when
// it goes, drawn a few times a second; Esc or Ctrl+Esc asks the rule to
// stop. A rule that was stopped keeps nothing: it ends with STOPPED and its
// caller rolls its transaction back.
#include <cstdint>
#include <string>

#include "platform/runtime/screen/window.h"

namespace inv::kit {

// A write rule's result when the user stopped it: no file error, and nothing
// of the rule may be kept.
constexpr int STOPPED = -1;

class WorkProgress {
 public:
  // verb: what happens to each record ("Checked", "Changed", "Tagged");
  // noun: what is counted, when not records ("Files", "Items").
  explicit WorkProgress(std::string verb, std::string noun = "Records");
  WorkProgress(const WorkProgress&) = delete;
  WorkProgress& operator=(const WorkProgress&) = delete;

  // n of m records done (m below 0: not known). Drawn at the first step of
  // each pass (a new m), at n = m and a few times a second between; then the keys typed meanwhile
  // are looked at, and false comes back once Esc or Ctrl+Esc was among them
  // (the others wait for what comes after the rule).
  bool step(int64_t n, int64_t m);
  bool stopped() const { return stopped_; }

  // What the user is told after a stop.
  static void tell_stopped();

 private:
  void draw(int64_t n, int64_t m);

  rt::Window window_;
  std::string verb_, noun_;
  int64_t since_ms_ = 0;  // the last look at the keys
  int64_t total_ = -1;    // as last drawn
  bool started_ = false;
  bool stopped_ = false;
};

}  // namespace inv::kit

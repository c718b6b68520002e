#pragma once
// Time passes while a long rule runs in a headless test: every refresh moves
// the fake clock on, so that a rule's progress is drawn again and looks at
// the keys. What the top line showed from column 41 is kept.
#include <string>
#include <vector>

#include "platform/runtime/screen/display.h"
#include "platform/runtime/values/clock.h"

namespace inv::test {

class PassingTime : public rt::Display {
 public:
  // noun: what the progress counts ("Records", "Files").
  explicit PassingTime(rt::FakeClock& clock, std::string noun = "Records") : clock_(clock), noun_(" " + noun + " ") {}
  void refresh(const rt::Screen&) override;
  void beep() override {}
  std::vector<std::string> seen;

 private:
  rt::FakeClock& clock_;
  std::string noun_;
};

}  // namespace inv::test

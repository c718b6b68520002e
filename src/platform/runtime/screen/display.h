#pragma once
// A display renders the screen buffer: the terminal for users, memory for tests.
#include "platform/runtime/screen/screen.h"

namespace inv::rt {

class Display {
 public:
  virtual ~Display() = default;
  // Brings what the user sees up to date with the screen (cheap when nothing changed).
  virtual void refresh(const Screen& s) = 0;
  virtual void beep() = 0;
};

// Records beeps; the screen buffer itself is what tests read.
class MemoryDisplay : public Display {
 public:
  void refresh(const Screen&) override { ++refreshes_; }
  void beep() override { ++beeps_; }
  int beeps() const { return beeps_; }
  int refreshes() const { return refreshes_; }
  void reset() { beeps_ = refreshes_ = 0; }

 private:
  int beeps_ = 0;
  int refreshes_ = 0;
};

// The display in use (a MemoryDisplay until the program installs another). Not owned.
Display& display();
void set_display(Display* d);

void refresh();  // display().refresh(screen())
void beep();

}  // namespace inv::rt

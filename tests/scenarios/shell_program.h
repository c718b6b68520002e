#pragma once
// Runs the whole program from INV headlessly in a fresh working directory.
#include <string>

#include "platform/runtime/values/formats.h"
#include "support/harness.h"

namespace inv::test {

class ShellProgram {
 public:
  Script& script() { return headless_.script(); }
  Headless& headless() { return headless_; }
  // Runs INV through the end-of-program chain; the exit status.
  int run();

 private:
  TempDir dir_;
  Headless headless_;
};

// The screen holds text somewhere.
bool screen_has(const std::string& text);
// Screen position of text (row, column), {0, 0} when it is not shown.
std::pair<int, int> find_on_screen(const std::string& text);

// The closing window is on the screen as it should be (gtest expectations).
void expect_closing_window();
// Every cell blank, white on black.
void expect_cleared_screen();

// Configuration record 1 and the FIL record of its set, read back from disk.
struct StoredConfiguration {
  bool present = false;
  int filid = 0;
  std::string colour_set;
  std::string owner;     // INC:NAME
  std::string set_name;  // FIL:NAME of the current set, empty when missing
  rt::Formats formats;   // the regional settings it holds
};
StoredConfiguration read_configuration();
// Writes configuration record 1 before a run.
void write_configuration(int filid, const std::string& colour_set);

}  // namespace inv::test

#pragma once
// The idle display: what the kit shows while the program waits for a key.
#include <functional>
#include <string>

namespace inv::kit {

// The form message line (30 characters at row 22, column 51) while the help
// label is "DididForm"; date, time and free memory on row 1; then what the
// screen waiting for the key does meanwhile (WhileWaiting).
void ZUV_IDLE();
std::string& message_line();

// While it lasts, the idle display runs `watch` too: the screen that waits
// for its key keeps up with what goes on (a list with what other copies of
// the program store). The innermost one runs; the one before comes back when
// it goes.
class WhileWaiting {
 public:
  explicit WhileWaiting(std::function<void()> watch);
  ~WhileWaiting();
  WhileWaiting(const WhileWaiting&) = delete;
  WhileWaiting& operator=(const WhileWaiting&) = delete;

 private:
  std::function<void()> before_;
};

}  // namespace inv::kit

#pragma once
// A program run in a terminal of tmux, as a user runs it: a server of its
// own (its socket named for the pane), keys sent with send-keys, the screen
// read with capture-pane. tmux is run from argument vectors, never a shell.
#include <chrono>
#include <string>
#include <vector>

namespace inv::bench {

class TmuxPane {
 public:
  // Runs argv in a pane of 80 x 25 cells started in folder.
  TmuxPane(const std::string& name, const std::string& folder, const std::vector<std::string>& argv);
  ~TmuxPane();
  TmuxPane(const TmuxPane&) = delete;
  TmuxPane& operator=(const TmuxPane&) = delete;

  void keys(const std::vector<std::string>& names);  // send-keys names ("PageDown", "C-PageUp", "f")
  std::string screen();
  // Waits until the screen shows text; false when it did not within limit.
  bool wait_for(const std::string& text, std::chrono::milliseconds limit);
  // Sends the key and gives the time until the screen it leads to is on
  // the terminal: from the send to the first look that found the screen it
  // then kept (unchanged over a few more looks). Negative when nothing
  // changed within a second.
  double key_to_screen(const std::string& key);

 private:
  std::string socket_;
};

// tmux is there to be run.
bool have_tmux();

// The program at `binary` in `folder` as the benchmarks run it: xterm's
// keys, no safety copy, its own XDG_DATA_HOME, and any more of the
// environment given ("INV_SERVER=...").
std::vector<std::string> program_in(const std::string& binary, const std::string& folder,
                                    const std::vector<std::string>& environment = {});
// Waits up to 30 s for text on the screen; ends the benchmark with the
// screen when it does not come.
void expect_screen(TmuxPane& pane, const std::string& text);
// A first start of the program (argv) in folder, left through its closing
// window at once: the folder as a user's first start leaves it.
void first_start(const std::string& folder, const std::vector<std::string>& argv);

}  // namespace inv::bench

#pragma once
// End-to-end tests drive real programs in tmux: a server of their own per
// pane, keys typed with send-keys, the screen read with capture-pane.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/test_server.h"

namespace inv::test {

// Runs a program from its argument vector (never a shell) and returns its
// exit status; its standard output goes to out when given, else nowhere. A
// call that leaves a server behind (tmux new-session) must not capture: the
// server would hold the pipe open.
int run_command(const std::vector<std::string>& argv, std::string* out = nullptr);
bool have_tmux();

struct PaneOptions {
  std::string name = "inv-e2e";  // the socket's name, made unique per pane
  std::string command;           // what the pane runs (through tmux's shell)
  int cols = 80, rows = 25;
  // The pane's environment has XDG_DATA_HOME in the pane's folder, so that
  // a program started without a working directory never touches the user's.
  bool extended_keys = false;    // Ctrl+Enter and the like reach the program
  bool remain_on_exit = false;   // the pane stays readable after the command ends
  // The folder the pane starts in; empty: a fresh one of its own with the
  // stand-in ports file (harness.h), removed at the end.
  std::filesystem::path dir = {};
};

class TmuxPane {
 public:
  explicit TmuxPane(PaneOptions options);
  ~TmuxPane();
  TmuxPane(const TmuxPane&) = delete;
  TmuxPane& operator=(const TmuxPane&) = delete;

  std::string tmux(std::vector<std::string> args);  // its output
  void keys(const std::vector<std::string>& names);  // send-keys arguments
  void text(const std::string& literal);
  void bytes(const std::string& raw);                 // as the terminal would send them
  void click(int row, int col);                       // SGR left press and release
  std::string screen();
  bool wait_for(const std::string& text, std::chrono::milliseconds limit = std::chrono::seconds(10));
  bool wait_gone(const std::string& text, std::chrono::milliseconds limit = std::chrono::seconds(10));
  bool wait_until(const std::function<bool(const std::string&)>& done,
                  std::chrono::milliseconds limit = std::chrono::seconds(10));
  pid_t pane_pid();  // the process the pane started
  // The program the pane runs: the pane's own process, or its child when a
  // shell runs it; 0 when there is none.
  pid_t program_pid(const std::string& name);
  const std::filesystem::path& dir() const { return dir_; }

 private:
  std::string socket_;
  std::filesystem::path dir_;
  bool own_dir_ = true;
};

// The process exists and has not ended.
bool process_alive(pid_t pid);

// A working directory that outlives the panes started in it (PaneOptions::dir),
// with the stand-in ports file (harness.h), removed at the end.
class PaneFolder {
 public:
  PaneFolder();
  ~PaneFolder();
  PaneFolder(const PaneFolder&) = delete;
  PaneFolder& operator=(const PaneFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  ServerDatabase server_;  // the programs' inventory when the test runs on the server
};

// A first start of the program in the pane, left through its closing window
// at once: the working directory as a user's first start leaves it. True
// when it went so (a failure has been reported).
bool first_start(const PaneOptions& program);

// One value a program left in the database at `db` (the first column of the
// first row of `sql`), read without changing it; "" when there is none.
std::string stored_text(const std::filesystem::path& db, const std::string& sql);
// Runs sql on the database at `db` as another program would, on a connection
// of its own: "" when it went well, else SQLite's words.
std::string run_sql(const std::filesystem::path& db, const std::string& sql);

// A plain shell (bash with job control, prompt "e2e$ ") in a pane of its own,
// in a fresh folder; `env` (NAME=value ...) is set for it.
class ShellPane : public TmuxPane {
 public:
  explicit ShellPane(int cols = 80, int rows = 25, const std::string& env = "");
  // Types a command line and Enter.
  void run(const std::string& command_line);
  // The program the shell runs: its child.
  pid_t program_pid();
  // The program has ended and the shell answers again in its own screen.
  void expect_shell_back();
};

}  // namespace inv::test

/*
 * Runs a program inside a private tmux server and watches it from outside by starting one tmux
 * command per action. The helper run() does all the spawning; the pane's methods only build
 * argument lists, and screen() is the one that reads output back. Waiting and timing are both done
 * by calling screen() again and again, so a time cannot be finer than one capture-pane run takes.
 * The server lives as long as the TmuxPane object.
 */
#include "tmux_pane.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <thread>

extern char** environ;

namespace inv::bench {

namespace {

using Clock = std::chrono::steady_clock;

// Runs argv and waits for it; its standard output into out when given.
int run(const std::vector<std::string>& argv, std::string* out = nullptr) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  int pipe_fds[2] = {-1, -1};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (out) {
    if (pipe(pipe_fds) != 0) return -1;
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", 0, 0);
  }
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", 0, 0);
  pid_t pid = 0;
  // posix_spawnp looks the program up in PATH, so a bare "tmux" is enough.
  int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (out) {
    // The parent's copy of the write end must be closed before reading: while it is open, read()
    // would never report the end of the output.
    close(pipe_fds[1]);
    out->clear();
    char buf[4096];
    for (ssize_t n; rc == 0 && (n = read(pipe_fds[0], buf, sizeof buf)) > 0;) out->append(buf, static_cast<std::size_t>(n));
    close(pipe_fds[0]);
  }
  if (rc != 0) return -1;
  int status = 0;
  // Waited for only after the pipe is drained; a child with more output than the pipe holds would
  // otherwise block while this process waits for it.
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

bool have_tmux() { return run({"tmux", "-V"}) == 0; }

TmuxPane::TmuxPane(const std::string& name, const std::string& folder, const std::vector<std::string>& argv)
    : socket_(name + "-" + std::to_string(getpid())) {
  // The process id in the socket name keeps two runs apart, and -f /dev/null keeps the user's own
  // tmux settings out of the measurement.
  std::vector<std::string> start{"tmux", "-L", socket_, "-f", "/dev/null", "new-session", "-d", "-s", "t",
                                 "-x", "80", "-y", "25", "-c", folder};
  start.insert(start.end(), argv.begin(), argv.end());
  run(start);
}

TmuxPane::~TmuxPane() { run({"tmux", "-L", socket_, "kill-server"}); }

void TmuxPane::keys(const std::vector<std::string>& names) {
  std::vector<std::string> argv{"tmux", "-L", socket_, "send-keys", "-t", "t"};
  argv.insert(argv.end(), names.begin(), names.end());
  run(argv);
}

std::string TmuxPane::screen() {
  std::string out;
  // With the colours: a bar that moves changes only them.
  run({"tmux", "-L", socket_, "capture-pane", "-p", "-e", "-t", "t"}, &out);
  return out;
}

bool TmuxPane::wait_for(const std::string& text, std::chrono::milliseconds limit) {
  const auto end = Clock::now() + limit;
  while (Clock::now() < end) {
    // The captured text holds colour sequences too, so a text is found only if it stands on one
    // row with no colour change inside it.
    if (screen().find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

double TmuxPane::key_to_screen(const std::string& key) {
  // The same screen over this many looks in a row is the screen the key led to.
  constexpr int STEADY = 4;
  const std::string before = screen();
  // Taken before send-keys is started, so the result includes the time tmux needs to deliver the
  // key.
  const auto sent = Clock::now();
  keys({key});
  std::string last = before;
  auto last_seen = sent;
  int same = 0;
  while (Clock::now() - sent < std::chrono::seconds(1)) {
    std::string now = screen();
    const auto at = Clock::now();
    // Every change restarts the count and moves last_seen. If looks at 10 and 20 ms differ and the
    // four after 20 ms are the same, the result is 0.020, not the time of the last look. A screen
    // that falls back to the one before the key is not counted as steady, and one still changing
    // after a second gives -1.
    if (now != last) {
      last = std::move(now);
      last_seen = at;
      same = 0;
    } else if (last != before && ++same >= STEADY) {
      return std::chrono::duration<double>(last_seen - sent).count();
    }
  }
  return -1;
}

std::vector<std::string> program_in(const std::string& binary, const std::string& folder,
                                    const std::vector<std::string>& environment) {
  std::vector<std::string> argv{"env", "TERM=xterm-256color", "INV_SAFETY_COPY=off", "XDG_DATA_HOME=" + folder + "/xdg"};
  // Added after the defaults: env applies assignments in order, so a variable given here replaces
  // a default of the same name.
  argv.insert(argv.end(), environment.begin(), environment.end());
  argv.insert(argv.end(), {binary, "."});
  return argv;
}

void expect_screen(TmuxPane& pane, const std::string& text) {
  if (pane.wait_for(text, std::chrono::seconds(30))) return;
  std::fprintf(stderr, "the screen never showed \"%s\"\n%s\n", text.c_str(), pane.screen().c_str());
  std::exit(2);
}

void first_start(const std::string& folder, const std::vector<std::string>& argv) {
  TmuxPane first("inv-first-start", folder, argv);
  expect_screen(first, "Help: Welcome");
  first.keys({"Escape"});
  expect_screen(first, "File: Sample");
  first.keys({"Escape"});
  expect_screen(first, "Press Any Key to Exit");
  first.keys({"Enter"});
  // The destructor of first kills the tmux server on return; this second lets the program finish
  // its exit by itself.
  std::this_thread::sleep_for(std::chrono::seconds(1));
}

}  // namespace inv::bench

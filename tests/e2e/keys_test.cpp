// The terminal layer in a real terminal: key_echo runs in tmux, tmux types
// every key of the key table, and the codes key_echo shows are compared.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// Runs argv (no shell) and returns its standard output.
std::string run(const std::vector<std::string>& argv) {
  int fds[2];
  if (pipe(fds) != 0) return "";
  pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], STDOUT_FILENO);
    close(fds[0]);
    close(fds[1]);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  close(fds[1]);
  std::string out;
  char buf[4096];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return out;
}

bool have_tmux() { return run({"tmux", "-V"}).starts_with("tmux"); }

std::vector<std::string> words(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

class TmuxSession {
 public:
  TmuxSession() : socket_("inv_keys_" + std::to_string(getpid()) + "_" + std::to_string(++count_)) {}
  ~TmuxSession() { tmux({"kill-server"}); }

  std::string tmux(std::vector<std::string> args) {
    args.insert(args.begin(), {"tmux", "-L", socket_, "-f", "/dev/null"});
    return run(args);
  }
  void start(const std::string& command) {
    tmux({"start-server", ";", "set", "-g", "default-terminal", "tmux-256color", ";", "set", "-g", "escape-time",
          "0", ";", "set", "-g", "extended-keys", "on", ";", "set", "-g", "remain-on-exit", "on", ";",
          "new-session", "-d", "-x", "100", "-y", "30", "-s", "keys", command});
  }
  std::string screen() { return tmux({"capture-pane", "-p", "-t", "keys"}); }
  // Waits up to 5 s for the screen to satisfy done.
  template <class F>
  bool wait_for(F done) {
    for (int i = 0; i < 250; ++i) {
      if (done(screen())) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  void send(std::vector<std::string> keys) {
    keys.insert(keys.begin(), {"send-keys", "-t", "keys"});
    tmux(keys);
  }

 private:
  static inline int count_ = 0;
  std::string socket_;
};

struct Typed {
  std::vector<std::string> send_keys;  // arguments of tmux send-keys
  std::string expected;                // key_echo's tokens
};

// The keys of the key table of README.md as tmux types them.
const std::vector<Typed> TABLE = {
    {{"a", "Z", "7"}, "97 90 55"},
    {{"-l", "é½"}, "130 171"},
    {{"-l", "€"}, "REF"},
    {{"Escape"}, "256"},
    {{"Enter", "BSpace", "Tab", "BTab"}, "257 258 259 276"},
    {{"KP*", "KP-", "KP+"}, "260 264 267"},
    {{"Home", "Up", "PPage", "Left", "Right", "End", "Down", "NPage", "IC", "DC"},
     "261 262 263 265 266 268 269 270 271 272"},
    {{"C-Escape", "C-Enter", "C-BSpace"}, "279 280 281"},
    {{"C-Home", "C-PPage", "C-Left", "C-Right", "C-End", "C-NPage"}, "283 284 285 286 287 288"},
    {{"M-PPage", "M-NPage", "M-Home", "M-End", "M-BSpace", "M-Enter"}, "284 288 283 287 281 280"},
    {{"C-a", "C-b", "C-d", "C-e", "C-f", "C-g", "C-j", "C-k", "C-l", "C-n", "C-o", "C-p", "C-q", "C-r", "C-s",
      "C-t", "C-u", "C-v", "C-w", "C-x", "C-y", "C-z"},
     "577 578 580 581 582 583 586 587 588 590 591 592 593 594 595 596 597 598 599 600 601 602"},
    {{"C-c"}, "BRK"},
    {{"M-a", "M-p", "M-z", "M-0", "M-9", "M-="}, "1089 1104 1114 1072 1081 1085"},
    {{"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"},
     "2049 2050 2051 2052 2053 2054 2055 2056 2057 2058 2059 2060"},
    {{"S-F1", "S-F4", "S-F5", "S-F12"}, "3585 3588 3589 3596"},
    {{"C-F1", "C-F4", "C-F5", "C-F12"}, "2561 2564 2565 2572"},
    {{"M-F1", "M-F4", "M-F5", "M-F12"}, "3073 3076 3077 3084"},
    // Forms tmux does not type itself, as terminals send them.
    {{"-H", "1b", "5b", "31", "33", "3b", "35", "75"}, "280"},
    {{"-H", "1b", "5b", "3c", "30", "3b", "31", "30", "3b", "35", "4d"}, "M1D5,10"},
    {{"-H", "1b", "5b", "3c", "36", "3b", "38", "30", "3b", "32", "35", "6d"}, "M2U25,80S"},
};

TEST(Keys, EveryKeyOfTheTableArrivesAsItsCode) {
  if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
  TmuxSession tmux;
  tmux.start(std::string(KEY_ECHO_BINARY) + " 96; sleep 1");  // time for tmux to show the last words
  ASSERT_TRUE(tmux.wait_for([](const std::string& s) { return s.find("key_echo ready") != std::string::npos; }))
      << tmux.screen();

  std::vector<std::string> expected;
  for (const Typed& t : TABLE) {
    tmux.send(t.send_keys);
    // A lone Esc must not run into the next key (that would be Alt+key).
    if (t.send_keys[0] == "Escape") std::this_thread::sleep_for(std::chrono::milliseconds(150));
    for (const std::string& w : words(t.expected)) expected.push_back(w);
  }
  auto shown = [&](const std::string& s) {
    std::vector<std::string> w = words(s);
    return w.size() >= expected.size() + 2 ? std::vector<std::string>(w.begin() + 2, w.end()) : std::vector<std::string>{};
  };
  tmux.wait_for([&](const std::string& s) { return !shown(s).empty(); });
  EXPECT_EQ(shown(tmux.screen()), expected) << tmux.screen();

  tmux.send({"`"});
  ASSERT_TRUE(tmux.wait_for([](const std::string& s) { return s.find("key_echo done") != std::string::npos; }))
      << tmux.screen();
  EXPECT_EQ(tmux.screen().find("key_echo ready"), std::string::npos) << "the alternate screen is left";
}

TEST(Keys, TheTerminalIsRestoredWhenTheProgramIsKilled) {
  if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
  TmuxSession tmux;
  // The shell shows what stty says after key_echo dies of SIGSEGV.
  tmux.start(std::string("sh -c '") + KEY_ECHO_BINARY + " </dev/tty & sleep 0.5; kill -SEGV $!; wait; stty -a; echo checked'");
  ASSERT_TRUE(tmux.wait_for([](const std::string& s) { return s.find("checked") != std::string::npos; }))
      << tmux.screen();
  std::string s = tmux.screen();
  EXPECT_EQ(s.find("key_echo ready"), std::string::npos) << s;
  EXPECT_NE(s.find(" icanon"), std::string::npos) << s;
  EXPECT_NE(s.find(" echo "), std::string::npos) << s;
}

}  // namespace

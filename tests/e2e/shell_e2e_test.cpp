// The real program in tmux: the first start, the menus by keyboard and mouse,
// every way out back to a working shell prompt, and no busy waiting.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Runs a program from its argument vector; its standard output. A program
// that leaves a server behind (tmux new-session) must not capture: the
// server would hold the pipe open.
std::string run(const std::vector<std::string>& argv, int* status = nullptr, bool capture = true) {
  int out[2];
  if (pipe(out) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (capture) {
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  }
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, out[1]);
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::string text;
  char buf[4096];
  ssize_t n;
  while ((n = read(out[0], buf, sizeof buf)) > 0) text.append(buf, static_cast<std::size_t>(n));
  close(out[0]);
  int st = -1;
  if (rc == 0) waitpid(pid, &st, 0);
  if (status) *status = st;
  return text;
}

bool have_tmux() {
  int status = 0;
  run({"tmux", "-V"}, &status);
  return status == 0;
}

// One tmux server of its own with an 80 x 25 pane running a plain shell in a
// fresh folder.
class Tmux {
 public:
  Tmux() {
    static std::atomic<int> counter{0};
    socket_ = "inv-shell-e2e-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
    dir_ = fs::temp_directory_path() / socket_;
    fs::create_directories(dir_);
    start_server({"-f", "/dev/null", "new-session", "-d", "-s", "t", "-x", "80", "-y", "25", "-c", dir_.string(),
          "env PS1='e2e$ ' TERM=xterm-256color bash --norc --noprofile -i", ";", "set", "-g", "status", "off",
          ";", "set", "-g", "escape-time", "0"});
    tmux({"resize-window", "-t", "t", "-x", "80", "-y", "25"});
    wait_for("e2e$");
  }
  ~Tmux() {
    tmux({"kill-server"});
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  void start_server(std::vector<std::string> args) {
    args.insert(args.begin(), {"tmux", "-L", socket_});
    run(args, nullptr, false);
  }
  std::string tmux(std::vector<std::string> args) {
    args.insert(args.begin(), {"tmux", "-L", socket_});
    return run(args);
  }
  void keys(const std::vector<std::string>& names) {
    std::vector<std::string> args{"send-keys", "-t", "t"};
    args.insert(args.end(), names.begin(), names.end());
    tmux(args);
  }
  void text(const std::string& literal) { tmux({"send-keys", "-t", "t", "-l", literal}); }
  // Raw bytes, for the terminal's mouse reports.
  void bytes(const std::string& raw) {
    std::vector<std::string> args{"send-keys", "-t", "t", "-H"};
    for (unsigned char c : raw) {
      char hex[3];
      std::snprintf(hex, sizeof hex, "%02x", c);
      args.push_back(hex);
    }
    tmux(args);
  }
  // An SGR mouse press and release of the left button at a screen position.
  void click(int row, int col) {
    std::string at = std::to_string(col) + ";" + std::to_string(row);
    bytes("\x1b[<0;" + at + "M");
    bytes("\x1b[<0;" + at + "m");
  }
  std::string screen() { return tmux({"capture-pane", "-p", "-t", "t"}); }
  bool wait_for(const std::string& text, std::chrono::milliseconds limit = 10s) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      if (screen().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(50ms);
    }
    return false;
  }
  bool wait_gone(const std::string& text, std::chrono::milliseconds limit = 10s) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      if (screen().find(text) == std::string::npos) return true;
      std::this_thread::sleep_for(50ms);
    }
    return false;
  }
  // The program's process: the shell's child.
  pid_t program_pid() {
    std::string shell = tmux({"display", "-p", "-t", "t", "#{pane_pid}"});
    std::ifstream children("/proc/" + std::to_string(std::atoi(shell.c_str())) + "/task/" +
                           std::to_string(std::atoi(shell.c_str())) + "/children");
    pid_t pid = 0;
    children >> pid;
    return pid;
  }
  void start_program() {
    text(INV_BINARY);
    keys({"Enter"});
  }
  // The program has ended and the shell answers again in its own screen.
  void expect_shell_back() {
    EXPECT_TRUE(wait_gone("Thank you for using this program!")) << screen();
    text("echo back-$((40+2))");
    keys({"Enter"});
    EXPECT_TRUE(wait_for("back-42\ne2e$")) << screen();
    std::string s = screen();
    EXPECT_EQ(s.find("File: "), std::string::npos) << s;
    EXPECT_EQ(s.find('\x1b'), std::string::npos) << s;
  }
  const fs::path& dir() const { return dir_; }

 private:
  std::string socket_;
  fs::path dir_;
};

class ShellE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
  }
  // Started in an empty folder: past the welcome page to the menu bar.
  void start_to_menu(Tmux& t) {
    t.start_program();
    ASSERT_TRUE(t.wait_for("Help: Welcome")) << t.screen();
    t.keys({"Escape"});
    ASSERT_TRUE(t.wait_for("File: Sample")) << t.screen();
  }
};

TEST_F(ShellE2E, FirstStartShowsTheWelcomePageThenTheMainWindow) {
  Tmux t;
  t.start_program();
  ASSERT_TRUE(t.wait_for("Help: Welcome")) << t.screen();
  EXPECT_TRUE(t.wait_for("Welcome to inv"));
  t.keys({"Escape"});
  ASSERT_TRUE(t.wait_for("File: Sample")) << t.screen();
  std::string s = t.screen();
  EXPECT_NE(s.find("STANDARD Color"), std::string::npos) << s;
  EXPECT_NE(s.find("  Files    "), std::string::npos);
  EXPECT_NE(s.find("inv 1.0 - household and office inventory for insurance"), std::string::npos);
  EXPECT_NE(s.find("Quit"), std::string::npos);
  EXPECT_NE(s.find("or press first letter"), std::string::npos);
  EXPECT_TRUE(fs::exists(t.dir() / "ZUL.HLP"));
  t.keys({"Escape"});
  ASSERT_TRUE(t.wait_for("Thank you for using this program!")) << t.screen();
  t.keys({"q"});
  t.expect_shell_back();

  // The second start in the same folder shows no welcome page.
  t.start_program();
  ASSERT_TRUE(t.wait_for("File: Sample")) << t.screen();
  EXPECT_EQ(t.screen().find("Welcome"), std::string::npos);
  t.keys({"Escape"});
  ASSERT_TRUE(t.wait_for("Press Any Key to Exit"));
  t.keys({"Enter"});
  t.expect_shell_back();
}

TEST_F(ShellE2E, MenusOpenWithKeysAndWithTheMouse) {
  Tmux t;
  start_to_menu(t);
  t.keys({"f"});
  ASSERT_TRUE(t.wait_for(" Inventory...")) << t.screen();
  t.keys({"Right"});
  ASSERT_TRUE(t.wait_for(" Location Report")) << t.screen();
  EXPECT_EQ(t.screen().find(" Inventory..."), std::string::npos);
  t.keys({"M-s"});
  ASSERT_TRUE(t.wait_for(" Edit Printers")) << t.screen();
  t.keys({"Escape"});
  ASSERT_TRUE(t.wait_gone(" Edit Printers")) << t.screen();

  t.click(3, 45);  // "  Documents"
  ASSERT_TRUE(t.wait_for(" Quinnard Software")) << t.screen();
  t.click(3, 20);  // the bar row closes the pull-down
  ASSERT_TRUE(t.wait_gone(" Quinnard Software")) << t.screen();
  t.click(3, 20);  // "  Reports"
  ASSERT_TRUE(t.wait_for(" Type Report")) << t.screen();
  t.click(6, 25);  // " Type Report"
  ASSERT_TRUE(t.wait_for("Type Report is not available yet.")) << t.screen();
  t.keys({"Enter"});
  ASSERT_TRUE(t.wait_gone("not available yet")) << t.screen();
  t.keys({"Escape", "Escape"});
  ASSERT_TRUE(t.wait_for("Press Any Key to Exit")) << t.screen();
  t.keys({"x"});
  t.expect_shell_back();
}

struct WayOut {
  const char* name;
  void (*leave)(Tmux&);
  bool closing_window_waits;
};

const WayOut WAYS_OUT[] = {
    {"Esc", [](Tmux& t) { t.keys({"Escape"}); }, true},
    {"ExitThisProgram", [](Tmux& t) {
       t.keys({"e"});
       ASSERT_TRUE(t.wait_for(" Exit this Program?")) << t.screen();
       t.keys({"Enter"});
     }, true},
    {"CtrlCThenEsc", [](Tmux& t) {
       t.keys({"C-c"});
       ASSERT_TRUE(t.wait_for("Program Stop")) << t.screen();
       t.keys({"Escape"});
     }, true},
    {"KillTerm", [](Tmux& t) {
       pid_t pid = t.program_pid();
       ASSERT_GT(pid, 0);
       kill(pid, SIGTERM);
     }, false},
    {"KillHup", [](Tmux& t) {
       pid_t pid = t.program_pid();
       ASSERT_GT(pid, 0);
       kill(pid, SIGHUP);
     }, false},
};

void PrintTo(const WayOut& way, std::ostream* os) { *os << way.name; }

class ShellE2EWayOut : public ShellE2E, public ::testing::WithParamInterface<WayOut> {};

TEST_P(ShellE2EWayOut, LeavesTheClosingWindowThenACleanShell) {
  Tmux t;
  start_to_menu(t);
  GetParam().leave(t);
  if (GetParam().closing_window_waits) {
    ASSERT_TRUE(t.wait_for("Thank you for using this program!")) << t.screen();
    EXPECT_TRUE(t.wait_for("Press Any Key to Exit"));
    t.keys({"Space"});
  }
  t.expect_shell_back();
}

INSTANTIATE_TEST_SUITE_P(Every, ShellE2EWayOut, ::testing::ValuesIn(WAYS_OUT),
                         [](const auto& info) { return std::string(info.param.name); });

// utime + stime of a process, in clock ticks.
long cpu_ticks(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::istringstream rest(all.substr(all.rfind(')') + 2));
  std::string field;
  long utime = 0, stime = 0;
  // After the name: state is field 3; utime and stime are fields 14 and 15.
  for (int n = 3; n <= 15 && rest >> field; ++n) {
    if (n == 14) utime = std::atol(field.c_str());
    if (n == 15) stime = std::atol(field.c_str());
  }
  return utime + stime;
}

TEST_F(ShellE2E, WaitingForAKeyUsesAlmostNoCpu) {
  Tmux t;
  start_to_menu(t);
  pid_t pid = t.program_pid();
  ASSERT_GT(pid, 0);
  long before = cpu_ticks(pid);
  auto start = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(10500ms);
  long after = cpu_ticks(pid);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  double share = static_cast<double>(after - before) / static_cast<double>(sysconf(_SC_CLK_TCK)) / seconds;
  EXPECT_LT(share, 0.02) << "CPU share while idle: " << share;
  // The idle display went on meanwhile: the program is still answering.
  t.keys({"Escape"});
  ASSERT_TRUE(t.wait_for("Press Any Key to Exit")) << t.screen();
  t.keys({"q"});
  t.expect_shell_back();
}

}  // namespace

/*
 * Runs programs in a detached tmux session on a private socket and tests them through keys sent
 * and screens read. Each action is a separate tmux client started by run_command, so the program
 * reacts on its own time and tests poll with the wait functions. ShellPane puts an interactive
 * bash in the pane, and first_start walks a program through its opening screens. The SQL helpers
 * at the end reach a pane folder's database from the test's process.
 */
#include "support/tmux.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "support/harness.h"
#include "support/plain_sql.h"

extern char** environ;

namespace inv::test {

// Returns the raw wait status, not the exit code: 0 means a clean exit, an exit code of 1 arrives
// as 256, and -1 means it was not started. With out given, only stdout is caught.
int run_command(const std::vector<std::string>& argv, std::string* out) {
  int fds[2] = {-1, -1};
  if (out && pipe(fds) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (out) {
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  }
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (out) {
    // The test's own write end has to close first, or the read loop would never see the end.
    // Reading before waitpid also lets a child with much output finish.
    close(fds[1]);
    char buf[4096];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) out->append(buf, static_cast<std::size_t>(n));
    close(fds[0]);
  }
  int status = -1;
  if (rc == 0) waitpid(pid, &status, 0);
  return status;
}

bool have_tmux() { return run_command({"tmux", "-V"}) == 0; }

TmuxPane::TmuxPane(PaneOptions o) {
  static std::atomic<int> counter{0};
  // The pid and counter give every pane its own tmux server, so panes of parallel tests do not
  // meet.
  socket_ = o.name + "-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
  // Only a folder made here is removed by the destructor; one passed in belongs to the caller.
  own_dir_ = o.dir.empty();
  dir_ = own_dir_ ? std::filesystem::temp_directory_path() / socket_ : o.dir;
  std::filesystem::create_directories(dir_);
  if (own_dir_) write_stand_in_ports(dir_);
  // The empty configuration file keeps the user's tmux settings out.
  std::vector<std::string> args{"tmux", "-L", socket_, "-f", "/dev/null", "start-server"};
  auto set = [&](const std::string& option, const std::string& value) {
    // A lone ";" argument separates tmux commands. All of them go in one client call, so the
    // options are in force before new-session creates the pane.
    args.insert(args.end(), {";", "set", "-g", option, value});
  };
  set("status", "off");
  set("escape-time", "0");
  if (o.extended_keys) {
    set("default-terminal", "tmux-256color");
    set("extended-keys", "on");
  }
  // Keeps the pane after its program ends, so the last screen can still be read.
  if (o.remain_on_exit) set("remain-on-exit", "on");
  args.insert(args.end(), {";", "new-session", "-d", "-s", "t", "-x", std::to_string(o.cols), "-y",
                           std::to_string(o.rows), "-c", dir_.string(), "-e",
                           "XDG_DATA_HOME=" + (dir_ / "xdg-data").string(), o.command});
  run_command(args);
}

TmuxPane::~TmuxPane() {
  // The server goes first, before the folder its programs work in is removed.
  tmux({"kill-server"});
  std::error_code ec;
  if (own_dir_) std::filesystem::remove_all(dir_, ec);
}

std::string TmuxPane::tmux(std::vector<std::string> args) {
  args.insert(args.begin(), {"tmux", "-L", socket_});
  std::string out;
  run_command(args, &out);
  return out;
}

void TmuxPane::keys(const std::vector<std::string>& names) {
  std::vector<std::string> args{"send-keys", "-t", "t"};
  args.insert(args.end(), names.begin(), names.end());
  tmux(args);
}

// With -l the text is typed as it stands: "Enter" is five letters here but a key press in keys.
void TmuxPane::text(const std::string& literal) { tmux({"send-keys", "-t", "t", "-l", literal}); }

void TmuxPane::bytes(const std::string& raw) {
  std::vector<std::string> args{"send-keys", "-t", "t", "-H"};
  // The unsigned type matters: a negative char such as 0xc3 would print as ffffffc3 and be cut to
  // "ff" by the three-byte buffer.
  for (unsigned char c : raw) {
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02x", c);
    args.push_back(hex);
  }
  tmux(args);
}

// Sends an SGR mouse press (M) and release (m) of the left button. Positions count from 1 with the
// column first: click(3, 10) sends "<0;10;3" after the escape and bracket.
void TmuxPane::click(int row, int col) {
  std::string at = std::to_string(col) + ";" + std::to_string(row);
  bytes("\x1b[<0;" + at + "M");
  bytes("\x1b[<0;" + at + "m");
}

std::string TmuxPane::screen() { return tmux({"capture-pane", "-p", "-t", "t"}); }

// Looks at a fresh screen about every 20 ms. The deadline is checked before each look, so a limit
// of zero returns false without one.
bool TmuxPane::wait_until(const std::function<bool(const std::string&)>& done, std::chrono::milliseconds limit) {
  auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (done(screen())) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

bool TmuxPane::wait_for(const std::string& text, std::chrono::milliseconds limit) {
  return wait_until([&](const std::string& s) { return s.find(text) != std::string::npos; }, limit);
}

// True at once when the text has not appeared yet, so wait for it to appear before waiting for it
// to go.
bool TmuxPane::wait_gone(const std::string& text, std::chrono::milliseconds limit) {
  return wait_until([&](const std::string& s) { return s.find(text) == std::string::npos; }, limit);
}

namespace {

PaneOptions shell_options(int cols, int rows, const std::string& env) {
  PaneOptions o;
  o.name = "inv-shell";
  o.cols = cols;
  o.rows = rows;
  // The fixed prompt is what the constructor and expect_shell_back look for; without startup files
  // nothing replaces it.
  o.command = "env PS1='e2e$ ' TERM=xterm-256color " + env + " bash --norc --noprofile -i";
  return o;
}

}  // namespace

ShellPane::ShellPane(int cols, int rows, const std::string& env) : TmuxPane(shell_options(cols, rows, env)) {
  wait_for("e2e$");
}

void ShellPane::run(const std::string& command_line) {
  text(command_line);
  keys({"Enter"});
}

// The pane runs bash, so the program is the shell's child.
pid_t ShellPane::program_pid() { return TmuxPane::program_pid("inv"); }

void ShellPane::expect_shell_back() {
  EXPECT_TRUE(wait_gone("Thank you for using this program!")) << screen();
  // The typed line shows $((40+2)), not 42, so "back-42" on the screen can only be the shell's
  // output and proves that it takes commands again.
  run("echo back-$((40+2))");
  EXPECT_TRUE(wait_for("back-42\ne2e$")) << screen();
  std::string s = screen();
  EXPECT_EQ(s.find("File: "), std::string::npos) << s;
  EXPECT_EQ(s.find('\x1b'), std::string::npos) << s;
}

// When the pane's own process has the name, that is the program; otherwise its first child is
// returned without checking the child's name, or 0 when there is none.
pid_t TmuxPane::program_pid(const std::string& name) {
  std::string pid = std::to_string(pane_pid());
  std::ifstream comm("/proc/" + pid + "/comm");
  std::string command;
  comm >> command;
  if (command == name) return static_cast<pid_t>(std::stol(pid));
  std::ifstream children("/proc/" + pid + "/task/" + pid + "/children");
  pid_t child = 0;
  children >> child;
  return child;
}

bool process_alive(pid_t pid) {
  if (pid <= 0) return false;
  std::string all = file_bytes("/proc/" + std::to_string(pid) + "/stat");
  // The state follows the command name in parentheses; Z: ended, not yet reaped.
  auto at = all.rfind(')');
  return at != std::string::npos && all.size() > at + 2 && all[at + 2] != 'Z';
}

PaneFolder::PaneFolder() : path_(fresh_temp_folder("inv-pane-")) { write_stand_in_ports(path_); }

PaneFolder::~PaneFolder() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

// After a failed wait, ok stays false and the later waits are skipped, though the keys are still
// sent.
bool first_start(const PaneOptions& program) {
  TmuxPane p(program);
  bool ok = p.wait_for("Help: Welcome");
  EXPECT_TRUE(ok) << p.screen();
  p.keys({"Escape"});
  ok = ok && p.wait_for("File: Sample");
  EXPECT_TRUE(ok) << p.screen();
  p.keys({"Escape"});
  ok = ok && p.wait_for("Press Any Key to Exit");
  EXPECT_TRUE(ok) << p.screen();
  p.keys({"Enter"});
  ok = ok && p.wait_gone("Press Any Key to Exit");
  EXPECT_TRUE(ok) << p.screen();
  return ok;
}

// atoi turns empty output, as from a tmux server that is gone, into 0.
pid_t TmuxPane::pane_pid() { return static_cast<pid_t>(std::atoi(tmux({"display", "-p", "-t", "t", "#{pane_pid}"}).c_str())); }

namespace {

// A database of a pane's folder, named as the programs in it name it (their
// working directory is the folder): on the server, its schema there.
template <typename Run>
auto in_its_folder(const std::filesystem::path& db, Run run) {
  if (!on_test_server()) return run(db.string());
  // On the server the name itself selects the schema, so it must be relative: for /tmp/p/data/X.db
  // this enters /tmp/p and passes "data/X.db". The object has to live until run returns.
  InFolder here(db.parent_path().parent_path());
  return run((db.parent_path().filename() / db.filename()).string());
}

}  // namespace

std::string run_sql(const std::filesystem::path& db, const std::string& sql) {
  return in_its_folder(db, [&](const std::string& name) { return plain_sql(name, sql); });
}

std::string stored_text(const std::filesystem::path& db, const std::string& sql) {
  const auto rows = in_its_folder(db, [&](const std::string& name) { return plain_rows(name, sql); });
  // A failed query, no rows and an empty value all give "", while NULL comes back as "NULL". A
  // stored text of exactly "ERROR" also reads as a failure.
  return rows.empty() || rows[0].empty() || rows[0][0] == "ERROR" ? "" : rows[0][0];
}

}  // namespace inv::test

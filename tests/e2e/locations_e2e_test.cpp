// Set Up -> Locations in the real program under tmux: add, rename, locate,
// delete, and a duplicate refused.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Runs a program from its argument vector. Only a wanted output is read
// through a pipe: a tmux server started by the call would hold it open.
int run(const std::vector<std::string>& argv, std::string* out = nullptr) {
  int pipe_fd[2] = {-1, -1};
  if (out && pipe(pipe_fd) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (out) {
    posix_spawn_file_actions_adddup2(&actions, pipe_fd[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipe_fd[0]);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  }
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (out) {
    close(pipe_fd[1]);
    char buf[4096];
    ssize_t n;
    while ((n = read(pipe_fd[0], buf, sizeof buf)) > 0) out->append(buf, static_cast<std::size_t>(n));
    close(pipe_fd[0]);
  }
  int status = -1;
  if (rc == 0) waitpid(pid, &status, 0);
  return status;
}

class Pane {
 public:
  Pane() : socket_("inv-locations-e2e-" + std::to_string(getpid())), dir_(fs::temp_directory_path() / socket_) {
    fs::create_directories(dir_);
    tmux({"-f", "/dev/null", "new-session", "-d", "-s", "t", "-x", "80", "-y", "25", "-c", dir_.string(),
          "env TERM=xterm-256color " INV_BINARY, ";", "set", "-g", "status", "off", ";", "set", "-g",
          "escape-time", "0"});
  }
  ~Pane() {
    tmux({"kill-server"});
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  void tmux(std::vector<std::string> args) {
    args.insert(args.begin(), {"tmux", "-L", socket_});
    run(args);
  }
  void keys(const std::vector<std::string>& names) {
    std::vector<std::string> args{"send-keys", "-t", "t"};
    args.insert(args.end(), names.begin(), names.end());
    tmux(args);
  }
  void text(const std::string& s) { tmux({"send-keys", "-t", "t", "-l", s}); }
  std::string screen() {
    std::string out;
    run({"tmux", "-L", socket_, "capture-pane", "-p", "-t", "t"}, &out);
    return out;
  }
  bool wait_for(const std::string& s, std::chrono::milliseconds limit = 10s) {
    for (auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;) {
      if (screen().find(s) != std::string::npos) return true;
      std::this_thread::sleep_for(50ms);
    }
    return false;
  }

 private:
  std::string socket_;
  fs::path dir_;
};

TEST(LocationsE2E, AddRenameLocateDeleteAndARefusedDuplicate) {
  if (run({"tmux", "-V"}) != 0) GTEST_SKIP() << "tmux is not installed";
  Pane p;
  ASSERT_TRUE(p.wait_for("Help: Welcome")) << p.screen();
  p.keys({"Escape"});
  ASSERT_TRUE(p.wait_for("File: Sample")) << p.screen();
  p.keys({"s"});
  ASSERT_TRUE(p.wait_for("Locations")) << p.screen();
  p.keys({"l"});
  ASSERT_TRUE(p.wait_for("Locations:")) << p.screen();

  // An empty list starts an add at once.
  p.text("Kitchen");
  p.keys({"Enter"});
  ASSERT_TRUE(p.wait_for("Kitchen")) << p.screen();
  p.keys({"Insert"});
  p.text("Den");
  p.keys({"Enter"});
  ASSERT_TRUE(p.wait_for("Den")) << p.screen();

  // KITCHEN after Kitchen is a duplicate.
  p.keys({"Insert"});
  p.text("KITCHEN");
  p.keys({"Enter"});
  ASSERT_TRUE(p.wait_for("This key already exists")) << p.screen();
  p.keys({"F7"});

  // Locate Kitchen and rename it.
  p.text("ki");
  std::this_thread::sleep_for(700ms);
  p.keys({"Enter", "End"});
  p.text("ette");
  p.keys({"Enter"});
  ASSERT_TRUE(p.wait_for("Kitchenette")) << p.screen();

  // Delete Den (the first row).
  p.keys({"C-PageUp", "Delete"});
  ASSERT_TRUE(p.wait_for("Press ENTER to DELETE")) << p.screen();
  p.keys({"Enter"});
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(p.screen().find("Den "), std::string::npos) << p.screen();
  EXPECT_NE(p.screen().find("Kitchenette"), std::string::npos) << p.screen();
  p.keys({"Escape"});
}

}  // namespace

/*
 * Runs one workload in a child process and brings its peak memory back through a pipe.
 * peak_memory_kb starts the same executable with the flag, the workload's name and the size; in
 * that child serve_peak_memory recognises the arguments, does the work and prints the answer line,
 * which the parent picks out of the captured output.
 */
#include "peak_memory.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace inv::bench {

namespace {

constexpr const char* FLAG = "--peak-memory";
constexpr const char* ANSWER = "peak-kb ";

long peak_of_this_process() {
  std::ifstream status("/proc/self/status");
  std::string line;
  // VmHWM is the kernel's high-water mark of resident memory; atol skips the blanks after the
  // six-character label.
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

}  // namespace

bool serve_peak_memory(int argc, char** argv, const Workloads& workloads) {
  // The program's name, the flag, the workload and the size make four; with anything else the
  // process goes on as the ordinary benchmark.
  if (argc != 4 || std::string(argv[1]) != FLAG) return false;
  auto it = workloads.find(argv[2]);
  if (it == workloads.end()) {
    std::fprintf(stderr, "no workload %s\n", argv[2]);
    std::exit(2);
  }
  it->second(std::atoi(argv[3]));
  std::printf("%s%ld\n", ANSWER, peak_of_this_process());
  std::fflush(stdout);
  return true;
}

long peak_memory_kb(const std::string& workload, int size) {
  // This program's own path first: nothing is open yet when it cannot be read.
  char path[4096];
  // readlink adds no terminator, so the length it returns bounds the string made below.
  ssize_t len = readlink("/proc/self/exe", path, sizeof path - 1);
  if (len <= 0) return -1;
  std::string self(path, static_cast<std::size_t>(len)), n = std::to_string(size);
  int out[2];
  if (pipe(out) != 0) return -1;
  std::fflush(stdout);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::vector<char*> args{self.data(), const_cast<char*>(FLAG), const_cast<char*>(workload.c_str()), n.data(),
                          nullptr};
  pid_t pid = 0;
  int rc = posix_spawn(&pid, self.c_str(), &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's own write end must be closed before reading, or read would never report the end
  // of the output.
  close(out[1]);
  std::string text;
  char buf[256];
  for (ssize_t got; rc == 0 && (got = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(got));
  close(out[0]);
  int status = 0;
  if (rc != 0) {
    std::fprintf(stderr, "peak memory of %s: cannot start %s: %s\n", workload.c_str(), self.c_str(), std::strerror(rc));
    return -1;
  }
  // Waiting comes after reading to the end: a child that prints more than the pipe holds would
  // otherwise block, and both would wait forever.
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "peak memory of %s: the copy ended with status %d\n", workload.c_str(), status);
    return -1;
  }
  // The last match counts, since the workload may have printed text of its own before the answer.
  auto at = text.rfind(ANSWER);
  return at == std::string::npos ? -1 : std::atol(text.c_str() + at + std::string(ANSWER).size());
}

}  // namespace inv::bench

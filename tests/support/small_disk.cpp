/*
 * Forks so that the file size limit binds only the child, and passes back its exit status.
 */
#include "support/small_disk.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace inv::test {

int on_a_small_disk(const std::function<int()>& body, long limit_bytes) {
  pid_t pid = fork();
  if (pid == 0) {
    // By default this signal would kill the child; ignored, the write itself fails.
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{static_cast<rlim_t>(limit_bytes), static_cast<rlim_t>(limit_bytes)};
    setrlimit(RLIMIT_FSIZE, &limit);
    // Skips the exit handlers and stream buffers copied from the parent.
    _exit(body());
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 255;
}

}  // namespace inv::test

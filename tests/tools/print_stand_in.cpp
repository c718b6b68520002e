// Stands in for a printer in the tests: a print command that records what it
// got and prints nothing. Called as
//   print_stand_in RECORD [ARGUMENTS...]
// it appends to the file RECORD one line "call ARGUMENTS..." (its arguments
// after RECORD, one blank between), the number of bytes of its input on a
// line of their own, then the input itself and a line end.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

namespace {

bool write_all(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: print_stand_in RECORD [ARGUMENTS...]\n");
    return 2;
  }
  std::string input;
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(0, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    input.append(buf, static_cast<std::size_t>(n));
  }
  std::string entry = "call";
  for (int i = 2; i < argc; ++i) entry += std::string(" ") + argv[i];
  entry += "\n" + std::to_string(input.size()) + "\n" + input + "\n";
  // Appended: the calls of tests that run at once never overwrite each other.
  const int fd = ::open(argv[1], O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0 || !write_all(fd, entry)) {
    std::perror(argv[1]);
    return 1;
  }
  ::close(fd);
  return 0;
}

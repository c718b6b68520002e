#include "platform/kit/work_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/kit/start_and_end.h"
#include "platform/runtime/values/clock.h"
#include "platform/runtime/values/strings.h"

namespace inv::kit {

namespace {
constexpr int FIRST = 1000, LAST = 9999;

// The file this program made, kept open so that its identity on disk (device
// and inode) cannot pass to a file made under its name after it is gone.
struct Held {
  std::string name;
  int fd = -1;
  dev_t device = 0;
  ino_t inode = 0;
};
Held held;

std::string name_of(int n) { return "ZUV" + std::to_string(n) + ".TMP"; }

// The new file's descriptor; -1 when the name is taken (EEXIST) or the folder refuses.
int create_exclusively(const std::string& name) {
  return ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
}

// A name no file had, created exclusively, with its descriptor in fd; empty
// when every name is taken or the folder refuses. From a random start, a
// stride prime to the 9000 numbers visits every name once, so a crowded
// folder still yields a free one.
std::string create_new(int& fd) {
  int start = rt::clock().random(FIRST, LAST);
  for (int i = 0; i <= LAST - FIRST; ++i) {
    int n = FIRST + (start - FIRST + i * 7919) % (LAST - FIRST + 1);
    std::string name = name_of(n);
    fd = create_exclusively(name);
    if (fd >= 0) return name;
    if (errno != EEXIST) return {};
  }
  return {};
}

bool still_held() {
  struct stat st {};
  return held.fd >= 0 && ::stat(held.name.c_str(), &st) == 0 && st.st_dev == held.device && st.st_ino == held.inode;
}

void forget() {
  if (held.fd >= 0) ::close(held.fd);
  held = Held{};
}

bool hold(const std::string& name, int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    ::close(fd);
    return false;
  }
  held = Held{name, fd, st.st_dev, st.st_ino};
  return true;
}
}  // namespace

std::string claim_work_file() {
  const std::string wanted = rt::clip(report_work_file());
  if (still_held() && held.name == wanted && ::ftruncate(held.fd, 0) == 0) return held.name;
  forget();
  std::string name = wanted;
  int fd = wanted.empty() ? -1 : create_exclusively(wanted);
  if (fd < 0) name = create_new(fd);
  if (fd < 0 || !hold(name, fd)) return {};
  report_work_file() = name;
  return name;
}

void release_work_file() {
  if (still_held()) ::unlink(held.name.c_str());
  forget();
}

}  // namespace inv::kit

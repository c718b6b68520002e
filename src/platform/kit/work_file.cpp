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

// The file this program made: its name and identity on disk.
struct Held {
  std::string name;
  dev_t device = 0;
  ino_t inode = 0;
};
Held held;

std::string name_of(int n) { return "ZUV" + std::to_string(n) + ".TMP"; }

// 0 created, 1 taken, -1 the folder refuses.
int try_create(const std::string& name) {
  int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd >= 0) {
    ::close(fd);
    return 0;
  }
  return errno == EEXIST ? 1 : -1;
}

bool still_held() {
  struct stat st {};
  return !held.name.empty() && ::stat(held.name.c_str(), &st) == 0 && st.st_dev == held.device &&
         st.st_ino == held.inode;
}

void hold(const std::string& name) {
  struct stat st {};
  held = Held{};
  if (::stat(name.c_str(), &st) != 0) return;
  held = Held{name, st.st_dev, st.st_ino};
}
}  // namespace

std::string create_work_file() {
  // From a random start, a stride prime to the 9000 numbers visits every
  // name once, so a crowded folder still yields a free one.
  int start = rt::clock().random(FIRST, LAST);
  for (int i = 0; i <= LAST - FIRST; ++i) {
    int n = FIRST + (start - FIRST + i * 7919) % (LAST - FIRST + 1);
    std::string name = name_of(n);
    int r = try_create(name);
    if (r == 0) return name;
    if (r < 0) return {};
  }
  return {};
}

std::string claim_work_file() {
  const std::string wanted = rt::clip(report_work_file());
  if (still_held() && held.name == wanted) {
    if (::truncate(held.name.c_str(), 0) == 0) return held.name;
  }
  std::string name;
  if (!wanted.empty() && try_create(wanted) == 0)
    name = wanted;
  else
    name = create_work_file();
  if (name.empty()) return {};
  hold(name);
  report_work_file() = name;
  return name;
}

void release_work_file() {
  if (still_held()) ::unlink(held.name.c_str());
  held = Held{};
}

}  // namespace inv::kit

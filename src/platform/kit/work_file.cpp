#include "platform/kit/work_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/runtime/values/clock.h"

namespace inv::kit {

namespace {
constexpr int FIRST = 1000, LAST = 9999;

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

}  // namespace inv::kit

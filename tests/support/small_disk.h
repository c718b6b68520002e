#pragma once
// A child process whose files may not grow beyond a limit, so that writing
// past it fails as on a full disk.
#include <functional>

namespace inv::test {

// Runs body in the child; the child's exit code (body's result), or 255 when
// it did not end normally.
int on_a_small_disk(const std::function<int()>& body, long limit_bytes = 256 * 1024);

}  // namespace inv::test

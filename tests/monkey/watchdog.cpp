/*
 * A thread of its own compares the time of the last key with the limit every 200 ms, and prints
 * the report and aborts when it is exceeded.
 */
#include "monkey/watchdog.h"

#include <cstdio>
#include <cstdlib>

namespace inv::test {

Watchdog::Watchdog(const MonkeyKeys& keys, std::chrono::seconds limit, std::function<std::string()> report)
    : keys_(keys), limit_(limit), report_(std::move(report)), thread_([this] { watch(); }) {}

Watchdog::~Watchdog() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void Watchdog::watch() {
  std::unique_lock lock(mutex_);
  // wait_for gives back stop_: false after a time-out, true once the destructor has set it.
  while (!wake_.wait_for(lock, std::chrono::milliseconds(200), [this] { return stop_; })) {
    if (MonkeyKeys::Clock::now() - keys_.last_progress() < limit_) continue;
    std::string text = "The program took no key for " + std::to_string(limit_.count()) + " s: it hangs.\n" + report_();
    std::fputs(text.c_str(), stderr);
    std::fflush(stderr);
    std::abort();
  }
}

}  // namespace inv::test

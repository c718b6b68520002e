#pragma once
// Ends the test process when the program stops taking keys for too long (a
// hang: a loop that never waits for a key, a wait that never ends), after
// printing what it was given to reproduce it.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "monkey/monkey_keys.h"

namespace inv::test {

class Watchdog {
 public:
  // report: what to print before the process ends.
  Watchdog(const MonkeyKeys& keys, std::chrono::seconds limit, std::function<std::string()> report);
  ~Watchdog();
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

 private:
  void watch();

  const MonkeyKeys& keys_;
  std::chrono::seconds limit_;
  std::function<std::string()> report_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace inv::test

// The random-key monkey: the whole program from INV, run after run in one
// working directory so that the data grows, on random keys of every kind.
// After each run: the run ended as a run should (exit status 0, every window
// closed, no stop box but Ctrl-Break's on the way), and the data is sound
// (every database intact, record pointers and normalised keys right, every
// reference of the data model held).
//
// Settings, from the environment:
//   INV_MONKEY_SEED     the seed of walk 0 (walk n uses seed + n); random when unset
//   INV_MONKEY_KEYS     keys per walk (default: as many as the time allows)
//   INV_MONKEY_SECONDS  time per walk (default 10)
//   INV_MONKEY_HANG_SECONDS  a run that takes no key for this long hangs (default 20)
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>

#include "checks/data_model_references.h"
#include "checks/find_index_check.h"
#include "checks/stored_data.h"
#include "monkey/monkey_keys.h"
#include "monkey/monkey_run.h"
#include "monkey/watchdog.h"
#include "platform/runtime/keyboard/keyboard.h"
#include "platform/runtime/procedures/procedures.h"
#include "platform/runtime/screen/window.h"
#include "samples/media_samples.h"
#include "shell/shell.h"
#include "support/harness.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_UNDEFINED__)
#include <sanitizer/common_interface_defs.h>
#define INV_SANITIZER_REPORTS 1
#endif

namespace inv::test {
namespace {

constexpr int WALKS = 3;

uint64_t base_seed() {
  static const uint64_t seed = [] {
    if (const char* s = std::getenv("INV_MONKEY_SEED"); s && *s) return std::strtoull(s, nullptr, 10);
    std::random_device rd;
    return (static_cast<uint64_t>(rd()) << 32 | rd()) % 1'000'000'000'000ULL;
  }();
  return seed;
}

// The walk going on, for the reports of a hang or a crash.
const MonkeyKeys* current = nullptr;

// Walk 0 with a walk's seed is that walk again, from an empty folder.
std::string replay(const MonkeyKeys& keys) {
  std::ostringstream out;
  out << "monkey seed " << keys.seed() << ", run " << keys.runs() << ", after " << keys.given() << " keys\n"
      << "to repeat it: INV_MONKEY_SEED=" << keys.seed() << " INV_MONKEY_KEYS=" << keys.given()
      << " INV_MONKEY_SECONDS=100000 test_monkey --gtest_filter='Walks/Monkey.*/0'\n";
  return out.str();
}

std::string full_report(const MonkeyKeys& keys) {
  return replay(keys) + "the last " + std::to_string(MonkeyKeys::KEPT) + " keys:\n" + keys.last_keys() +
         "the screen:\n" + Headless::dump();
}

// A crash prints the seed and the last keys before the process goes.
void print_crash_report() {
  if (!current) return;
  std::string text = "\n" + full_report(*current);
  std::fputs(text.c_str(), stderr);
  std::fflush(stderr);
  current = nullptr;
}

struct sigaction previous_actions[NSIG];
void on_fatal_signal(int sig, siginfo_t* info, void* context) {
  print_crash_report();
  const struct sigaction& before = previous_actions[sig];
  if ((before.sa_flags & SA_SIGINFO) && before.sa_sigaction) {
    before.sa_sigaction(sig, info, context);
  } else if (before.sa_handler != SIG_IGN && before.sa_handler != SIG_DFL) {
    before.sa_handler(sig);
  }
  signal(sig, SIG_DFL);
  raise(sig);
}

class CrashReport {
 public:
  explicit CrashReport(const MonkeyKeys& keys) {
    current = &keys;
    struct sigaction sa {};
    sa.sa_sigaction = on_fatal_signal;
    sa.sa_flags = SA_SIGINFO | SA_RESETHAND;
    sigemptyset(&sa.sa_mask);
    for (int sig : SIGNALS) sigaction(sig, &sa, &previous_actions[sig]);
#ifdef INV_SANITIZER_REPORTS
    __sanitizer_set_death_callback(print_crash_report);
#endif
  }
  ~CrashReport() {
    for (int sig : SIGNALS) sigaction(sig, &previous_actions[sig], nullptr);
#ifdef INV_SANITIZER_REPORTS
    __sanitizer_set_death_callback(nullptr);
#endif
    current = nullptr;
  }
  CrashReport(const CrashReport&) = delete;
  CrashReport& operator=(const CrashReport&) = delete;

 private:
  static constexpr int SIGNALS[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
};

std::string lines(const std::vector<std::string>& items) {
  std::string out;
  for (const auto& i : items) out += "  " + i + "\n";
  return out;
}

// The walk's home folder is its working folder ("~/" typed in a path names
// nothing of the machine's), with a few small photos and a receipt to attach.
class HomeWithSamples {
 public:
  explicit HomeWithSamples(const std::filesystem::path& folder) {
    if (const char* home = std::getenv("HOME")) old_ = home;
    ::setenv("HOME", folder.c_str(), 1);
    namespace samples = media::test;
    const std::filesystem::path photos = folder / "photos";
    std::filesystem::create_directories(photos);
    write(photos / "kitchen.jpg", samples::jpeg_of(samples::quarters(64, 48)));
    write(photos / "hall.png", samples::png_of(samples::quarters(32, 32)));
    write(photos / "receipt.pdf", samples::pdf_of(1, 200, 100));
  }
  ~HomeWithSamples() {
    if (old_) ::setenv("HOME", old_->c_str(), 1); else ::unsetenv("HOME");
  }
  HomeWithSamples(const HomeWithSamples&) = delete;
  HomeWithSamples& operator=(const HomeWithSamples&) = delete;

 private:
  static void write(const std::filesystem::path& p, const media::test::Bytes& b) {
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  }
  std::optional<std::string> old_;
};

class Monkey : public ::testing::TestWithParam<int> {};

TEST_P(Monkey, RandomKeysLeaveTheProgramAndItsDataSound) {
  const int walk = GetParam();
  const long budget = env_number("INV_MONKEY_KEYS", 1'000'000'000L);
  const auto seconds = std::chrono::seconds(env_number("INV_MONKEY_SECONDS", 10));
  const auto hang = std::chrono::seconds(env_number("INV_MONKEY_HANG_SECONDS", 20));
  const uint64_t seed = base_seed() + static_cast<uint64_t>(walk);
  std::fprintf(stderr, "monkey walk %d: seed %llu\n", walk, static_cast<unsigned long long>(seed));

  TempDir dir;
  HomeWithSamples home(dir.path());
  MonkeyKeys keys(seed, budget, MonkeyKeys::Clock::now() + seconds);
  CrashReport crash(keys);
  Watchdog dog(keys, hang, [&] { return full_report(keys); });

  while (!keys.spent()) {
    std::vector<std::string> faults = run_program_once(keys);
    StoredData data(dir.path());
    for (const auto& p : data.check_databases()) faults.push_back(p);
    for (const auto& p : check_references(data)) faults.push_back(p);
    for (const auto& p : check_find_index(dir.path())) faults.push_back(p);
    if (!faults.empty()) {
      ADD_FAILURE() << lines(faults) << replay(keys) << "the last " << MonkeyKeys::KEPT << " keys:\n"
                    << keys.last_keys();
      return;
    }
  }

  std::string reached;
  for (const auto& [procedure, count] : keys.reached()) reached += " " + procedure + " " + std::to_string(count);
  // A walk that never leaves the menu bar tests nothing.
  EXPECT_GE(keys.reached().size(), 6u) << "the walk reached only" << reached;
  std::fprintf(stderr, "monkey walk %d: %ld keys in %d runs; keys per screen:%s; records: %s\n", walk, keys.given(),
               keys.runs(), reached.c_str(), StoredData(dir.path()).record_counts().c_str());
}

INSTANTIATE_TEST_SUITE_P(Walks, Monkey, ::testing::Range(0, WALKS));

}  // namespace
}  // namespace inv::test

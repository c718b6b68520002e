// Two random-key walks of the whole program on one folder at once, as two
// people using one inventory: the second walk a process of its own (its
// record buffers, connections and keyboard are its own, support/
// second_copy.h). Each run of either ends as a run should; at the end every
// database is intact, every reference of the data model holds, no unique key
// holds a value twice, `inv check` finds nothing, and no committed write is
// lost: each record is as its last committed write, by either copy, left it.
//
// Settings, from the environment:
//   INV_MONKEY_SEED         the seed of the first walk (the second uses seed + 1); random when unset
//   INV_TWO_MONKEYS_SECONDS the time of the walks (default 6)
//   INV_MONKEY_HANG_SECONDS a run that takes no key for this long hangs (default 20)
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>

#include "checks/data_model_references.h"
#include "checks/stored_data.h"
#include "checks/write_history.h"
#include "monkey/monkey_keys.h"
#include "monkey/monkey_run.h"
#include "monkey/watchdog.h"
#include "support/harness.h"
#include "support/second_copy.h"
#include "support/tmux.h"

namespace inv::test {
namespace {

uint64_t first_seed() {
  if (const char* s = std::getenv("INV_MONKEY_SEED"); s && *s) return std::strtoull(s, nullptr, 10);
  std::random_device rd;
  return (static_cast<uint64_t>(rd()) << 32 | rd()) % 1'000'000'000'000ULL;
}

std::string lines(const std::vector<std::string>& items) {
  std::string out;
  for (const auto& i : items) out += "  " + i + "\n";
  return out;
}

// One walk for the time given, its committed writes logged: what went wrong.
std::string walk(uint64_t seed, std::chrono::seconds time, const std::filesystem::path& log) {
  const auto hang = std::chrono::seconds(env_number("INV_MONKEY_HANG_SECONDS", 20));
  MonkeyKeys keys(seed, 1'000'000'000L, MonkeyKeys::Clock::now() + time);
  WriteLog writes(log);
  auto report = [&keys] {
    return "walk of seed " + std::to_string(keys.seed()) + ", run " + std::to_string(keys.runs()) + ", after " +
           std::to_string(keys.given()) + " keys; the last keys:\n" + keys.last_keys() + "the screen:\n" +
           Headless::dump();
  };
  Watchdog dog(keys, hang, report);
  while (!keys.spent()) {
    std::vector<std::string> faults = run_program_once(keys);
    if (!faults.empty()) return lines(faults) + report();
  }
  std::fprintf(stderr, "two monkeys: walk of seed %llu, %ld keys in %d runs\n",
               static_cast<unsigned long long>(seed), keys.given(), keys.runs());
  return {};
}

TEST(TwoMonkeys, TwoWalksOnOneFolderLoseNoWriteAndLeaveItSound) {
  const uint64_t seed = first_seed();
  const auto time = std::chrono::seconds(env_number("INV_TWO_MONKEYS_SECONDS", 6));
  std::fprintf(stderr, "two monkeys: seeds %llu and %llu\n", static_cast<unsigned long long>(seed),
               static_cast<unsigned long long>(seed + 1));
  const std::filesystem::path logs = fresh_temp_folder("inv-two-monkeys-");
  const std::filesystem::path first_log = logs / "first.log", second_log = logs / "second.log";
  TempDir dir;
  ASSERT_EQ(open_databases(), "");
  // The second copy before either opens a database of the folder.
  SecondCopy second([&](Channel&) { return walk(seed + 1, time, second_log); });
  const std::string first = walk(seed, time, first_log);
  const std::string other = second.finish(time + std::chrono::seconds(120));
  EXPECT_EQ(first, "") << "the first walk; to repeat the walks: INV_MONKEY_SEED=" << seed;
  EXPECT_EQ(other, "") << "the second walk; to repeat the walks: INV_MONKEY_SEED=" << seed;

  StoredData data(dir.path());
  EXPECT_EQ(lines(data.check_databases()), "");
  EXPECT_EQ(lines(check_references(data)), "") << "INV_MONKEY_SEED=" << seed;
  long writes = 0;
  EXPECT_EQ(lines(lost_writes(dir.path(), {first_log, second_log}, &writes)), "") << "INV_MONKEY_SEED=" << seed;
  std::string said;
  EXPECT_EQ(run_command({INV_BINARY, "--dir", dir.path().string(), "check"}, &said), 0) << said;
  std::fprintf(stderr, "two monkeys: %ld records' last writes checked; records: %s\n", writes,
               data.record_counts().c_str());
  std::error_code ec;
  std::filesystem::remove_all(logs, ec);
}

}  // namespace
}  // namespace inv::test

/*
 * Times two pieces of work against each other and judges the ratio of their medians against a
 * bound. Work wrapped by timed goes through warmed or alternate, which return Medians; a Checks
 * object prints them and tallies each verdict, and finish turns the tally into the exit code.
 * Folder moves the whole process into a scratch directory, so relative paths used while it lives
 * land there.
 */
#include "measure.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace inv::bench {

namespace {

// Takes a copy, because sorting reorders it, and needs at least one value. An even count averages
// the two middle values: 1, 2, 4, 9 gives 3.
double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Seconds as the unit that shows them best.
std::string shown(double s) {
  char b[32];
  if (s >= 1)
    std::snprintf(b, sizeof b, "%.3f s", s);
  else if (s >= 1e-3)
    std::snprintf(b, sizeof b, "%.3f ms", s * 1e3);
  else
    std::snprintf(b, sizeof b, "%.1f us", s * 1e6);
  return b;
}

// Only exact powers of ten take the short form: 1000 loses three zeros and gives 10^3, while 2500
// stops at 25 and is printed whole.
std::string power_of_ten(int n) {
  int e = 0;
  int v = n;
  while (v >= 10 && v % 10 == 0) {
    v /= 10;
    ++e;
  }
  return v == 1 ? "10^" + std::to_string(e) : std::to_string(n);
}

}  // namespace

int large_size() {
  const char* s = std::getenv("INV_BENCH_ITEMS");
  // Text that atoi cannot read counts as 0, so it ends at the floor of 10,000 like any smaller
  // figure.
  int n = s ? std::atoi(s) : 1'000'000;
  return std::max(n, 10 * SMALL);
}

Folder::Folder(const std::string& program) {
  auto dir = std::filesystem::temp_directory_path() / (program + "-" + std::to_string(::getpid()));
  // The process id keeps two runs at the same time apart; what an earlier process with the same id
  // left behind is cleared first.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::filesystem::current_path(dir);
  path_ = dir.string();
}

Folder::~Folder() {
  // Errors go into ec and are ignored, because an exception leaving a destructor would end the
  // program. The process steps out of the folder before it is removed.
  std::error_code ec;
  std::filesystem::current_path(std::filesystem::temp_directory_path(), ec);
  std::filesystem::remove_all(path_, ec);
}

double seconds(const std::function<void()>& work) {
  auto t0 = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

Timed timed(std::function<void()> work) {
  return [work = std::move(work)] { return seconds(work); };
}

Medians alternate(const Timed& first, const Timed& second, int runs) {
  std::vector<double> a, b;
  for (int r = 0; r < runs; ++r) {
    if (r % 2 == 0) {
      a.push_back(first());
      b.push_back(second());
    } else {
      b.push_back(second());
      a.push_back(first());
    }
  }
  return {median(a), median(b)};
}

Medians warmed(const Timed& first, const Timed& second, int runs) {
  first();
  second();
  return alternate(first, second, runs);
}

Sides sizes(int large) { return {power_of_ten(large), power_of_ten(SMALL)}; }
Sides ours_raw() { return {"ours", "raw"}; }

Checks::Checks(std::string program) : program_(std::move(program)) {}

bool Checks::ratio(const std::string& what, const Sides& sides, Medians m, double bound) {
  // A second median of 0 cannot be divided by: the ratio then shows as 0 but counts as a miss.
  // Otherwise 3 ms against 2.5 ms gives 1.20.
  double r = m.second > 0 ? m.first / m.second : 0;
  bool ok = m.second > 0 && r <= bound;
  std::printf("%-56s %s %10s  %s %10s  ratio %5.2f (bound %.2f) %s\n", what.c_str(), sides.first.c_str(),
              shown(m.first).c_str(), sides.second.c_str(), shown(m.second).c_str(), r, bound, ok ? "ok" : "MISSED");
  return tally(what, ok);
}

bool Checks::ratio(const std::string& what, const Sides& sides, double first, double second, const std::string& unit,
                   double bound) {
  double r = second > 0 ? first / second : 0;
  bool ok = second > 0 && r <= bound;
  std::printf("%-56s %s %7.0f %s  %s %7.0f %s  ratio %5.2f (bound %.2f) %s\n", what.c_str(), sides.first.c_str(),
              first, unit.c_str(), sides.second.c_str(), second, unit.c_str(), r, bound, ok ? "ok" : "MISSED");
  return tally(what, ok);
}

bool Checks::require(const std::string& what, bool held) {
  if (!held) std::printf("%-56s MISSED\n", what.c_str());
  return tally(what, held);
}

bool Checks::tally(const std::string& what, bool ok) {
  // Flushed after each check, so that results appear as they come even when the output goes to a
  // pipe or a file.
  std::fflush(stdout);
  if (ok)
    ++held_;
  else
    missed_.push_back(what);
  return ok;
}

int Checks::finish() const {
  if (missed_.empty()) {
    std::printf("%s: all %d checks held\n", program_.c_str(), held_);
    return 0;
  }
  std::printf("%s: %zu missed:\n", program_.c_str(), missed_.size());
  for (const std::string& m : missed_) std::printf("  %s\n", m.c_str());
  return 1;
}

}  // namespace inv::bench

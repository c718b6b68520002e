#pragma once
// What every benchmark shares: the size of its large files, a working folder
// of its own, two pieces of work timed alternately with the median of each
// kept, and the checks of a ratio against its bound, whose misses make the
// program exit non-zero.
#include <functional>
#include <string>
#include <vector>

namespace inv::bench {

// The size of the small files a large one is compared with.
constexpr int SMALL = 1000;
// INV_BENCH_ITEMS (default 1,000,000), at least ten times SMALL.
int large_size();

// A folder of its own under the system's temporary folder, the working
// directory while it lives; removed with everything in it when it goes.
class Folder {
 public:
  explicit Folder(const std::string& program);
  ~Folder();
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;

 private:
  std::string path_;
};

double seconds(const std::function<void()>& work);

// One side of a comparison: a piece of work that gives the seconds it took
// (timing only its own part when it has steps to set up or undo).
using Timed = std::function<double()>;
Timed timed(std::function<void()> work);

struct Medians {
  double first = 0, second = 0;
};
// Runs first and second `runs` times each, alternately and with the order
// swapped every run, so that neither always finds the caches the other left;
// gives each side's median.
Medians alternate(const Timed& first, const Timed& second, int runs = 7);
// The same after one untimed round of each, so that the first timed run of
// neither side pays for the caches filling.
Medians warmed(const Timed& first, const Timed& second, int runs);

// What the two sides of a ratio are called ("10^6", "10^3"; "ours", "raw").
struct Sides {
  std::string first, second;
};
Sides sizes(int large);  // the large file against the small one
Sides ours_raw();

class Checks {
 public:
  explicit Checks(std::string program);
  // Prints both medians and first / second against the bound; a ratio above
  // the bound is a miss. Returns whether it held.
  bool ratio(const std::string& what, const Sides& sides, Medians m, double bound);
  // A figure that is not a ratio of times (peak memory), printed with its unit.
  bool ratio(const std::string& what, const Sides& sides, double first, double second, const std::string& unit,
             double bound);
  // A condition the figures depend on (every record read, the page full).
  bool require(const std::string& what, bool held);
  // Prints which bounds were missed; 0 when every one held, else 1.
  int finish() const;

 private:
  bool tally(const std::string& what, bool ok);

  std::string program_;
  std::vector<std::string> missed_;
  int held_ = 0;
};

}  // namespace inv::bench

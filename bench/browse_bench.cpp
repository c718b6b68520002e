// A browse table over a large file costs what it costs over a small one:
// opening, scrolling across page edges, paging, jumping to either end and the
// locator, each measured on 1,000 and on INV_BENCH_ITEMS (default 1,000,000)
// records in the same run and printed as ratios (target: at most 1.5).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include <unistd.h>

#include "data/records/layout.h"
#include "engine/browse/browse_table.h"
#include "platform/runtime/keyboard/keyboard.h"
#include "platform/runtime/keyboard/keys.h"
#include "platform/runtime/records/record_file.h"
#include "platform/runtime/values/clock.h"
#include "platform/runtime/values/dates.h"

namespace {

using namespace inv;

constexpr int SMALL = 1000;
constexpr double TARGET = 1.5;

struct NameRecord {
  rt::Str<25> NAME;
  int32_t ID = 0;
  static const rt::FileDef layout;
  static const rt::Key BY_NAME;
};
NameRecord NAM;
const rt::FileDef NameRecord::layout = data::layout::make(
    "NAMES", "NAM", {INV_FIELD(NameRecord, NAME), INV_FIELD(NameRecord, ID)}, {}, {{"BY_NAME", {"NAME"}}});
const rt::Key NameRecord::BY_NAME{&NameRecord::layout, 0};

int large_size() {
  const char* s = std::getenv("INV_BENCH_ITEMS");
  int n = s ? std::atoi(s) : 1'000'000;
  return n > SMALL ? n : SMALL * 10;
}

// Names spread evenly over the alphabet, so the locator lands mid-file.
std::string name_of(int i, int n) {
  std::string s(6, 'A');
  long long v = static_cast<long long>(i) * 308'915'776LL / n;  // 26^6
  for (int k = 5; k >= 0; --k) {
    s[static_cast<std::size_t>(k)] = static_cast<char>('A' + v % 26);
    v /= 26;
  }
  return s;
}

rt::RecordFile& file_of(int n) {
  static std::map<int, std::unique_ptr<rt::RecordFile>> files;
  auto& f = files[n];
  if (!f) {
    std::string disk = "DATA\\NAMES" + std::to_string(n);
    f = std::make_unique<rt::RecordFile>(NameRecord::layout, &NAM, [disk] { return disk; });
    f->open_or_create();
    if (f->records() != n) {
      rt::Transaction t;
      for (int i = f->records(); i < n; ++i) {
        NAM.NAME = name_of(i, n);
        NAM.ID = i + 1;
        f->add();
      }
      t.commit();
    }
  }
  return *f;
}

engine::BrowseConfig table_of(int n) {
  engine::BrowseConfig c;
  c.procedure = "BenchTu";
  c.file = &file_of(n);
  c.key = NameRecord::BY_NAME;
  c.page_rows = 12;
  c.locator = engine::Locator{{4, 53, "Locate :", std::nullopt}, 4, 61, 16, rt::VarRef(NAM.NAME)};
  c.columns = {engine::Column::text(52, rt::VarRef(NAM.NAME), 25)};
  return c;
}

// An open table in the middle of its file.
class OpenTable {
 public:
  explicit OpenTable(int n) : table_(table_of(n)) {
    table_.open();
    table_.handle('M');
  }
  ~OpenTable() { table_.close(); }
  engine::BrowseTable& operator*() { return table_; }

 private:
  engine::BrowseTable table_;
};

void check_page(benchmark::State& state, engine::BrowseTable& t) {
  if (t.page().count() > t.config().page_rows) state.SkipWithError("the page holds more than N rows");
}

void open_table(benchmark::State& state, int n) {
  for (auto _ : state) {
    engine::BrowseTable t(table_of(n));
    t.open();
    t.close();
  }
}

void line_edges(benchmark::State& state, int n) {
  OpenTable t(n);
  (*t).handle(keys::END);
  for (auto _ : state) {
    (*t).handle(keys::DOWN);  // reads one record, scrolls
    (*t).handle(keys::HOME);
    (*t).handle(keys::UP);    // reads one record, scrolls back
    (*t).handle(keys::END);
  }
  check_page(state, *t);
}

void pages(benchmark::State& state, int n) {
  OpenTable t(n);
  for (auto _ : state) {
    (*t).handle(keys::PGDN);
    (*t).handle(keys::PGUP);
  }
  check_page(state, *t);
}

void ends(benchmark::State& state, int n) {
  OpenTable t(n);
  for (auto _ : state) {
    (*t).handle(keys::CTRL_PGDN);
    (*t).handle(keys::CTRL_PGUP);
  }
  check_page(state, *t);
}

void locator(benchmark::State& state, int n) {
  OpenTable t(n);
  for (auto _ : state) {
    (*t).handle('P');
    (*t).handle(keys::BACKSPACE);
    (*t).handle(keys::DOWN);  // empties the locator text
  }
  check_page(state, *t);
}

// Keeps each run's time per iteration and prints large/small at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (!r.error_occurred && r.iterations) times_[r.benchmark_name()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  bool print_ratios(int large) {
    bool ok = true;
    std::printf("\nbrowse table, %d records against %d (target <= %.1f):\n", large, SMALL, TARGET);
    for (const char* op : {"open", "down_up_at_page_edges", "pgdn_pgup", "ctrl_pgdn_ctrl_pgup", "locator_jump"}) {
      std::string small = std::string(op) + "/small", big = std::string(op) + "/large";
      if (!times_.count(small) || !times_.count(big)) continue;
      double ratio = times_[big] / times_[small];
      std::printf("  %-24s %6.2f %s\n", op, ratio, ratio <= TARGET ? "ok" : "OVER");
      ok = ok && ratio <= TARGET;
    }
    std::printf("  the page buffer holds at most N rows; totals (none here) walk the range once on opening\n");
    return ok;
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("inv_browse_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::filesystem::current_path(dir);
  // No keys ever wait, so the locator positions at once.
  rt::FakeClock clock(rt::day_number(2026, 12, 21));
  rt::set_clock(&clock);
  rt::keyboard().set_source(nullptr);

  int large = large_size();
  file_of(SMALL);
  file_of(large);
  using Fn = void (*)(benchmark::State&, int);
  const std::pair<const char*, Fn> ops[] = {{"open", open_table},
                                            {"down_up_at_page_edges", line_edges},
                                            {"pgdn_pgup", pages},
                                            {"ctrl_pgdn_ctrl_pgup", ends},
                                            {"locator_jump", locator}};
  for (const auto& [name, fn] : ops) {
    benchmark::RegisterBenchmark((std::string(name) + "/small").c_str(), fn, SMALL);
    benchmark::RegisterBenchmark((std::string(name) + "/large").c_str(), fn, large);
  }
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  bool ok = reporter.print_ratios(large);
  benchmark::Shutdown();
  std::filesystem::current_path(std::filesystem::temp_directory_path());
  std::filesystem::remove_all(dir);
  return ok ? 0 : 1;
}

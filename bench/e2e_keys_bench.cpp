// The keys of the items table by location end to end, as a user meets
// them: the program run in a terminal of tmux on an inventory of
// INV_BENCH_ITEMS items (default 1,000,000) and on one of 1,000, each key
// timed from the moment it is sent to the moment the screen it leads to is
// on the terminal. The two sizes take turns, key by key; each key's median
// at the large size against its median at the small one is checked against
// its bound (1.2: what a user sees does not grow with the file).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "data/fil_stp.h"
#include "data/records/inven.h"
#include "support/items.h"
#include "support/measure.h"
#include "support/raw_database.h"
#include "support/set_files.h"
#include "support/tmux_pane.h"

namespace {

using namespace inv;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr double BOUND = 1.2;
constexpr int ROUNDS = 15;

std::vector<std::string> program_in(const fs::path& folder) { return bench::program_in(INV_BINARY, folder.string()); }

// An inventory as a first start leaves it, its item file then holding the
// items of `items` (made as the other benchmarks make them).
void make_inventory(const fs::path& folder, rt::RecordFile& items) {
  fs::create_directories(folder);
  bench::first_start(folder.string(), program_in(folder));
  // The item table made as the program makes it, in the set the first start made.
  const fs::path was = fs::current_path();
  fs::current_path(folder);
  data::form_set_names(1);
  data::file::INVEN.open_or_create();
  data::file::INVEN.close();
  fs::current_path(was);
  const fs::path db = folder / "DATA" / "SET00001.db";
  bench::RawDatabase set(db.string());
  sqlite3_stmt* attach = set.prepare("ATTACH DATABASE ?1 AS made");
  set.run(attach, {items.path()}, {}, {});
  sqlite3_finalize(attach);
  set.exec("BEGIN IMMEDIATE; DELETE FROM INVEN; INSERT INTO INVEN SELECT * FROM made.INVEN; "
           "DELETE FROM sqlite_sequence WHERE name = 'INVEN'; "
           "INSERT INTO sqlite_sequence (name, seq) SELECT 'INVEN', max(RECNO) FROM INVEN; COMMIT; DETACH DATABASE made");
}

// The program on the inventory, its items table by location open in the middle.
std::unique_ptr<bench::TmuxPane> table_in(const fs::path& folder, const std::string& name) {
  auto pane = std::make_unique<bench::TmuxPane>(name, folder.string(), program_in(folder));
  bench::expect_screen(*pane, "File: Sample");
  pane->keys({"f"});
  std::this_thread::sleep_for(300ms);
  pane->keys({"i"});
  std::this_thread::sleep_for(300ms);
  pane->keys({"l"});
  bench::expect_screen(*pane, "Locate");
  pane->keys({"M"});
  std::this_thread::sleep_for(1500ms);
  pane->keys({"Down"});
  std::this_thread::sleep_for(500ms);
  return pane;
}

struct Key {
  std::string name;
  std::string before;  // sent first, untimed ("" none): the key then changes the screen
  std::string key;
};

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main() {
  const int n = bench::large_size();
  bench::Folder folder("inv-e2e-keys-bench");
  bench::Checks checks("e2e_keys_bench");
  std::printf("e2e_keys_bench: the items table by location in tmux on %d items against %d\n", n, bench::SMALL);
  if (!bench::have_tmux()) {
    checks.require("tmux is installed (scripts/deps.sh bench)", false);
    return checks.finish();
  }
  const fs::path here = fs::current_path();
  auto large_items = bench::set_file(data::file::INVEN, 8), small_items = bench::set_file(data::file::INVEN, 9);
  bench::fill_out_of_key_order(*large_items, n, [n](int i) { bench::make_item(i, n); });
  bench::fill_out_of_key_order(*small_items, bench::SMALL, [](int i) { bench::make_item(i, bench::SMALL); });
  make_inventory(here / "large", *large_items);
  make_inventory(here / "small", *small_items);

  auto large = table_in(here / "large", "inv-keys-large");
  auto small = table_in(here / "small", "inv-keys-small");
  const std::vector<Key> keys{
      {"PgDn", "", "NPage"},
      {"PgUp", "", "PPage"},
      {"Down at the page's last row", "End", "Down"},
      {"Up at the page's first row", "Home", "Up"},
      {"Ctrl+PgDn", "C-PPage", "C-NPage"},
      {"Ctrl+PgUp", "C-NPage", "C-PPage"},
  };
  for (const Key& k : keys) {
    std::vector<double> on_large, on_small;
    bool every = true;
    for (int round = 0; round < ROUNDS; ++round) {
      // Turns swapped every round, as the other benchmarks alternate.
      for (int turn = 0; turn < 2; ++turn) {
        const bool big = (round + turn) % 2 == 0;
        bench::TmuxPane& p = big ? *large : *small;
        if (!k.before.empty()) {
          p.keys({k.before});
          std::this_thread::sleep_for(100ms);
        }
        const double s = p.key_to_screen(k.key);
        every = every && s >= 0;
        (big ? on_large : on_small).push_back(s);
        std::this_thread::sleep_for(50ms);
      }
    }
    checks.require("  " + k.name + " changed the screen every time", every);
    checks.ratio(k.name + " to the screen", bench::sizes(n), bench::Medians{median(on_large), median(on_small)}, BOUND);
  }
  return checks.finish();
}

// The inventory at full size: the item tables' keys on INV_BENCH_ITEMS
// (default 1,000,000) items against the same keys on 1,000; opening "Value
// by Type" on a type of a tenth of them (at most 100,000), with its totals,
// against raw SQLite summing the same rows by its own index; and renaming a
// location, renaming a business and changing a policy type against the raw
// UPDATE of the same rows, the raw side in a plain program's own tables with
// narrow indexes (own_items.h). Both sides of a ratio run alternately in the
// same process on the same data with the same connection settings; each
// ratio is of the medians and is printed against its bound. The files are
// filled out of key order and opened through the kit's file manager. Exits 1
// when a bound is missed.
#include <sqlite3.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "data/fil_stp.h"
#include "data/records/company.h"
#include "data/records/ins.h"
#include "data/records/inven.h"
#include "data/records/room.h"
#include "data/records/types.h"
#include "data/working_storage.h"
#include "engine/browse/browse_table.h"
#include "engine/procedure_scope.h"
#include "insurance/businesses.h"
#include "insurance/policies.h"
#include "inventory/item_tables.h"
#include "inventory/name_list.h"
#include "platform/runtime/keyboard/keys.h"
#include "platform/runtime/records/record_file.h"
#include "support/measure.h"
#include "support/own_items.h"
#include "support/set_files.h"
#include "support/tables.h"

namespace {

using namespace inv;

using bench::SMALL;
constexpr int GROUPS = 10;       // locations, types and policies share the items evenly
constexpr int BUSINESSES = 500;  // each the maker and the source of about one item in 250
constexpr int READ_ROUNDS = 7, WRITE_ROUNDS = 5;

std::string group_name(const char* kind, int g) { return std::string(kind) + " " + std::to_string(g); }

// ---------------------------------------------------------------- measuring

long rss_kb() {
  std::ifstream in("/proc/self/statm");
  long size = 0, resident = 0;
  in >> size >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

bench::Checks checks("inventory_bench");

// The two sides alternately (bench/support), after a round that warms the
// caches for both; the ratio of the medians against its bound.
void compare(const std::string& what, double bound, int rounds, const std::function<void()>& ours,
             const std::function<void()>& base, const char* base_name) {
  checks.ratio(what, {"ours", base_name}, bench::warmed(bench::timed(ours), bench::timed(base), rounds), bound);
}

// ---------------------------------------------------------------- the data

// An item file of n items of set `set`, added in an order unrelated to any key.
void fill_items(rt::RecordFile& items, int n, std::mt19937& rng) {
  rt::Transaction t;
  for (int i = 1; i <= n; ++i) {
    items.clear();
    data::INV.INVID = i;
    char d[9];
    for (int k = 0; k < 8; ++k) d[k] = static_cast<char>('A' + rng() % 26);
    d[8] = 0;
    data::INV.set_DESCRIP(std::string(d) + " item of the inventory");
    int g = static_cast<int>(rng() % GROUPS);
    data::INV.ROOM = group_name("Room", g);
    data::INV.TYPE = group_name("Type", static_cast<int>(rng() % GROUPS));
    data::INV.INS_SYSID = 1 + static_cast<int>(rng() % GROUPS);
    data::INV.INSUR = group_name("Policy", data::INV.INS_SYSID);
    data::INV.MAKID = 1 + static_cast<int>(rng() % BUSINESSES);
    data::INV.MAKER = group_name("Business", data::INV.MAKID);
    data::INV.SOUID = 1 + static_cast<int>(rng() % BUSINESSES);
    data::INV.SELLOR = group_name("Business", data::INV.SOUID);
    data::INV.QTY = 1 + static_cast<int>(rng() % 4);
    data::INV.VALUE = static_cast<double>(rng() % 100000) / 100;
    data::INV.COST = data::INV.VALUE;
    data::INV.DATEDESC = "Purchase";
    data::INV.DATE = 80000 + static_cast<int32_t>(rng() % 5000);
    items.add();
  }
  t.commit();
}

void fill_set_files() {
  rt::Transaction t;
  for (int g = 0; g < GROUPS; ++g) {
    data::file::ROOM.clear();
    data::ROO.ROOM = group_name("Room", g);
    data::file::ROOM.add();
    data::file::INS.clear();
    data::INS.SYSID = g + 1;
    data::INS.TYPE = group_name("Policy", g + 1);
    data::INS.COMID = 1 + g;
    data::INS.COMPANY = group_name("Business", 1 + g);
    data::file::INS.add();
  }
  for (int b = 1; b <= BUSINESSES; ++b) {
    data::file::COMPANY.clear();
    data::COM.COMID = b;
    data::COM.COMPANY = group_name("Business", b);
    data::file::COMPANY.add();
  }
  t.commit();
}

// ---------------------------------------------------------------- the tables' keys

bool pages_held = true;
void check_page(engine::BrowseTable& t) {
  pages_held = pages_held && t.page().count() <= t.config().page_rows;
}

// Both tables start in the middle of their file, where the locator puts them.
void table_keys(const char* procedure, const std::function<engine::BrowseConfig()>& make, rt::RecordFile& small,
                rt::RecordFile& large, char locate) {
  std::printf("%s: every key on %d items against %d\n", procedure, bench::large_size(), SMALL);
  std::vector<bench::KeyRun> runs = bench::every_table_key();
  runs.push_back({"locator", 20, {locate, 'o', keys::BACKSPACE, keys::DOWN}});  // Down empties the locator text
  bench::key_ratios(checks,
                    {procedure, make, large, small, {locate, keys::DOWN}, bench::sizes(bench::large_size())},
                    runs, 1.5, READ_ROUNDS);
}

}  // namespace

int main() {
  bench::Folder folder("inventory_bench");
  // No key ever waits, so the locator positions at once.
  bench::headless();
  const int n = bench::large_size();
  const int group = n / GROUPS;
  std::printf("inventory_bench: %d items (groups of %d) against %d\n", n, group, SMALL);

  // The large inventory is set 2, the program's current set; the small one,
  // set 1, is an item file of its own beside it.
  data::form_set_names(2);
  const auto small = bench::set_file(data::file::INVEN, 1);
  std::vector<rt::RecordFile*> files{&data::file::INVEN,   &data::file::ROOM,  &data::file::INS,
                                     &data::file::COMPANY, &data::file::TYPES, small.get()};
  engine::ProcedureScope scope("InvBench", "", files);
  std::mt19937 rng(12);
  double fill = bench::seconds([&] {
    fill_items(data::file::INVEN, n, rng);
    fill_items(*small, SMALL, rng);
    fill_set_files();
  });
  std::printf("  filled in %.1f s\n", fill);

  long rss_before = rss_kb();
  table_keys("INRMTU", inventory::by_location_table, *small, data::file::INVEN, 'R');
  table_keys("INTYTU", inventory::by_type_table, *small, data::file::INVEN, 'T');
  long rss_after = rss_kb();

  // The raw side: the same items (and the policies' carriers) in a plain
  // program's own tables with narrow indexes (own_items.h).
  bench::OwnItems raw("raw-items.db", bench::IndexShape::Narrow);
  raw.copy_from(data::file::INVEN.path());
  raw.exec("CREATE TABLE policies (id INTEGER PRIMARY KEY, comid INTEGER, company TEXT);"
           "CREATE INDEX policies_by_comid ON policies (comid)");
  sqlite3_stmt* attach = raw.prepare("ATTACH DATABASE ?1 AS program");
  raw.run(attach, {data::file::INS.path()}, {}, {});
  sqlite3_finalize(attach);
  raw.exec("INSERT INTO policies SELECT RECNO, COMID, COMPANY FROM program.INS; DETACH DATABASE program");
  const std::string type = group_name("Type", 3);
  std::printf("Value by Type: opening on %s (%d items), its totals against raw SQLite\n", type.c_str(), group);
  int64_t ours_cents = 0, raw_cents = 0;
  sqlite3_stmt* sum = raw.prepare("SELECT value, qty FROM items WHERE k_type = ?1");
  const std::string type_key = bench::collation_key(type);
  compare("INVALTU opening with its totals", 2.0, READ_ROUNDS,
          [&] {
            engine::BrowseTable t(inventory::value_by_type_table());
            t.open();
            data::INV.TYPE = type;
            t.establish_range();
            ours_cents = std::llround(t.total_sum() * 100);
            check_page(t);
            t.close();
          },
          [&] {
            raw_cents = 0;
            sqlite3_bind_blob(sum, 1, type_key.data(), static_cast<int>(type_key.size()), SQLITE_TRANSIENT);
            while (sqlite3_step(sum) == SQLITE_ROW)
              raw_cents += std::llround(sqlite3_column_double(sum, 0) * sqlite3_column_int(sum, 1) * 100);
            sqlite3_reset(sum);
          },
          "raw");
  sqlite3_finalize(sum);
  checks.require("INVALTU's totals equal the raw sum (" + std::to_string(ours_cents) + " and " +
                     std::to_string(raw_cents) + " cents)",
                 ours_cents == raw_cents);

  std::printf("Write rules over %d items (and the business's %d of %d): against the raw UPDATE\n", group,
              2 * n / BUSINESSES, n);
  // Each run turns the name the other way, whichever side runs it, so both
  // sides always do the same work in either order.
  struct Toggle {
    std::string a, b;
    bool at_b = false;
    std::pair<std::string, std::string> next() {  // from, to
      auto turn = at_b ? std::pair{b, a} : std::pair{a, b};
      at_b = !at_b;
      return turn;
    }
  };
  const inventory::NameList locations{"RmTu", "RmF", "Locations:", 60, "", nullptr, &data::file::ROOM,
                                      data::RoomRecord::BY_ROOM, &data::ROO.ROOM, &data::XME.LASTROOM,
                                      data::InvenRecord::BY_LOCATION, &data::INV.ROOM, nullptr};
  const std::string room = group_name("Room", 4), renamed_room = room + "b";
  sqlite3_stmt* rename_room = raw.prepare("UPDATE items SET room = ?1, k_room = ?2 WHERE k_room = ?3");
  auto ours_in_transaction = [](const std::function<int()>& rule) {
    rt::Transaction t;
    if (rule() == 0) t.commit();
    checks.require("the write rule was committed", t.committed());
  };
  auto raw_in_transaction = [&raw](const std::function<void()>& update) {
    raw.exec("BEGIN IMMEDIATE");
    update();
    raw.exec("COMMIT");
  };
  Toggle room_name{room, renamed_room};
  compare("renaming a location", 1.5, WRITE_ROUNDS,
          [&] {
            auto [from, to] = room_name.next();
            ours_in_transaction([&] { return inventory::rename_items(locations, from, to); });
          },
          [&] {
            auto [from, to] = room_name.next();
            raw_in_transaction([&] { raw.run(rename_room, {to}, {bench::collation_key(to), bench::collation_key(from)}, {}); });
          },
          "raw");
  sqlite3_finalize(rename_room);

  const int32_t business = 7;
  const std::string business_name = group_name("Business", business), renamed_business = business_name + " Ltd";
  sqlite3_stmt* rename_makers = raw.prepare(
      "UPDATE items SET maker = CASE WHEN makid = ?2 THEN ?1 ELSE maker END, sellor = CASE WHEN souid = ?2 THEN ?1 "
      "ELSE sellor END WHERE makid = ?2 OR souid = ?2");
  sqlite3_stmt* rename_carrier = raw.prepare("UPDATE policies SET company = ?1 WHERE comid = ?2");
  Toggle firm_name{business_name, renamed_business};
  compare("renaming a business (a pass over all items)", 2.0, WRITE_ROUNDS,
          [&] {
            const std::string to = firm_name.next().second;
            ours_in_transaction([&] { return insurance::rename_business_copies(business, to); });
          },
          [&] {
            const std::string to = firm_name.next().second;
            raw_in_transaction([&] {
              raw.run(rename_makers, {to}, {}, {business});
              raw.run(rename_carrier, {to}, {}, {business});
            });
          },
          "raw");
  sqlite3_finalize(rename_makers);
  sqlite3_finalize(rename_carrier);

  const int32_t policy = 5;
  const std::string policy_type = group_name("Policy", policy), retyped = policy_type + " plus";
  sqlite3_stmt* retype = raw.prepare("UPDATE items SET insur = ?1, k_insur = ?2 WHERE ins_sysid = ?3");
  Toggle policy_name{policy_type, retyped};
  compare("changing a policy type", 1.5, WRITE_ROUNDS,
          [&] {
            const std::string to = policy_name.next().second;
            ours_in_transaction([&] { return insurance::retype_policy_items(policy, to); });
          },
          [&] {
            const std::string to = policy_name.next().second;
            raw_in_transaction([&] { raw.run(retype, {to}, {bench::collation_key(to)}, {policy}); });
          },
          "raw");
  sqlite3_finalize(retype);

  checks.require("the page buffer holds at most N rows", pages_held);
  checks.require("memory over the table keys on " + std::to_string(n) + " items: " +
                     std::to_string(rss_after - rss_before) + " kB (under 4 MB)",
                 rss_after - rss_before < 4096);

  for (rt::RecordFile* f : files) f->close();
  return checks.finish();
}

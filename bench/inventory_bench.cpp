// The inventory at full size: the item tables' keys on INV_BENCH_ITEMS
// (default 1,000,000) items against the same keys on 1,000; opening "Value
// by Type" on a type of a tenth of them (at most 100,000), with its totals,
// against raw SQLite summing the same rows by its own index; and renaming a
// location, renaming a business and changing a policy type against the raw
// UPDATE of the same rows, the raw side in a plain program's own tables with
// narrow indexes (own_items.h) and a find index of its own kept beside them,
// as the program keeps one. Both sides of a ratio run alternately in the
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
#include "data/find_index.h"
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
#include "platform/runtime/records/find_text.h"
#include "support/own_items.h"
#include "support/raw_find.h"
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
  raw.exec("CREATE TABLE policies (id INTEGER PRIMARY KEY, comid INTEGER, type TEXT, policy TEXT, company TEXT);"
           "CREATE INDEX policies_by_comid ON policies (comid)");
  sqlite3_stmt* attach = raw.prepare("ATTACH DATABASE ?1 AS program");
  raw.run(attach, {data::file::INS.path()}, {}, {});
  sqlite3_finalize(attach);
  raw.exec("INSERT INTO policies SELECT RECNO, COMID, TYPE, POLICY, COMPANY FROM program.INS; DETACH DATABASE program");
  // The raw side's find index holds its items' and policies' text as the
  // program's holds theirs.
  bench::RawFindIndex found(raw, bench::RawFindIndex::Made::Here);
  found.fill("SELECT id, substr(descrip_a || '        ', 1, 8) || descrip_b, maker, serial, model, sellor, bank, "
             "invoice, room, type, insur FROM items",
             data::InvenRecord::layout.find.number);
  found.fill("SELECT id, type, policy, company FROM policies", data::InsRecord::layout.find.number);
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
  // Each run turns the name the other way; each side keeps its own data, so
  // each keeps its own turn and every run renames the same rows.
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
  // The find index holds the items' text, the copies of names among it: the
  // raw side keeps its own as the write rules keep the program's, so that both
  // sides do the same work. Each item's text before and after a change.
  sqlite3_stmt* texts_of = raw.prepare(
      "SELECT id, substr(descrip_a || '        ', 1, 8) || descrip_b, maker, serial, model, sellor, bank, invoice, "
      "room, type, insur, makid, souid FROM items WHERE id = ?1");
  enum Part { MAKER = 1, SELLOR = 4, ROOM = 7, INSUR = 9 };
  auto keep_found = [&](const std::string& rows_sql, const std::string& key,
                        const std::function<void(std::vector<std::string>&, sqlite3_stmt*)>& change,
                        const std::function<void()>& update) {
    std::vector<int64_t> ids;
    sqlite3_stmt* which = raw.prepare(rows_sql);
    if (!key.empty()) sqlite3_bind_blob(which, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    while (sqlite3_step(which) == SQLITE_ROW) ids.push_back(sqlite3_column_int64(which, 0));
    sqlite3_finalize(which);
    std::vector<std::pair<std::string, std::string>> texts;
    for (int64_t id : ids) {
      sqlite3_bind_int64(texts_of, 1, id);
      sqlite3_step(texts_of);
      std::vector<std::string> parts;
      for (int c = 1; c <= 10; ++c) parts.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(texts_of, c)));
      const std::string before = bench::RawFindIndex::text(parts);
      change(parts, texts_of);
      texts.emplace_back(before, bench::RawFindIndex::text(parts));
      sqlite3_reset(texts_of);
    }
    update();
    for (std::size_t i = 0; i < ids.size(); ++i)
      found.replace(rt::find_order(data::InvenRecord::layout.find.number, ids[i]), texts[i].first, texts[i].second);
  };
  Toggle ours_room_name{room, renamed_room};
  Toggle raw_room_name{room, renamed_room};
  compare("renaming a location", 1.5, WRITE_ROUNDS,
          [&] {
            auto [from, to] = ours_room_name.next();
            ours_in_transaction([&] { return inventory::rename_items(locations, from, to); });
          },
          [&] {
            auto [from, to] = raw_room_name.next();
            raw_in_transaction([&] {
              keep_found(
                  "SELECT id FROM items WHERE k_room = ?1", bench::collation_key(from),
                  [&](std::vector<std::string>& parts, sqlite3_stmt*) { parts[ROOM] = to; },
                  [&] { raw.run(rename_room, {to}, {bench::collation_key(to), bench::collation_key(from)}, {}); });
            });
          },
          "raw");
  sqlite3_finalize(rename_room);

  const int32_t business = 7;
  const std::string business_name = group_name("Business", business), renamed_business = business_name + " Ltd";
  sqlite3_stmt* rename_makers = raw.prepare(
      "UPDATE items SET maker = CASE WHEN makid = ?2 THEN ?1 ELSE maker END, sellor = CASE WHEN souid = ?2 THEN ?1 "
      "ELSE sellor END WHERE makid = ?2 OR souid = ?2");
  sqlite3_stmt* rename_carrier = raw.prepare("UPDATE policies SET company = ?1 WHERE comid = ?2");
  Toggle ours_firm_name{business_name, renamed_business};
  Toggle raw_firm_name{business_name, renamed_business};
  compare("renaming a business (a pass over all items)", 2.0, WRITE_ROUNDS,
          [&] {
            const std::string to = ours_firm_name.next().second;
            ours_in_transaction([&] { return insurance::rename_business_copies(business, to); });
          },
          [&] {
            const std::string to = raw_firm_name.next().second;
            raw_in_transaction([&] {
              keep_found(
                  "SELECT id FROM items WHERE makid = " + std::to_string(business) + " OR souid = " +
                      std::to_string(business),
                  {}, [&](std::vector<std::string>& parts, sqlite3_stmt* row) {
                    if (sqlite3_column_int(row, 11) == business) parts[MAKER] = to;
                    if (sqlite3_column_int(row, 12) == business) parts[SELLOR] = to;
                  },
                  [&] { raw.run(rename_makers, {to}, {}, {business}); });
              // The carrier's name in its policies' text.
              std::vector<std::pair<int64_t, std::vector<std::string>>> carried;
              sqlite3_stmt* policies = raw.prepare("SELECT id, type, policy, company FROM policies WHERE comid = " +
                                                   std::to_string(business));
              while (sqlite3_step(policies) == SQLITE_ROW) {
                std::vector<std::string> parts;
                for (int c = 1; c <= 3; ++c) parts.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(policies, c)));
                carried.emplace_back(sqlite3_column_int64(policies, 0), parts);
              }
              sqlite3_finalize(policies);
              raw.run(rename_carrier, {to}, {}, {business});
              for (auto& [recno, parts] : carried) {
                const std::string before = bench::RawFindIndex::text(parts);
                parts[2] = to;
                found.replace(rt::find_order(data::InsRecord::layout.find.number, recno), before,
                              bench::RawFindIndex::text(parts));
              }
            });
          },
          "raw");
  sqlite3_finalize(rename_makers);
  sqlite3_finalize(rename_carrier);

  const int32_t policy = 5;
  const std::string policy_type = group_name("Policy", policy), retyped = policy_type + " plus";
  sqlite3_stmt* retype = raw.prepare("UPDATE items SET insur = ?1, k_insur = ?2 WHERE ins_sysid = ?3");
  Toggle ours_policy_name{policy_type, retyped};
  Toggle raw_policy_name{policy_type, retyped};
  compare("changing a policy type", 1.5, WRITE_ROUNDS,
          [&] {
            const std::string to = ours_policy_name.next().second;
            ours_in_transaction([&] { return insurance::retype_policy_items(policy, to); });
          },
          [&] {
            const std::string to = raw_policy_name.next().second;
            raw_in_transaction([&] {
              keep_found("SELECT id FROM items WHERE ins_sysid = " + std::to_string(policy), {},
                         [&](std::vector<std::string>& parts, sqlite3_stmt*) { parts[INSUR] = to; },
                         [&] { raw.run(retype, {to}, {bench::collation_key(to)}, {policy}); });
            });
          },
          "raw");
  sqlite3_finalize(retype);

  sqlite3_finalize(texts_of);
  std::vector<std::string> index_problems;
  data::find_index_problems(data::file::INVEN.path(), [&](const std::string& p) { index_problems.push_back(p); });
  checks.require("the program's find index holds every item as it stands after its changes" +
                     (index_problems.empty() ? std::string() : ": " + index_problems[0]),
                 index_problems.empty());
  checks.require("the page buffer holds at most N rows", pages_held);
  checks.require("memory over the table keys on " + std::to_string(n) + " items: " +
                     std::to_string(rss_after - rss_before) + " kB (under 4 MB)",
                 rss_after - rss_before < 4096);

  for (rt::RecordFile* f : files) f->close();
  return checks.finish();
}

// The inventory on a PostgreSQL server against the same in an SQLite file:
// the items table by location over INV_BENCH_ITEMS items (default
// 1,000,000) on a server of the benchmark's own, reached over its unix
// socket, against the same items in a folder, every key of the table and
// paging onward, each median's ratio checked against 2; renaming a location
// of 100,000 items on the server against the fastest plain SQL there doing
// the same (2); and the program's start-up to its main window in tmux with
// its inventory on the server against one in its folder (2).
#include <libpq-fe.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "data/fil_stp.h"
#include "data/databases.h"
#include "data/records/inven.h"
#include "data/records/room.h"
#include "data/working_storage.h"
#include "engine/procedure_scope.h"
#include "inventory/name_list.h"
#include "platform/runtime/records/find_text.h"
#include "platform/runtime/records/transaction_scope.h"
#include "support/raw_database.h"
#include "platform/runtime/keyboard/keys.h"
#include "platform/runtime/records/server_choice.h"
#include "support/item_table.h"
#include "support/items.h"
#include "support/measure.h"
#include "support/set_files.h"
#include "support/tables.h"
#include "support/throwaway_server.h"
#include "support/tmux_pane.h"

namespace {

using namespace inv;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr double BOUND = 2.0;
constexpr int ROUNDS = 7;

const bench::Sides SERVER_SQLITE{"server", "SQLite"};

// The item file of the first set, its database under `folder` (DATA\ of the
// working directory: on the chosen server).
std::unique_ptr<rt::RecordFile> items_in(const std::string& folder) {
  data::XmemRecord kept = data::XME;
  data::form_set_names(1);
  const std::string disk_name = folder + data::file::INVEN.disk_name();
  data::XME = kept;
  return std::make_unique<rt::RecordFile>(data::file::INVEN.def(), data::file::INVEN.buffer(),
                                          [disk_name] { return disk_name; }, data::set_database);
}

void table_keys(bench::Checks& checks, const bench::ThrowawayServer& server, int n) {
  auto on_server = items_in("");
  fs::create_directories("LOCAL/DATA");
  auto in_folder = items_in("LOCAL\\");
  std::printf("server_bench: the items table on %d items on the server against the same in SQLite\n", n);
  const auto make = [n](int i) { bench::make_item(i, n); };
  bench::fill_out_of_key_order(*in_folder, n, make);
  double added = bench::seconds([&] { bench::add_out_of_key_order(*on_server, n, make); });
  std::printf("  the items added on the server in %.1f s\n", added);
  // What the server's autovacuum does after such a fill.
  checks.require("the server's table analysed", server.run("ANALYZE"));

  std::vector<bench::KeyRun> runs = bench::every_table_key();
  runs.push_back({"held Down and Up (24 lines each way)", 5,
                  [] {
                    std::vector<int> ks(24, keys::DOWN);
                    ks.insert(ks.end(), 24, keys::UP);
                    return ks;
                  }()});
  // Each round goes on from where the last one stopped: pages not read before.
  runs.push_back({"50 x PgDn onward from the middle", 1, std::vector<int>(50, keys::PGDN)});
  runs.push_back({"locator jump", 20, {'M', keys::BACKSPACE, keys::DOWN}});
  rt::RecordFile& local = *in_folder;
  bench::key_ratios(checks,
                    {"items by location", [&local] { return bench::item_table(local); }, *on_server, local,
                     {'M', keys::DOWN}, SERVER_SQLITE},
                    runs, BOUND, ROUNDS);
}

// The raw side on the server: its own connection, statements by hand.
class RawServer {
 public:
  explicit RawServer(const std::string& conninfo) : c_(PQconnectdb(conninfo.c_str())) {}
  ~RawServer() { PQfinish(c_); }
  RawServer(const RawServer&) = delete;
  RawServer& operator=(const RawServer&) = delete;
  // The first value of the first row ("" for none); a failure ends the benchmark.
  std::string run(const std::string& sql, const std::vector<std::string>& texts = {}) {
    std::vector<const char*> values;
    for (const std::string& t : texts) values.push_back(t.c_str());
    PGresult* r = PQexecParams(c_, sql.c_str(), static_cast<int>(values.size()), nullptr, values.data(), nullptr,
                               nullptr, 0);
    if (PQresultStatus(r) != PGRES_COMMAND_OK && PQresultStatus(r) != PGRES_TUPLES_OK) {
      std::fprintf(stderr, "server_bench: %s: %s", sql.c_str(), PQerrorMessage(c_));
      std::exit(2);
    }
    std::string out = PQntuples(r) > 0 ? PQgetvalue(r, 0, 0) : "";
    PQclear(r);
    return out;
  }

 private:
  PGconn* c_;
};

// A key part as a bytea parameter in its text form.
std::string bytea(const std::string& bytes) {
  static const char* hex = "0123456789abcdef";
  std::string out = "\\x";
  for (unsigned char c : bytes) {
    out += hex[c >> 4];
    out += hex[c & 15];
  }
  return out;
}

// Renaming a location that 100,000 items of the second set hold (among as
// many of other locations), through the write rule, against the plain
// UPDATEs of the items and of their find index entries.
void rename(bench::Checks& checks, const bench::ThrowawayServer& server, int n) {
  const int count = std::min(100'000, n / 10), items = 2 * count;
  data::form_set_names(2);
  rt::RecordFile& file = data::file::INVEN;
  bench::add_out_of_key_order(file, items, [items](int i) {
    bench::make_item(i, items);
    if (i % 2 == 0) data::INV.ROOM = "Attic";
  });
  std::printf("server_bench: renaming a location of %d items among %d on the server\n", count, items);
  const inventory::NameList locations{"RmTu", "RmF", "Locations:", 60, "", nullptr, &data::file::ROOM,
                                      data::RoomRecord::BY_ROOM, &data::ROO.ROOM, &data::XME.LASTROOM,
                                      data::InvenRecord::BY_LOCATION, &data::INV.ROOM, nullptr};
  // Open as the location table's procedure opens it.
  engine::ProcedureScope scope("SrvBench", "", {&file, &data::file::ROOM});
  RawServer raw(server.conninfo());
  const bool indexed = raw.run("SELECT to_regclass('set00002.\"FIND\"') IS NOT NULL") == "t";
  const std::string lowest = std::to_string(rt::find_order(data::InvenRecord::layout.find.number, 0)),
                    highest = std::to_string(rt::find_order(data::InvenRecord::layout.find.number + 1, 0));
  // One name, then the other: both sides rename the same rows each run.
  bool at_loft = false;
  auto next = [&at_loft] {
    at_loft = !at_loft;
    return at_loft ? std::pair<std::string, std::string>{"Attic", "Loft"} : std::pair<std::string, std::string>{"Loft", "Attic"};
  };
  int committed = 0;
  auto ours = bench::timed([&] {
    auto [from, to] = next();
    rt::Transaction t;
    if (inventory::rename_items(locations, from, to) == 0) t.commit();
    committed += t.committed();
  });
  auto plain = bench::timed([&] {
    auto [from, to] = next();
    raw.run("BEGIN");
    raw.run("UPDATE set00002.\"INVEN\" SET \"ROOM\" = $1, \"K_ROOM\" = $2::bytea WHERE \"K_ROOM\" = $3::bytea",
            {to, bytea(bench::collation_key(to)), bytea(bench::collation_key(from))});
    if (indexed)
      raw.run("UPDATE set00002.\"FIND\" f SET \"TEXT\" = replace(f.\"TEXT\", $1, $2) FROM set00002.\"INVEN\" i "
              "WHERE i.\"K_ROOM\" = $3::bytea AND f.\"ID\" = i.\"RECNO\" + " + lowest + " AND f.\"ID\" < " + highest,
              {rt::find_folded(from), rt::find_folded(to), bytea(bench::collation_key(to))});
    raw.run("COMMIT");
  });
  checks.ratio("renaming a location of " + std::to_string(count) + " items", bench::ours_raw(),
               bench::warmed(ours, plain, 5), BOUND);
  checks.require("  every rename of ours committed", committed == 6);
}

std::vector<std::string> program_in(const fs::path& folder, const std::string& server) {
  return bench::program_in(INV_BINARY, folder.string(), {"INV_SERVER=" + server});
}

// From the start of the program to its main window; it is left after.
double start_to_main_window(const fs::path& folder, const std::string& server) {
  const auto started = std::chrono::steady_clock::now();
  bench::TmuxPane pane("inv-server-start", folder.string(), program_in(folder, server));
  bench::expect_screen(pane, "File: Sample");
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  pane.keys({"Escape"});
  bench::expect_screen(pane, "Press Any Key to Exit");
  pane.keys({"Enter"});
  std::this_thread::sleep_for(300ms);
  return s;
}

void start_up(bench::Checks& checks, const bench::ThrowawayServer& server) {
  if (!bench::have_tmux()) {
    checks.require("tmux is there to run the program", false);
    return;
  }
  // An inventory of its own on the server, and one in a folder, as a first start leaves them.
  checks.require("the start-up's database made", server.run("CREATE DATABASE startup"));
  const std::string on_server = server.conninfo() + " dbname=startup";
  const fs::path remote = fs::current_path() / "start-server", local = fs::current_path() / "start-folder";
  for (const auto& [folder, conninfo] : {std::pair{remote, on_server}, std::pair{local, std::string()}}) {
    fs::create_directories(folder);
    bench::first_start(folder.string(), program_in(folder, conninfo));
  }
  checks.ratio("start-up to the main window", SERVER_SQLITE,
               bench::warmed([&] { return start_to_main_window(remote, on_server); },
                             [&] { return start_to_main_window(local, ""); }, 5),
               BOUND);
}

}  // namespace

int main() {
  const int n = bench::large_size();
  bench::Folder folder("inv-server-bench");
  bench::headless();
  bench::Checks checks("server_bench");
  bench::ThrowawayServer server((fs::current_path() / "server").string());
  if (!checks.require("the benchmark's server started", server.ok())) return checks.finish();
  rt::choose_server(server.conninfo());
  table_keys(checks, server, n);
  rename(checks, server, n);
  start_up(checks, server);
  return checks.finish();
}

// The data subcommands on an inventory of INV_BENCH_ITEMS items (default
// 1,000,000) against one of 1,000, each in a working directory of its own:
// - backup: `inv backup` against the fastest sensible raw program for the
//   same result, SQLite's online backup of every database of the folder into
//   a file of its own (one step, no journal, no waiting for the disk) and the
//   SHA-256 of each copy (libcrypto's, as fast as this machine hashes);
// - export and check: peak resident memory at the large size against the
//   small one, each measured in a fresh process.
#include <openssl/evp.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "data/records/inven.h"
#include "data/records/room.h"
#include "data/records/types.h"
#include "shell/data_tools/kept_files.h"
#include "shell/subcommands.h"
#include "support/items.h"
#include "support/measure.h"
#include "support/peak_memory.h"
#include "support/set_files.h"
#include "support/tables.h"

namespace {

namespace fs = std::filesystem;
using namespace inv;

constexpr double BACKUP_BOUND = 2.0;
constexpr double MEMORY_BOUND = 2.0;

fs::path& base() {
  static fs::path b = fs::current_path();
  return b;
}

// The working directory of an inventory of `size` items.
fs::path folder_of(int size) { return base() / ("work-" + std::to_string(size)); }

// Item i of n that names no policy or business: with its locations and
// types, the inventory passes the check (a problem a line would weigh on
// the check's figures).
void make_sound_item(int i, int n) {
  bench::make_item(i, n);
  data::INV.SOUID = data::INV.MAKID = data::INV.INS_SYSID = 0;
  data::INV.INSUR = "";
}

// The items of an inventory of `size`, with every location and type they name.
void make_inventory(int size) {
  fs::create_directories(folder_of(size));
  fs::current_path(folder_of(size));
  std::set<std::string> rooms, types;
  for (int i = 0; i < size; ++i) {
    make_sound_item(i, size);
    rooms.insert(data::INV.ROOM.clip());
    types.insert(data::INV.TYPE.clip());
  }
  auto items = bench::set_file(data::file::INVEN, 1);
  bench::fill_out_of_key_order(*items, size, [size](int i) { make_sound_item(i, size); });
  std::vector<std::string> room_names(rooms.begin(), rooms.end()), type_names(types.begin(), types.end());
  auto room_file = bench::set_file(data::file::ROOM, 1);
  bench::fill_out_of_key_order(*room_file, static_cast<int>(room_names.size()),
                               [&](int i) { data::ROO.ROOM = room_names[static_cast<std::size_t>(i)]; });
  auto type_file = bench::set_file(data::file::TYPES, 1);
  bench::fill_out_of_key_order(*type_file, static_cast<int>(type_names.size()),
                               [&](int i) { data::TYP.TYPE = type_names[static_cast<std::size_t>(i)]; });
  fs::current_path(base());
}

int run(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  int status = shell::run_command_line(args, shell::subcommands(), [] { return 99; }, out, err);
  fs::current_path(base());
  if (status != 0) std::fprintf(stderr, "%s%s", out.str().c_str(), err.str().c_str());
  return status;
}

void export_workload(int size) {
  run({"--dir", folder_of(size).string(), "export", (base() / ("export-" + std::to_string(size))).string()});
}
void check_workload(int size) { run({"--dir", folder_of(size).string(), "check"}); }

// The raw side: each database copied by SQLite's online backup in one step,
// then the copy hashed.
bool raw_backup(const fs::path& root, const fs::path& into) {
  fs::create_directories(into);
  bool ok = true;
  int n = 0;
  for (const shell::KeptFile& f : shell::kept_files(root)) {
    if (!f.database) continue;
    const fs::path copy = into / ("copy-" + std::to_string(n++) + ".db");
    sqlite3 *from = nullptr, *to = nullptr;
    ok = ok && sqlite3_open_v2(f.path.c_str(), &from, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_open(copy.c_str(), &to) == SQLITE_OK;
    ok = ok && sqlite3_exec(to, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_backup* b = ok ? sqlite3_backup_init(to, "main", from, "main") : nullptr;
    ok = ok && b && sqlite3_backup_step(b, -1) == SQLITE_DONE;
    if (b) sqlite3_backup_finish(b);
    sqlite3_close(to);
    sqlite3_close(from);
    FILE* in = std::fopen(copy.c_str(), "rb");
    EVP_MD_CTX* md = EVP_MD_CTX_new();
    EVP_DigestInit_ex(md, EVP_sha256(), nullptr);
    std::vector<char> chunk(1 << 20);
    for (std::size_t got; in && (got = std::fread(chunk.data(), 1, chunk.size(), in)) > 0;) EVP_DigestUpdate(md, chunk.data(), got);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(md, digest, &length);
    EVP_MD_CTX_free(md);
    ok = ok && in && length == 32;
    if (in) std::fclose(in);
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (bench::serve_peak_memory(argc, argv, {{"export", export_workload}, {"check", check_workload}})) return 0;
  const int n = bench::large_size();
  bench::Folder folder("inv-data-tools-bench");
  base() = fs::current_path();
  bench::headless();
  bench::Checks checks("data_tools_bench");
  std::printf("data_tools_bench: the data subcommands on %d items against %d\n", n, bench::SMALL);
  double built = bench::seconds([n] {
    make_inventory(bench::SMALL);
    make_inventory(n);
  });
  std::printf("  the inventories made in %.1f s\n", built);

  const fs::path target = base() / "b.tar", raw = base() / "raw";
  bool ours_ok = true, raw_ok = true;
  auto ours_side = bench::timed([&] {
    ours_ok = ours_ok && run({"--dir", folder_of(n).string(), "backup", target.string()}) == 0;
    fs::remove(target);
  });
  auto raw_side = bench::timed([&] {
    raw_ok = raw_ok && raw_backup(folder_of(n), raw);
    fs::remove_all(raw);
  });
  checks.ratio("inv backup against online backup and hashing", bench::ours_raw(), bench::warmed(ours_side, raw_side, 5),
               BACKUP_BOUND);
  checks.require("every backup written", ours_ok && raw_ok);

  for (const char* work : {"export", "check"}) {
    long large = bench::peak_memory_kb(work, n), small = bench::peak_memory_kb(work, bench::SMALL);
    checks.require(std::string("the ") + work + " ran in a fresh process", large > 0 && small > 0);
    checks.ratio(std::string("peak memory of inv ") + work, bench::sizes(n), static_cast<double>(large),
                 static_cast<double>(small), "kB", MEMORY_BOUND);
  }
  return checks.finish();
}

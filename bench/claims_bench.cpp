// Claims at full size. "Add items" for a policy type of a tenth of
// INV_BENCH_ITEMS (default 100,000) items against a raw SQLite program adding
// the same lines in one transaction; "Remove tagged" of as many lines against
// the raw deletes of the same lines and their notes in one transaction; the
// claim table's keys on INV_BENCH_ITEMS (default 1,000,000) claims against
// 1,000, and the line table's on as many lines (1,000 claims of 1,000 lines)
// against a file of one claim of 1,000 lines. Both sides of a ratio run
// alternately in the same process on the same data with the same connection
// settings; each ratio is of the medians and is printed against its bound.
// The files are filled out of key order and opened through the kit's file
// manager. Exits 1 when a bound is missed.
#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "data/fil_stp.h"
#include "data/records/attach.h"
#include "data/records/claims.h"
#include "data/records/ins.h"
#include "data/records/inven.h"
#include "data/records/itemlist.h"
#include "data/records/notes.h"
#include "data/working_storage.h"
#include "engine/browse/browse_table.h"
#include "engine/procedure_scope.h"
#include "insurance/claims.h"
#include "platform/runtime/keyboard/keys.h"
#include "platform/runtime/records/record_file.h"
#include "platform/runtime/records/tag_queue.h"
#include "platform/runtime/values/dates.h"
#include "support/measure.h"
#include "support/raw_database.h"
#include "support/set_files.h"
#include "support/tables.h"

namespace {

using namespace inv;

using bench::SMALL;                  // claims of the small claim file; lines of a claim
constexpr int POLICIES = 10;
constexpr int BATCH_POLICY = 1;      // the policy type "Add items" takes
constexpr int READ_ROUNDS = 7, WRITE_ROUNDS = 5;

int claims_size() { return bench::large_size(); }
int batch_size() { return bench::large_size() / 10; }
// The claim whose lines the line table shows: one in the middle of the claims with lines.
int shown_claim = 1;

std::string policy_type(int p) { return "Policy " + std::to_string(p); }

std::string random_word(std::mt19937& rng) {
  std::string d(8, ' ');
  for (char& c : d) c = static_cast<char>('A' + rng() % 26);
  return d;
}

bench::Checks checks("claims_bench");

// Ours against the raw side alternately, after a round that warms the caches
// for both; before each run `reset` puts the data back, untimed.
void compare(const std::string& what, double bound, const std::function<void()>& ours,
             const std::function<void()>& base, const std::function<void()>& reset) {
  auto after_reset = [&reset](const std::function<void()>& work) {
    return bench::Timed([&reset, &work] {
      reset();
      return bench::seconds(work);
    });
  };
  checks.ratio(what, bench::ours_raw(), bench::warmed(after_reset(ours), after_reset(base), WRITE_ROUNDS), bound);
}

// ---------------------------------------------------------------- the raw side

using bench::RawDatabase;

// The lines "Add items" makes for the claim, as a program on the SQLite C API
// would add them: the policy type's items in their key's order, each a line
// numbered on from the highest, in one transaction.
void raw_add_items(const RawDatabase& raw, int32_t claim, const std::string& type_key) {
  raw.exec("BEGIN IMMEDIATE");
  int64_t recno = raw.number("SELECT coalesce(max(RECNO), 0) FROM ITEMLIST") + 1;
  int64_t id = raw.number("SELECT coalesce(max(ITEID), 0) FROM ITEMLIST") + 1;
  sqlite3_stmt* items = raw.prepare(
      "SELECT INVID, DESCRIP_A, K_DESCRIP_A, VALUE, QTY FROM INVEN WHERE (\"K_INSUR\" <> x'' OR \"K_DESCRIP_A\" <> "
      "x'') AND \"K_INSUR\" = ?1 ORDER BY \"K_INSUR\", \"K_DESCRIP_A\", \"RP\"");
  sqlite3_stmt* add = raw.prepare(
      "INSERT INTO ITEMLIST (RECNO, RP, CLAID, INVID, ITEID, AMOUNT, TASK, DESCRIPA, K_DESCRIPA) "
      "VALUES (?1, ?1, ?2, ?3, ?4, ?5, 'Replace', ?6, ?7)");
  sqlite3_bind_blob(items, 1, type_key.data(), static_cast<int>(type_key.size()), SQLITE_TRANSIENT);
  while (sqlite3_step(items) == SQLITE_ROW) {
    sqlite3_bind_int64(add, 1, recno);
    sqlite3_bind_int64(add, 2, claim);
    sqlite3_bind_int64(add, 3, sqlite3_column_int64(items, 0));
    sqlite3_bind_int64(add, 4, id);
    const int64_t cents = std::llround(sqlite3_column_double(items, 3) * 100) * sqlite3_column_int64(items, 4);
    sqlite3_bind_double(add, 5, static_cast<double>(cents) / 100);
    sqlite3_bind_value(add, 6, sqlite3_column_value(items, 1));
    sqlite3_bind_value(add, 7, sqlite3_column_value(items, 2));
    if (sqlite3_step(add) == SQLITE_DONE) {
      ++recno;
      ++id;
    }
    sqlite3_reset(add);
  }
  sqlite3_finalize(items);
  sqlite3_finalize(add);
  raw.exec("COMMIT");
}

// The tagged lines deleted with their notes and attached files, as a
// program on the SQLite C API would: each line read by its pointer for its
// identifier, deleted, its notes and its attachments' links deleted, in one
// transaction.
void raw_remove_lines(const RawDatabase& raw, const std::vector<int32_t>& pointers) {
  raw.exec("BEGIN IMMEDIATE");
  sqlite3_stmt* read = raw.prepare("SELECT ITEID FROM ITEMLIST WHERE RECNO = ?1");
  sqlite3_stmt* del = raw.prepare("DELETE FROM ITEMLIST WHERE RECNO = ?1");
  sqlite3_stmt* notes = raw.prepare(
      "DELETE FROM NOTES WHERE (\"K_FILE\" <> x'' OR \"SYSID\" <> 0) AND \"K_FILE\" = x'4954454D4C495354' AND "
      "\"SYSID\" = ?1");
  sqlite3_stmt* attached = raw.prepare(
      "DELETE FROM ATTACH WHERE (\"K_OWNER\" <> x'' OR \"OWNERID\" <> 0 OR \"K_NAME\" <> x'') AND "
      "\"K_OWNER\" = x'4954454D4C495354' AND \"OWNERID\" = ?1");
  for (int32_t p : pointers) {
    sqlite3_bind_int64(read, 1, p);
    if (sqlite3_step(read) == SQLITE_ROW) {
      const int64_t line = sqlite3_column_int64(read, 0);
      sqlite3_reset(read);
      sqlite3_bind_int64(del, 1, p);
      sqlite3_step(del);
      sqlite3_reset(del);
      sqlite3_bind_int64(notes, 1, line);
      sqlite3_step(notes);
      sqlite3_reset(notes);
      sqlite3_bind_int64(attached, 1, line);
      sqlite3_step(attached);
      sqlite3_reset(attached);
    } else {
      sqlite3_reset(read);
    }
  }
  sqlite3_finalize(read);
  sqlite3_finalize(del);
  sqlite3_finalize(notes);
  sqlite3_finalize(attached);
  raw.exec("COMMIT");
}

// ---------------------------------------------------------------- the data

// Items out of key order (their descriptions are random): `per_policy` of
// each of the first two policy types.
void fill_items(int per_policy, std::mt19937& rng) {
  rt::Transaction t;
  for (int i = 1; i <= 2 * per_policy; ++i) {
    data::file::INVEN.clear();
    data::INV.INVID = i;
    data::INV.set_DESCRIP(random_word(rng) + " item of the inventory");
    data::INV.ROOM = "Room";
    data::INV.TYPE = "Type";
    data::INV.INS_SYSID = 1 + i % 2;
    data::INV.INSUR = policy_type(data::INV.INS_SYSID);
    data::INV.QTY = 1 + static_cast<int>(rng() % 4);
    data::INV.VALUE = static_cast<double>(rng() % 100000) / 100;
    data::file::INVEN.add();
  }
  for (int p = 1; p <= POLICIES; ++p) {
    data::file::INS.clear();
    data::INS.SYSID = p;
    data::INS.TYPE = policy_type(p);
    data::file::INS.add();
  }
  t.commit();
}

// n claims of random dates and descriptions against the policies.
void fill_claims(rt::RecordFile& claims, int n, std::mt19937& rng) {
  rt::Transaction t;
  for (int c = 1; c <= n; ++c) {
    claims.clear();
    data::CLA.CLAID = c;
    data::CLA.INSID = 1 + static_cast<int>(rng() % POLICIES);
    data::CLA.DATE = rt::day_number(2020, 1, 1) + static_cast<int32_t>(rng() % 2500);
    data::CLA.set_DESCRIPTION(random_word(rng) + " claim");
    claims.add();
  }
  t.commit();
}

// Lines of claims first..last, SMALL a claim, added out of key order; the
// lines of the shown claim name items 1 to SMALL, the others items past every
// item there is.
void fill_lines(rt::RecordFile& lines, int first, int last, std::mt19937& rng) {
  rt::Transaction t;
  int32_t id = 0, far_item = 10'000'000;
  for (int c = first; c <= last; ++c) {
    for (int k = 1; k <= SMALL; ++k) {
      lines.clear();
      data::ITE.ITEID = ++id;
      data::ITE.CLAID = c;
      data::ITE.INVID = c == shown_claim ? k : ++far_item;
      data::ITE.DESCRIPA = random_word(rng);
      data::ITE.AMOUNT = static_cast<double>(rng() % 100000) / 100;
      data::ITE.TASK = "Replace";
      lines.add();
    }
  }
  t.commit();
}

// ---------------------------------------------------------------- the tables' keys

// Both tables start a few pages into their range.
void table_keys(const char* procedure, const std::function<engine::BrowseConfig()>& make, rt::RecordFile& large,
                rt::RecordFile& small, const std::string& sizes) {
  std::printf("%s: every key, %s\n", procedure, sizes.c_str());
  bench::key_ratios(checks,
                    {procedure, make, large, small, {keys::PGDN, keys::PGDN}, bench::sizes(claims_size())},
                    bench::every_table_key(), 1.5, READ_ROUNDS);
}

}  // namespace

int main() {
  bench::Folder folder("claims_bench");
  // No key ever waits: the batches' keyboard polls find none.
  bench::headless();
  const int claims = claims_size(), batch = batch_size();
  shown_claim = claims / SMALL / 2;
  std::printf("claims_bench: Add items and Remove tagged of %d lines; tables of %d claims and lines against %d\n",
              batch, claims, SMALL);

  // The large files are set 2, the program's current set; the small ones,
  // set 1, are a claim file and a line file of their own beside them.
  data::form_set_names(2);
  // The set keeps attached files, as a set does once one is attached.
  data::file::ATTACH.open_or_create();
  data::file::ATTACH.close();
  const auto small_claims = bench::set_file(data::file::CLAIMS, 1);
  const auto small_lines = bench::set_file(data::file::ITEMLIST, 1);
  std::vector<rt::RecordFile*> files{&data::file::INVEN, &data::file::INS,   &data::file::CLAIMS, &data::file::ITEMLIST,
                                     &data::file::NOTES, small_claims.get(), small_lines.get()};
  engine::ProcedureScope scope("ClaimsBench", "", files);
  std::mt19937 rng(15);
  double fill = bench::seconds([&] { fill_items(batch, rng); });
  std::printf("  items filled in %.1f s\n", fill);

  RawDatabase raw(data::file::ITEMLIST.path());
  auto empty_lines = [&raw] {
    rt::RecordFile::release_all_reads();
    raw.exec("DELETE FROM ITEMLIST");
  };

  // Add items, the claim in memory against the batch policy (and stored:
  // the batch adds lines only for a claim that is there).
  data::file::CLAIMS.clear();
  data::CLA.CLAID = 1;
  data::CLA.INSID = BATCH_POLICY;
  data::file::CLAIMS.add();
  std::printf("Add items: %d items of %s\n", batch, policy_type(BATCH_POLICY).c_str());
  compare("ITEA_P adding the lines", 2.0, [] { insurance::ITEA_P(); },
          [&] { raw_add_items(raw, 1, bench::collation_key(policy_type(BATCH_POLICY))); }, empty_lines);
  const int64_t added = raw.number("SELECT count(*) FROM ITEMLIST");
  checks.require("a line for each of the " + std::to_string(batch) + " items (" + std::to_string(added) + ")",
                 added == batch);

  // Remove tagged: every line of the claim tagged as the line table tags them.
  std::vector<int32_t> pointers;
  auto tag_lines = [&] {
    empty_lines();
    raw_add_items(raw, 1, bench::collation_key(policy_type(BATCH_POLICY)));
    rt::RecordFile::release_all_reads();
    pointers.clear();
    sqlite3_stmt* s = raw.prepare("SELECT RECNO FROM ITEMLIST");
    while (sqlite3_step(s) == SQLITE_ROW) pointers.push_back(static_cast<int32_t>(sqlite3_column_int(s, 0)));
    sqlite3_finalize(s);
    rt::TagQueue& q = rt::tag_queue();
    const std::string file = data::file::ITEMLIST.tag_file();
    q.clear(file);
    q.set_order(file, data::ItemlistRecord::KCLAID.index);
    q.tag_all(file, pointers);
  };
  std::printf("Remove tagged: %d tagged lines\n", batch);
  compare("ITER_PT removing the lines with their notes", 2.0, [] { insurance::ITER_PT(); },
          [&] { raw_remove_lines(raw, pointers); }, tag_lines);
  empty_lines();
  raw.exec("DELETE FROM CLAIMS");

  fill = bench::seconds([&] {
    fill_claims(data::file::CLAIMS, claims, rng);
    fill_claims(*small_claims, SMALL, rng);
    fill_lines(data::file::ITEMLIST, 1, claims / SMALL, rng);
    fill_lines(*small_lines, shown_claim, shown_claim, rng);
  });
  std::printf("  claims and lines filled in %.1f s\n", fill);
  const std::string claim_sizes = std::to_string(claims) + " claims against " + std::to_string(SMALL);
  table_keys("CLATU", insurance::claim_table, data::file::CLAIMS, *small_claims, claim_sizes);
  data::CLA.CLAID = shown_claim;
  data::CLA.INSID = BATCH_POLICY;
  const std::string line_sizes = "a claim of " + std::to_string(SMALL) + " lines among " + std::to_string(claims) +
                                 " against one among " + std::to_string(SMALL);
  table_keys("ITETU", insurance::line_table, data::file::ITEMLIST, *small_lines, line_sizes);

  for (rt::RecordFile* f : files) f->close();
  return checks.finish();
}

// The reports against plain C++ on the raw SQLite C API doing the same work:
// the location report with detail over INV_BENCH_ITEMS items (default
// 1,000,000), each with a note, and the selected-item report over a tenth
// of them tagged (at most 100,000). The baseline reads the same rows in the
// same order, reads each item's note and formats the same detail lines into
// a file. Each pair runs alternately in one process; the medians give the
// ratio (target: at most 2). Peak memory of the location report must not
// grow with the number of items. Exits 1 when a bound is missed.
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/fil_stp.h"
#include "data/records/records.h"
#include "platform/kit/start_and_end.h"
#include "platform/runtime/keyboard/input.h"
#include "platform/runtime/keyboard/keyboard.h"
#include "platform/runtime/keyboard/keys.h"
#include "platform/runtime/records/tag_queue.h"
#include "platform/runtime/values/dates.h"
#include "platform/runtime/values/strings.h"
#include "reports/reports.h"
#include "support/measure.h"
#include "support/peak_memory.h"
#include "support/raw_database.h"

namespace {

using namespace inv;
using Clock = std::chrono::steady_clock;

constexpr double TARGET = 2.0;
constexpr int RUNS = 5;
constexpr int SMALL_SET = 2, LARGE_SET = 1;
constexpr int SMALL_ITEMS = 10'000;
constexpr long MEMORY_SLACK_KB = 8 * 1024;

int large_size() { return std::max(bench::large_size(), SMALL_ITEMS * 2); }

// Answers the report's questions: Enter to "Include report detail", Esc to
// leave the routing (after noting the work file's size). Polls that do not
// wait (the report's keyboard checks between records) find no key.
class Answers : public rt::InputSource {
 public:
  explicit Answers(std::vector<int> keys) : keys_(std::move(keys)) {}
  std::optional<rt::InputEvent> poll(int timeout_ms) override {
    if (timeout_ms == 0 || next_ >= keys_.size()) return std::nullopt;
    if (next_ == keys_.size() - 1) {
      std::error_code ec;
      work_file_bytes = std::filesystem::file_size(rt::clip(kit::report_work_file()), ec);
    }
    rt::InputEvent e;
    e.kind = rt::InputEvent::Kind::Key;
    e.key = keys_[next_++];
    return e;
  }
  uintmax_t work_file_bytes = 0;

 private:
  std::vector<int> keys_;
  std::size_t next_ = 0;
};

std::string place(int i) { return "Room " + std::to_string(i % 50); }
std::string kind(int i) { return "Type " + std::to_string(i % 40); }

void fill_set(int set, int items) {
  data::form_set_names(set);
  rt::RecordFile& inv = data::file::INVEN;
  rt::RecordFile& notes = data::file::NOTES;
  inv.open_or_create();
  notes.open_or_create();
  if (inv.records() == items) return;
  rt::Transaction t;
  for (int i = inv.records(); i < items; ++i) {
    inv.clear();
    data::InvenRecord& r = data::INV;
    r.INVID = i + 1;
    r.set_DESCRIP("Item number " + std::to_string(i * 7919 % items));
    r.ROOM = place(i);
    r.TYPE = kind(i);
    r.INSUR = "Homeowners";
    r.QTY = 1 + i % 3;
    r.COST = 10.0 + i % 1000;
    r.VALUE = 5.25 + i % 900;
    r.INSVALUE = 20.0 + i % 800;
    r.MAKER = "Maker " + std::to_string(i % 300);
    r.SELLOR = "Seller " + std::to_string(i % 200);
    r.SERIAL = "SN-" + std::to_string(i);
    r.MODEL = "M" + std::to_string(i % 77);
    r.BANK = "First Federal";
    r.CHECK = i % 5000;
    r.INVOICE = "INV-" + std::to_string(i);
    r.DATEDESC = "Purchased";
    r.DATE = rt::day_number(2020, 1 + i % 12, 1 + i % 28);
    inv.add();
    notes.clear();
    data::NTE.FILE = "INVEN";
    data::NTE.SYSID = i + 1;
    data::NTE.NOTES = "Bought for the house; receipt " + std::to_string(i) + " in the blue folder.";
    notes.add();
  }
  t.commit();
}

void configure() {
  data::file::invcfg.open_or_create();
  data::file::invcfg.clear();
  data::INC.NAME = "Margaret Ellison";
  data::INC.PRNID = 1;
  data::INC.FILID = 1;
  data::file::invcfg.add();
  data::file::PRNCFG.open_or_create();
  data::PRN = data::PrncfgRecord{};
  data::PRN.PRINTER = std::string_view("Office laser");
  data::PRN.PRNID = 1;
  data::PRN.SETUP = std::string_view("027 064");
  data::PRN.CONDENSE = std::string_view("015");
  data::PRN.FINISHUP = std::string_view("018");
  data::file::PRNCFG.add();
}

// Every tenth item, at most 100,000, tagged in the order of the table by type.
std::vector<int32_t> tag_every_tenth() {
  rt::RecordFile& inv = data::file::INVEN;
  rt::tag_queue().clear();
  rt::tag_queue().set_order(inv.tag_file(), data::InvenRecord::BY_TYPE.index);
  std::vector<int32_t> order;
  inv.set_start(data::InvenRecord::BY_TYPE);
  int32_t position = 0;
  for (inv.next(); inv.error() == 0 && order.size() < 100'000; inv.next()) {
    if (++position % 10 != 0) continue;
    order.push_back(inv.pointer());
  }
  rt::tag_queue().tag_all(inv.tag_file(), order);
  return order;
}

void close_files() {
  for (rt::RecordFile* f : {&data::file::INVEN, &data::file::NOTES, &data::file::invcfg, &data::file::PRNCFG})
    f->close();
}

// Runs a report with its answers; its seconds and the work file's size.
double run_report(void (*report)(), uintmax_t& bytes) {
  Answers answers({keys::ENTER, keys::ESC});
  rt::keyboard().reset();
  rt::keyboard().set_source(&answers);
  const auto start = Clock::now();
  report();
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  rt::keyboard().set_source(nullptr);
  bytes = answers.work_file_bytes;
  return seconds;
}

// ---------------------------------------------------------------------------
// The baseline: the same rows, the same notes, the same detail lines.

std::string money(double v) {
  char digits[32];
  std::snprintf(digits, sizeof digits, "%.0f", v < 0 ? -v : v);
  std::string d = digits, out;
  for (std::size_t i = 0; i < d.size(); ++i) {
    if (i > 0 && (d.size() - i) % 3 == 0) out += ',';
    out += d[i];
  }
  return (v < 0 ? "-$" : "$") + out;
}

std::string text(sqlite3_stmt* s, int c) {
  const unsigned char* t = sqlite3_column_text(s, c);
  return t ? reinterpret_cast<const char*>(t) : "";
}

class Baseline {
 public:
  explicit Baseline(const std::string& database) : raw_(database) {
    // The key's index leaves blank keys out: the query repeats its condition to use it.
    note_ = raw_.prepare(
        "SELECT \"NOTES\" FROM \"NOTES\" WHERE (\"K_FILE\" <> x'' OR \"SYSID\" <> 0) AND "
        "\"K_FILE\" = x'494E56454E' AND \"SYSID\" = ?");
  }
  ~Baseline() { sqlite3_finalize(note_); }
  Baseline(const Baseline&) = delete;
  Baseline& operator=(const Baseline&) = delete;
  const bench::RawDatabase& raw() const { return raw_; }

  // One item's lines from a row of COLUMNS, its note read by its identifier.
  void item(sqlite3_stmt* s, FILE* out) {
    const int qty = sqlite3_column_int(s, 5);
    const double cost = sqlite3_column_double(s, 6), value = sqlite3_column_double(s, 7);
    sqlite3_bind_int(note_, 1, sqlite3_column_int(s, 1));
    std::string note = sqlite3_step(note_) == SQLITE_ROW ? text(note_, 0) : "";
    sqlite3_reset(note_);
    const std::string descrip = text(s, 12) + text(s, 13);
    std::fprintf(out, "\r\n\r%10s%-25.25s %-42.42s  Cost :%11s   %6d %9s %9s\n", "", text(s, 0).c_str(),
                 descrip.c_str(), money(qty * cost).c_str(), qty, money(value).c_str(), money(qty * value).c_str());
    std::fprintf(out, "\r%15sManufacturer  :%-30.30s Source    :%-35.35s\n", "", text(s, 14).c_str(),
                 text(s, 17).c_str());
    std::fprintf(out, "\r%15sSerial Number :%-25.25s      Bank      :%-25.25s\n", "", text(s, 15).c_str(),
                 text(s, 8).c_str());
    std::fprintf(out, "\r%15sModel         :%-25.25s      Check     :%7d\n", "", text(s, 16).c_str(),
                 sqlite3_column_int(s, 9));
    std::fprintf(out, "\r%15sInsurance     :%-30.30s Invoice   :%-25.25s\n", "", text(s, 21).c_str(),
                 text(s, 10).c_str());
    const std::string date = inv::rt::format_short_date(sqlite3_column_int(s, 19));
    std::fprintf(out, "\r%15sInsured Value :%9s                      Date      :%-15.15s :%s\n", "",
                 money(sqlite3_column_double(s, 11)).c_str(), text(s, 18).c_str(), date.c_str());
    note.resize(63, ' ');
    std::fprintf(out, "\r%15s%s\n\r\n", "", note.substr(0, 63).c_str());
  }

 private:
  bench::RawDatabase raw_;
  sqlite3_stmt* note_ = nullptr;
};

const char* COLUMNS =
    "\"TYPE\", \"INVID\", \"SOUID\", \"MAKID\", \"INS_SYSID\", \"QTY\", \"COST\", \"VALUE\", \"BANK\", \"CHECK\", "
    "\"INVOICE\", \"INSVALUE\", \"DESCRIP_A\", \"DESCRIP_B\", \"MAKER\", \"SERIAL\", \"MODEL\", \"SELLOR\", "
    "\"DATEDESC\", \"DATE\", \"ROOM\", \"INSUR\"";

// Times a baseline: its rows (a statement on the set's database) go into a
// file, whose size is kept before it is removed.
double timed_baseline(const std::string& database, uintmax_t& bytes, const std::string& sql,
                      const std::function<void(Baseline&, sqlite3_stmt*, FILE*)>& rows) {
  const auto start = Clock::now();
  Baseline b(database);
  sqlite3_stmt* s = b.raw().prepare(std::string("SELECT ") + COLUMNS + " FROM \"INVEN\" " + sql);
  FILE* out = std::fopen("baseline.txt", "wb");
  rows(b, s, out);
  std::fclose(out);
  sqlite3_finalize(s);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  bytes = std::filesystem::file_size("baseline.txt");
  std::filesystem::remove("baseline.txt");
  return seconds;
}

double baseline_by_location(const std::string& database, uintmax_t& bytes) {
  return timed_baseline(database, bytes,
                        "WHERE (\"K_ROOM\" <> x'' OR \"K_DESCRIP_A\" <> x'') "
                        "ORDER BY \"K_ROOM\", \"K_DESCRIP_A\", \"RP\"",
                        [](Baseline& b, sqlite3_stmt* rows, FILE* out) {
                          while (sqlite3_step(rows) == SQLITE_ROW) b.item(rows, out);
                        });
}

double baseline_tagged(const std::string& database, const std::vector<int32_t>& order, uintmax_t& bytes) {
  return timed_baseline(database, bytes, "WHERE \"RECNO\" = ?", [&order](Baseline& b, sqlite3_stmt* row, FILE* out) {
    for (int32_t rp : order) {
      sqlite3_bind_int(row, 1, rp);
      if (sqlite3_step(row) == SQLITE_ROW) b.item(row, out);
      sqlite3_reset(row);
    }
  });
}

bench::Checks checks("reports_bench");

// The report and the baseline alternately (bench/support); the ratio of the
// medians against the bound, with the sizes of what each wrote.
void compare(const std::string& name, const std::function<double(uintmax_t&)>& report,
             const std::function<double(uintmax_t&)>& baseline) {
  uintmax_t report_bytes = 0, baseline_bytes = 0;
  const bench::Medians m = bench::alternate([&] { return report(report_bytes); },
                                            [&] { return baseline(baseline_bytes); }, RUNS);
  checks.ratio(name + " (" + std::to_string(report_bytes) + " against " + std::to_string(baseline_bytes) + " bytes)",
               {"report", "baseline"}, m, TARGET);
}

}  // namespace

int main(int argc, char** argv) {
  // The location report once over a file set, for its peak memory.
  if (bench::serve_peak_memory(argc, argv, {{"location report", [](int set) {
                                               data::form_set_names(set);
                                               uintmax_t bytes = 0;
                                               run_report(reports::INRMR, bytes);
                                               close_files();
                                             }}}))
    return 0;
  bench::Folder folder("inv_reports_bench");
  std::filesystem::create_directory("DATA");
  const int large = large_size();
  std::printf("reports against raw SQLite doing the same work (bound %.1f), %d items:\n", TARGET, large);
  configure();
  fill_set(SMALL_SET, SMALL_ITEMS);
  close_files();
  fill_set(LARGE_SET, large);
  const std::string database = data::file::INVEN.path();
  const std::vector<int32_t> tagged = tag_every_tenth();
  close_files();

  compare(
      "location report with detail", [](uintmax_t& bytes) { return run_report(reports::INRMR, bytes); },
      [&](uintmax_t& bytes) { return baseline_by_location(database, bytes); });
  compare(
      "selected items, " + std::to_string(tagged.size()) + " tagged",
      [](uintmax_t& bytes) { return run_report(reports::INVTR, bytes); },
      [&](uintmax_t& bytes) { return baseline_tagged(database, tagged, bytes); });

  // Peak memory may differ by page-cache and allocator noise, never by the data.
  const long small_kb = bench::peak_memory_kb("location report", SMALL_SET);
  const long large_kb = bench::peak_memory_kb("location report", LARGE_SET);
  std::printf("peak memory of the location report: %ld kB over %d items, %ld kB over %d items\n", small_kb,
              SMALL_ITEMS, large_kb, large);
  checks.require("peak memory of the location report: " + std::to_string(small_kb) + " kB over " +
                     std::to_string(SMALL_ITEMS) + " items, " + std::to_string(large_kb) + " kB over " +
                     std::to_string(large) + " (at most " + std::to_string(MEMORY_SLACK_KB) + " kB more)",
                 small_kb > 0 && large_kb > 0 && large_kb <= small_kb + MEMORY_SLACK_KB);
  return checks.finish();
}

// The reports' whole routes against plain C++ on the raw SQLite C API doing
// the same work: the location report with detail over INV_BENCH_ITEMS items
// (default 1,000,000), each with a note, copied to a disk file, and the
// selected-item report over a tenth of them tagged (at most 100,000) made a
// PDF. The baseline reads the same rows in the same order, reads each item's
// note and formats the same detail lines straight into the file, or into a
// PDF through the program's PDF writer. Each pair runs alternately in one
// process; the medians give the ratio (target: at most 2). The peak memory
// of every route (the viewer, a port, a disk file, a PDF), each in a fresh
// process, over INV_BENCH_ITEMS items against 1,000: at most 2. Exits 1 when
// a bound is missed.
#include <fcntl.h>
#include <unistd.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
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
#include "reports/routing/pdf.h"
#include "support/measure.h"
#include "support/peak_memory.h"
#include "support/raw_database.h"

namespace {

using namespace inv;
using Clock = std::chrono::steady_clock;

constexpr double TARGET = 2.0, MEMORY_TARGET = 2.0;
constexpr int RUNS = 5, PDF_RUNS = 3;
constexpr int LARGE_SET = 1, SMALL_SET = 2;
constexpr const char* COPY = "report.txt";
constexpr const char* PDF = "report.pdf";

// Answers the report's questions: Enter to "Include report detail", then
// the keys of a route, the last of them Esc to leave the routing (after
// noting the work file's size). Polls that do not wait (the keyboard checks
// between records and blocks) find no key.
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

// The keys after "Include report detail" that send the work file along a
// route of the destination menu and leave the menu.
std::vector<int> route_keys(const std::string& route) {
  std::vector<int> k{keys::ENTER};
  auto add = [&k](std::initializer_list<int> more) { k.insert(k.end(), more); };
  auto type = [&k](std::string_view text) {
    for (char c : text) k.push_back(static_cast<unsigned char>(c));
  };
  if (route == "screen") {
    add({'S', keys::END, keys::ESC});  // the viewer read through, at its end
  } else if (route == "port") {
    add({'P', keys::CTRL_ENTER, keys::ESC});  // one copy on LPT1 (ports.txt: a device)
  } else {
    add({'D'});
    type(route == "pdf" ? PDF : COPY);
    add({keys::ENTER, keys::ESC});
  }
  add({keys::ESC});
  return k;
}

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

// Runs a report along a route; its seconds and the work file's size.
double run_report(void (*report)(), const std::string& route, uintmax_t& bytes) {
  Answers answers(route_keys(route));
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

// Where the baseline's lines go: straight into a text file, or drawn
// straight into a PDF, 66 lines a page.
class Lines {
 public:
  virtual ~Lines() = default;
  virtual void line(const char* text) = 0;
};

class TextLines : public Lines {
 public:
  explicit TextLines(const char* name) : out_(std::fopen(name, "wb")) {}
  ~TextLines() override { std::fclose(out_); }
  void line(const char* text) override {
    std::fputs(text, out_);
    std::fputc('\n', out_);
  }

 private:
  FILE* out_;
};

// The PDF is drawn by the program's own PDF writer: the work it does for
// the lines is the same on both sides, and what the comparison sees is what
// the report and its route add.
class PdfLines : public Lines {
 public:
  explicit PdfLines(const char* name)
      : fd_(::open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600)), pdf_(fd_, name) {}
  ~PdfLines() override {
    pdf_.finish();
    ::close(fd_);
  }
  void line(const char* text) override {
    if (++lines_ > reports::PDF_LINES) {
      pdf_.page();
      lines_ = 1;
    }
    pdf_.line(text);
  }

 private:
  int fd_;
  reports::PdfWriter pdf_;
  int lines_ = 0;
};

class Baseline {
 public:
  explicit Baseline(const std::string& database) : raw_(database) {
    // The key's index leaves blank keys out: the query repeats its condition to use it.
    note_ = raw_.prepare(
        "SELECT \"NOTES\" FROM \"NOTES\" WHERE (\"K_FILE\" <> x'' OR \"SYSID\" <> 0) AND "
        "\"K_FILE\" = ?2 AND \"SYSID\" = ?1");
    // The notes of items name their file: its collation key as the key column holds it.
    sqlite3_bind_blob(note_, 2, item_file_.data(), static_cast<int>(item_file_.size()), SQLITE_STATIC);
  }
  ~Baseline() { sqlite3_finalize(note_); }
  Baseline(const Baseline&) = delete;
  Baseline& operator=(const Baseline&) = delete;
  const bench::RawDatabase& raw() const { return raw_; }

  // One item's lines from a row of COLUMNS, its note read by its identifier.
  void item(sqlite3_stmt* s, Lines& out) {
    const int qty = sqlite3_column_int(s, 5);
    const double cost = sqlite3_column_double(s, 6), value = sqlite3_column_double(s, 7);
    sqlite3_bind_int(note_, 1, sqlite3_column_int(s, 1));
    std::string note = sqlite3_step(note_) == SQLITE_ROW ? text(note_, 0) : "";
    sqlite3_reset(note_);
    const std::string descrip = text(s, 12) + text(s, 13);
    char line[512];
    out.line("");
    std::snprintf(line, sizeof line, "%10s%-25.25s %-42.42s  Cost :%11s   %6d %9s %9s", "", text(s, 0).c_str(),
                  descrip.c_str(), money(qty * cost).c_str(), qty, money(value).c_str(), money(qty * value).c_str());
    out.line(line);
    std::snprintf(line, sizeof line, "%15sManufacturer  :%-30.30s Source    :%-35.35s", "", text(s, 14).c_str(),
                  text(s, 17).c_str());
    out.line(line);
    std::snprintf(line, sizeof line, "%15sSerial Number :%-25.25s      Bank      :%-25.25s", "", text(s, 15).c_str(),
                  text(s, 8).c_str());
    out.line(line);
    std::snprintf(line, sizeof line, "%15sModel         :%-25.25s      Check     :%7d", "", text(s, 16).c_str(),
                  sqlite3_column_int(s, 9));
    out.line(line);
    std::snprintf(line, sizeof line, "%15sInsurance     :%-30.30s Invoice   :%-25.25s", "", text(s, 21).c_str(),
                  text(s, 10).c_str());
    out.line(line);
    const std::string date = inv::rt::format_short_date(sqlite3_column_int(s, 19));
    std::snprintf(line, sizeof line, "%15sInsured Value :%9s                      Date      :%-15.15s :%s", "",
                  money(sqlite3_column_double(s, 11)).c_str(), text(s, 18).c_str(), date.c_str());
    out.line(line);
    note.resize(63, ' ');
    std::snprintf(line, sizeof line, "%15s%s", "", note.substr(0, 63).c_str());
    out.line(line);
    out.line("");
  }

 private:
  bench::RawDatabase raw_;
  const std::string item_file_ = bench::collation_key("INVEN");
  sqlite3_stmt* note_ = nullptr;
};

const char* COLUMNS =
    "\"TYPE\", \"INVID\", \"SOUID\", \"MAKID\", \"INS_SYSID\", \"QTY\", \"COST\", \"VALUE\", \"BANK\", \"CHECK\", "
    "\"INVOICE\", \"INSVALUE\", \"DESCRIP_A\", \"DESCRIP_B\", \"MAKER\", \"SERIAL\", \"MODEL\", \"SELLOR\", "
    "\"DATEDESC\", \"DATE\", \"ROOM\", \"INSUR\"";

// Times a baseline: its rows (a statement on the set's database) go into the
// file `name` as text or as a PDF, whose size is kept before it is removed.
double timed_baseline(const std::string& database, const char* name, uintmax_t& bytes, const std::string& sql,
                      const std::function<void(Baseline&, sqlite3_stmt*, Lines&)>& rows) {
  const auto start = Clock::now();
  {
    Baseline b(database);
    sqlite3_stmt* s = b.raw().prepare(std::string("SELECT ") + COLUMNS + " FROM \"INVEN\" " + sql);
    std::unique_ptr<Lines> out;
    if (std::string_view(name).ends_with(".pdf"))
      out = std::make_unique<PdfLines>(name);
    else
      out = std::make_unique<TextLines>(name);
    rows(b, s, *out);
    out.reset();
    sqlite3_finalize(s);
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  bytes = std::filesystem::file_size(name);
  std::filesystem::remove(name);
  return seconds;
}

double baseline_by_location(const std::string& database, uintmax_t& bytes) {
  return timed_baseline(database, "baseline.txt", bytes,
                        "WHERE (\"K_ROOM\" <> x'' OR \"K_DESCRIP_A\" <> x'') "
                        "ORDER BY \"K_ROOM\", \"K_DESCRIP_A\", \"RP\"",
                        [](Baseline& b, sqlite3_stmt* rows, Lines& out) {
                          while (sqlite3_step(rows) == SQLITE_ROW) b.item(rows, out);
                        });
}

double baseline_tagged(const std::string& database, const std::vector<int32_t>& order, uintmax_t& bytes) {
  return timed_baseline(database, "baseline.pdf", bytes, "WHERE \"RECNO\" = ?",
                        [&order](Baseline& b, sqlite3_stmt* row, Lines& out) {
                          for (int32_t rp : order) {
                            sqlite3_bind_int(row, 1, rp);
                            if (sqlite3_step(row) == SQLITE_ROW) b.item(row, out);
                            sqlite3_reset(row);
                          }
                        });
}

bench::Checks checks("reports_bench");

// The report along a route and the baseline alternately (bench/support); the
// ratio of the medians against the bound, with the sizes of what each wrote.
void compare(const std::string& name, const char* made, int runs, const std::function<double(uintmax_t&)>& report,
             const std::function<double(uintmax_t&)>& baseline) {
  uintmax_t report_bytes = 0, baseline_bytes = 0, copy_bytes = 0;
  const bench::Medians m = bench::alternate(
      [&] {
        const double s = report(report_bytes);
        std::error_code ec;
        copy_bytes = std::filesystem::file_size(made, ec);
        std::filesystem::remove(made, ec);
        return s;
      },
      [&] { return baseline(baseline_bytes); }, runs);
  checks.require(name + ": the route wrote " + made, copy_bytes > 0);
  checks.ratio(name + " (work file " + std::to_string(report_bytes) + " bytes, " + made + " " +
                   std::to_string(copy_bytes) + ", the baseline's " + std::to_string(baseline_bytes) + ")",
               {"report", "baseline"}, m, TARGET);
}

const char* const ROUTES[] = {"screen", "port", "disk", "pdf"};

// The location report along a route, once, over a file set.
void route_once(const std::string& route, int set) {
  data::form_set_names(set);
  uintmax_t bytes = 0;
  run_report(reports::INRMR, route, bytes);
  close_files();
}

}  // namespace

int main(int argc, char** argv) {
  bench::Workloads routes;
  for (const char* r : ROUTES) routes[r] = [r](int set) { route_once(r, set); };
  if (bench::serve_peak_memory(argc, argv, routes)) return 0;
  bench::Folder folder("inv_reports_bench");
  std::filesystem::create_directory("DATA");
  // The printer route's port takes every byte and keeps none.
  std::ofstream("ports.txt") << "LPT1 device /dev/null\n";
  const int large = bench::large_size();
  std::printf("reports along their routes against raw SQLite doing the same work (bound %.1f), %d items:\n", TARGET,
              large);
  configure();
  fill_set(SMALL_SET, bench::SMALL);
  close_files();
  fill_set(LARGE_SET, large);
  const std::string database = data::file::INVEN.path();
  const std::vector<int32_t> tagged = tag_every_tenth();
  close_files();

  compare(
      "location report with detail to a disk file", COPY, RUNS,
      [](uintmax_t& bytes) { return run_report(reports::INRMR, "disk", bytes); },
      [&](uintmax_t& bytes) { return baseline_by_location(database, bytes); });
  compare(
      "selected items, " + std::to_string(tagged.size()) + " tagged, to a PDF", PDF, PDF_RUNS,
      [](uintmax_t& bytes) { return run_report(reports::INVTR, "pdf", bytes); },
      [&](uintmax_t& bytes) { return baseline_tagged(database, tagged, bytes); });

  // Each route in a fresh process: what it holds may not grow with the items.
  for (const char* route : ROUTES) {
    const long large_kb = bench::peak_memory_kb(route, LARGE_SET);
    const long small_kb = bench::peak_memory_kb(route, SMALL_SET);
    checks.require(std::string("peak memory of the location report to the ") + route + " measured",
                   large_kb > 0 && small_kb > 0);
    checks.ratio(std::string("peak memory of the location report to the ") + route, bench::sizes(large),
                 static_cast<double>(large_kb), static_cast<double>(small_kb), "kB", MEMORY_TARGET);
  }
  return checks.finish();
}

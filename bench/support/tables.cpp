/*
 * Drives browse tables from scripted key codes and times them, ending the process with status 2 as
 * soon as a table misbehaves. The clock and keyboard are set for the whole process, so headless()
 * has to run before a table is opened. An OpenTable then opens its table on construction, passes
 * every key through the same checks and closes the table on destruction. key_ratios builds pairs
 * of such tables, one on the large file and one on the small, and hands their timings to the
 * checks.
 */
#include "tables.h"

#include <cstdio>
#include <cstdlib>

#include "platform/runtime/keyboard/keyboard.h"
#include "platform/runtime/keyboard/keys.h"
#include "platform/runtime/records/record_file.h"
#include "platform/runtime/values/clock.h"
#include "platform/runtime/values/dates.h"

namespace inv::bench {

void headless() {
  // Static, because set_clock is handed its address and the clock is read long after this call has
  // returned.
  static rt::FakeClock clock(rt::day_number(2026, 12, 21));
  rt::set_clock(&clock);
  rt::keyboard().set_source(nullptr);
  rt::keyboard().set_before_wait([] { rt::RecordFile::release_all_reads(); });
}

std::vector<int> typed(const std::string& text) {
  std::vector<int> ks;
  // Going through unsigned char keeps bytes from 0x80 up as 128 to 255; a signed char would make
  // them negative key codes.
  for (unsigned char c : text) ks.push_back(c);
  return ks;
}

OpenTable::OpenTable(engine::BrowseConfig config) : table_(std::make_unique<engine::BrowseTable>(std::move(config))) {
  if (!table_->open()) {
    std::fprintf(stderr, "%s: the table left at once\n", table_->config().procedure.c_str());
    std::exit(2);
  }
}

OpenTable::~OpenTable() { table_->close(); }

void OpenTable::key(int k, const std::vector<int>& then) {
  rt::RecordFile::release_all_reads();
  // Queued before handle() runs, since a form opened by k reads its keys inside that call.
  for (int t : then) rt::keyboard().press(t);
  table_->handle(k);
  if (table_->page().count() > table_->config().page_rows) {
    std::fprintf(stderr, "%s: key %d left more than %d rows in the page\n", table_->config().procedure.c_str(), k,
                 table_->config().page_rows);
    std::exit(2);
  }
  // A key left over here would be read by whatever the next key opens, and the script would run on
  // out of step.
  if (rt::keyboard().key_waiting()) {
    std::fprintf(stderr, "%s: key %d left %s keys unread\n", table_->config().procedure.c_str(), k,
                 then.empty() ? "typed-ahead" : "queued");
    std::exit(2);
  }
}

void OpenTable::keys(const std::vector<int>& ks) {
  for (int k : ks) key(k);
}

std::vector<KeyRun> every_table_key() {
  return {
      // Down past the last row and Up past the first each read one record and scroll.
      {"down and up across the page edges", 50, {keys::END, keys::DOWN, keys::HOME, keys::UP}},
      {"PgDn, PgUp", 50, {keys::PGDN, keys::PGUP}},
      {"Ctrl+PgDn, Ctrl+PgUp", 20, {keys::CTRL_PGDN, keys::CTRL_PGUP}},
      {"grey * (a tag flipped where tags are), Up", 50, {keys::GREY_STAR, keys::UP}},
  };
}

void key_ratios(Checks& checks, const TableSizes& table, const std::vector<KeyRun>& runs, double bound, int rounds) {
  const Sides& sides = table.sides;
  // Builds a new configuration for each table, because OpenTable moves from the one it is given;
  // only the file is swapped.
  auto on = [&table](rt::RecordFile& f) {
    engine::BrowseConfig c = table.make();
    c.file = &f;
    return c;
  };
  auto open_close = [&on](rt::RecordFile& f) {
    return timed([&on, &f] {
      // The table lives for one turn of the loop, so its closing is timed along with its opening.
      for (int i = 0; i < 20; ++i) OpenTable t(on(f));
    });
  };
  checks.ratio(table.procedure + " opening", sides, warmed(open_close(table.large), open_close(table.small), rounds),
               bound);
  for (const KeyRun& run : runs) {
    // Both tables stay open through all the rounds, so a round starts at the row where the round
    // before it ended. The start keys are sent outside the timed work.
    OpenTable large(on(table.large)), small(on(table.small));
    large.keys(table.start);
    small.keys(table.start);
    auto keys_on = [&run](OpenTable& t) {
      return timed([&run, &t] {
        for (int i = 0; i < run.repeat; ++i) t.keys(run.keys);
      });
    };
    checks.ratio(table.procedure + " " + run.name, sides, warmed(keys_on(large), keys_on(small), rounds), bound);
  }
}

}  // namespace inv::bench

#include "tables.h"

#include <cstdio>
#include <cstdlib>

#include "platform/runtime/keyboard/keyboard.h"
#include "platform/runtime/records/record_file.h"
#include "platform/runtime/values/clock.h"
#include "platform/runtime/values/dates.h"

namespace inv::bench {

void headless() {
  static rt::FakeClock clock(rt::day_number(2026, 12, 21));
  rt::set_clock(&clock);
  rt::keyboard().set_source(nullptr);
  rt::keyboard().set_before_wait([] { rt::RecordFile::release_all_reads(); });
}

std::vector<int> typed(const std::string& text) {
  std::vector<int> ks;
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
  for (int t : then) rt::keyboard().press(t);
  table_->handle(k);
  if (table_->page().count() > table_->config().page_rows) {
    std::fprintf(stderr, "%s: key %d left more than %d rows in the page\n", table_->config().procedure.c_str(), k,
                 table_->config().page_rows);
    std::exit(2);
  }
  if (rt::keyboard().key_waiting()) {
    std::fprintf(stderr, "%s: key %d left %s keys unread\n", table_->config().procedure.c_str(), k,
                 then.empty() ? "typed-ahead" : "queued");
    std::exit(2);
  }
}

void OpenTable::keys(const std::vector<int>& ks) {
  for (int k : ks) key(k);
}

}  // namespace inv::bench

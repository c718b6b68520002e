// A batch process of the report family over the fixture's items: every
// record passed in one transaction, Esc or a failure undoing everything, and
// the files as they were afterwards.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/records/records.h"
#include "platform/runtime/keyboard/keyboard.h"
#include "platform/runtime/keyboard/keys.h"
#include "platform/runtime/procedures/procedures.h"
#include "platform/runtime/records/tag_queue.h"
#include "reports/family/batch_run.h"
#include "reports/report_fixture.h"

namespace inv::test {
namespace {

// The quantities of the fixture's seven items, by identifier.
std::vector<int32_t> quantities() {
  rt::RecordFile& items = data::file::INVEN;
  if (!items.is_open()) items.open_or_create();
  std::vector<int32_t> q;
  for (int32_t id = 1; id <= 7; ++id) {
    items.clear();
    data::INV.INVID = id;
    items.get(data::InvenRecord::KINVID);
    q.push_back(items.error() ? -1 : data::INV.QTY);
  }
  return q;
}

std::vector<int32_t> plus(std::vector<int32_t> q, int32_t first_n, int32_t add) {
  for (int32_t i = 0; i < first_n; ++i) q[static_cast<std::size_t>(i)] += add;
  return q;
}

// A batch that adds 100 to each item's quantity, in identifier order; `step`
// runs before each record's change with the number of the record.
reports::Batch add_to_quantities(std::function<int(int)> step) {
  reports::Batch b;
  b.procedure = "TEST_P";
  b.records.file = &data::file::INVEN;
  b.records.order = reports::Order::Key;
  b.records.key = data::InvenRecord::KINVID;
  auto n = std::make_shared<int>(0);
  b.each = [n, step] {
    if (int e = step(++*n)) return e;
    data::INV.QTY += 100;
    data::file::INVEN.put();
    return data::file::INVEN.error();
  };
  return b;
}

// The progress on the top line, from column 41.
std::string progress_line() { return Headless::text(1, 41, 40); }

TEST(BatchRun, PassesEveryRecordWithItsProgressAndLeavesTheFileAsItWas) {
  ReportFixture f;
  const std::vector<int32_t> before = quantities();
  ReportFixture::load_item(5);
  const std::string top = progress_line();
  bool complete = false, shown = false;
  const auto b = add_to_quantities([&shown](int) {
    shown = progress_line().find("Records Checked") != std::string::npos;
    return 0;
  });
  EXPECT_TRUE(f.h.run([&] { complete = reports::run_batch(b); }));
  EXPECT_TRUE(complete);
  EXPECT_TRUE(shown) << "the batch's progress while it runs";
  EXPECT_EQ(progress_line(), top) << "and gone after";
  EXPECT_EQ(data::INV.INVID, 5) << "the item in hand is in the buffer again";
  EXPECT_EQ(quantities(), plus(before, 7, 100));
}

// Esc between records stops the batch and undoes everything it did; the user is told so.
TEST(BatchRun, EscStopsBetweenRecordsAndNothingOfTheBatchStays) {
  ReportFixture f;
  const std::vector<int32_t> before = quantities();
  bool complete = true;
  const auto b = add_to_quantities([](int n) {
    if (n == 2) rt::keyboard().press(keys::ESC);
    return 0;
  });
  bool told = false;
  // A pause is never taken by the batch's keyboard polls: the check waits for the message.
  f.h.script().pause(1).check([&told] { told = Headless::screen_has("Stopped: nothing was changed."); });
  f.h.script().key(keys::ENTER);
  EXPECT_TRUE(f.h.run([&] { complete = reports::run_batch(b); }));
  EXPECT_FALSE(complete);
  EXPECT_TRUE(told);
  EXPECT_EQ(quantities(), before);
}

// A batch over tagged records that it deletes (as Remove tagged does), stopped
// after two: the records are back, and so are their tags, in their order.
TEST(BatchRun, AStoppedBatchPutsBackTheRecordsItDeletedAndTheirTags) {
  ReportFixture f;
  const std::vector<int32_t> before = quantities();
  ReportFixture::tag(data::file::INVEN, data::InvenRecord::BY_TYPE, {5, 4, 3, 1});
  const std::string tags = data::file::INVEN.tag_file();
  const std::vector<int32_t> tagged = rt::tag_queue().pointers(tags);
  const int order = rt::tag_queue().order(tags);
  reports::Batch b;
  b.procedure = "TEST_PT";
  b.records.file = &data::file::INVEN;
  b.records.order = reports::Order::Tags;
  auto n = std::make_shared<int>(0);
  b.each = [n] {
    if (++*n == 3) rt::keyboard().press(keys::ESC);
    data::file::INVEN.del();
    return data::file::INVEN.error();
  };
  f.h.script().pause(1).key(keys::ENTER);
  bool complete = true;
  EXPECT_TRUE(f.h.run([&] { complete = reports::run_batch(b); }));
  EXPECT_FALSE(complete);
  EXPECT_EQ(*n, 3) << "two deleted, the third read and deleted before the key was seen";
  EXPECT_EQ(quantities(), before);
  EXPECT_EQ(rt::tag_queue().pointers(tags), tagged);
  EXPECT_EQ(rt::tag_queue().order(tags), order);
}

TEST(BatchRun, AFileErrorUndoesTheWholeBatchAndStops) {
  ReportFixture f;
  const std::vector<int32_t> before = quantities();
  const auto b = add_to_quantities([](int n) { return n == 4 ? rt::error_code::RECORD_HELD : 0; });
  bool shown = false;
  const std::string text = rt::error_text(rt::error_code::RECORD_HELD);
  // A pause is never taken by the batch's keyboard polls: the check waits for the stop box.
  f.h.script().pause(1).check([&] { shown = Headless::dump().find(text) != std::string::npos; }).key(keys::ENTER);
  f.h.run([&] { rt::run_program(rt::Procedure{"T", [&] { reports::run_batch(b); }}); });
  EXPECT_TRUE(shown) << text;
  EXPECT_EQ(quantities(), before);
}

}  // namespace
}  // namespace inv::test

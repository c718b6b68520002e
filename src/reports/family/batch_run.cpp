#include "reports/family/batch_run.h"

#include <memory>

#include "engine/procedure_scope.h"
#include "platform/kit/boxes.h"
#include "platform/kit/help.h"
#include "platform/kit/work_progress.h"
#include "platform/runtime/records/record_file.h"
#include "platform/runtime/records/tag_queue.h"
#include "reports/family/keyboard_poll.h"
#include "reports/family/record_loop.h"

namespace inv::reports {

namespace {

// The tags of a file as they were, put back when a batch that deleted
// tagged records is undone.
class KeptTags {
 public:
  explicit KeptTags(const rt::RecordFile& file)
      : file_(file.tag_file()), pointers_(rt::tag_queue().pointers(file_)), order_(rt::tag_queue().order(file_)) {}
  void put_back() const {
    rt::TagQueue& q = rt::tag_queue();
    q.clear(file_);
    q.tag_all(file_, pointers_);
    if (order_ >= 0) q.set_order(file_, order_);
  }

 private:
  std::string file_;
  std::vector<int32_t> pointers_;
  int order_;
};

}  // namespace

bool run_batch(const Batch& batch) {
  std::vector<rt::RecordFile*> files = batch.files;
  if (batch.records.file) files.push_back(batch.records.file);
  engine::ProcedureScope scope(batch.procedure, "Process", files);
  // The tables and forms below keep their records in hand.
  std::vector<std::unique_ptr<rt::RecordFile::Snapshot>> kept;
  for (rt::RecordFile* f : files) kept.push_back(std::make_unique<rt::RecordFile::Snapshot>(*f));
  std::vector<KeptTags> tags;
  for (rt::RecordFile* f : files) tags.emplace_back(*f);
  kit::LOGIXHELP("Batch");

  // The records passed, of the tags when they are the selection.
  const int64_t total =
      batch.records.order == Order::Tags ? rt::tag_queue().count(batch.records.file->tag_file()) : -1;
  int64_t passed = 0;
  kit::WorkProgress progress("Checked");
  progress.step(passed, total);
  RunState run;
  RecordLoop loop(batch.records, run, true, [&] { progress.step(++passed, total); });
  bool stopped = false;
  int error = 0;
  std::string failure, refused;
  {
    rt::Transaction t;
    // The batch holds the write lock from its first read.
    for (rt::RecordFile* f : files) {
      f->begin_writing();
      // Another copy was writing and the user did not wait for it.
      if (f->error() == rt::error_code::RECORD_HELD) {
        refused = "Nothing was done: another copy of inv is writing.";
        break;
      }
      if (f->error() && failure.empty()) failure = f->error_text();
    }
    if (refused.empty() && failure.empty() && batch.check) refused = batch.check();
    try {
      while (refused.empty() && failure.empty() && !progress.stopped() && loop.next())
        if ((error = batch.each()) != 0) break;
    } catch (const Interrupted&) {
      stopped = true;
    } catch (const ReadFailure& e) {
      failure = e.what();
    }
    stopped = stopped || progress.stopped();
    if (error) failure = rt::error_text(error);
    if (failure.empty() && !stopped && refused.empty()) {
      t.commit();
      if (t.error()) failure = rt::error_text(t.error());
    }
    // Nothing of a batch that failed is kept: the transaction rolls back as the stop box ends the program.
    if (!failure.empty()) kit::WARNFS(failure);
  }
  // Stopped: everything the batch did is rolled back, its tags too.
  if (stopped) {
    for (const KeptTags& t : tags) t.put_back();
    kit::WorkProgress::tell_stopped();
  }
  if (!refused.empty()) kit::MESSAGE(refused);
  return !stopped && refused.empty();
}

}  // namespace inv::reports

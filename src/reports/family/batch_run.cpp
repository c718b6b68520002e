#include "reports/family/batch_run.h"

#include <memory>

#include "engine/procedure_scope.h"
#include "platform/kit/boxes.h"
#include "platform/kit/help.h"
#include "platform/runtime/records/record_file.h"
#include "reports/family/keyboard_poll.h"
#include "reports/family/progress.h"
#include "reports/family/record_loop.h"

namespace inv::reports {

bool run_batch(const Batch& batch) {
  std::vector<rt::RecordFile*> files = batch.files;
  if (batch.records.file) files.push_back(batch.records.file);
  engine::ProcedureScope scope(batch.procedure, "Process", files);
  // The tables and forms below keep their records in hand.
  std::vector<std::unique_ptr<rt::RecordFile::Snapshot>> kept;
  for (rt::RecordFile* f : files) kept.push_back(std::make_unique<rt::RecordFile::Snapshot>(*f));
  BatchProgress progress;
  kit::LOGIXHELP("Batch");

  RunState run;
  RecordLoop loop(batch.records, run, true, [] {});
  bool complete = true;
  int error = 0;
  std::string failure;
  rt::Transaction t;
  // The batch holds the write lock from its first read.
  for (rt::RecordFile* f : files) {
    f->begin_writing();
    if (f->error() && failure.empty()) failure = f->error_text();
  }
  try {
    while (failure.empty() && loop.next())
      if ((error = batch.each()) != 0) break;
  } catch (const Interrupted&) {
    complete = false;
  } catch (const ReadFailure& e) {
    failure = e.what();
  }
  if (error) failure = rt::error_text(error);
  if (failure.empty()) {
    t.commit();
    if (t.error()) failure = rt::error_text(t.error());
  }
  // Nothing of a batch that failed is kept: the transaction rolls back as the stop box ends the program.
  if (!failure.empty()) kit::WARNFS(failure);
  return complete;
}

}  // namespace inv::reports

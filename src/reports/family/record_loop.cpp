/*
 * Steps through a report's records by key, key range or tag list, leaving each one in the file's
 * shared buffer. next() asks read() for a record, polls the keyboard, drops records the selection
 * refuses, then computes values and fetches notes before it calls after_read. The end of the data
 * gives false, while other read errors leave as ReadFailure.
 */
#include "reports/family/record_loop.h"

#include "data/records/notes.h"
#include "platform/runtime/records/tag_queue.h"
#include "reports/family/keyboard_poll.h"

namespace inv::reports {

std::string read_notes(const NotesOwner& owner) {
  data::NTE.FILE = owner.kind;
  data::NTE.SYSID = owner.id();
  data::file::NOTES.get(data::NotesRecord::KNOTES);
  const int error = data::file::NOTES.error();
  if (error == rt::error_code::NOT_FOUND) {
    // The buffer would otherwise still hold the text of the owner read before.
    data::NTE.NOTES.clear();
    return {};
  }
  if (error != 0) throw ReadFailure(data::file::NOTES.error_text());
  return data::NTE.NOTES.text;
}

// Only references to the definition and the run state are kept, so both must outlive the loop.
RecordLoop::RecordLoop(const ReportDef& def, RunState& run, bool with_notes, std::function<void()> after_read)
    : def_(def), run_(run), with_notes_(with_notes), after_read_(std::move(after_read)) {
  def_.file->clear(rt::ClearMode::Lowest);
}

void RecordLoop::fail() { throw ReadFailure(def_.file->error_text()); }

bool RecordLoop::read() {
  rt::RecordFile& f = *def_.file;
  if (def_.order == Order::Tags) {
    if (!started_) {
      started_ = true;
      tags_ = rt::tagged_in_table_order(f);
    }
    // A tagged record that is gone is passed over.
    while (next_tag_ < tags_.size()) {
      f.get(tags_[next_tag_++]);
      if (f.error() == 0) return true;
      if (f.error() != rt::error_code::NOT_FOUND) fail();
    }
    return false;
  }
  if (!started_) {
    started_ = true;
    if (def_.order == Order::Range) {
      // The start function fills the key fields first, because set positions the file by what the
      // buffer holds.
      def_.range.start();
      f.set(def_.key);
    } else {
      f.set_start(def_.key);
    }
    if (f.error() != 0) fail();
  }
  f.next();
  if (f.error() == rt::error_code::NOT_AVAILABLE) return false;
  if (f.error() != 0) fail();
  // The first record outside the range ends the loop; it is already in the buffer by then.
  return def_.order != Order::Range || def_.range.in();
}

bool RecordLoop::next() {
  for (;;) {
    // Once the end is reached, further calls return false without touching the file.
    if (ended_) return false;
    if (!read()) {
      ended_ = true;
      return false;
    }
    // Polling before the selection lets a key stop a long stretch of refused records too.
    poll_keyboard();
    if (def_.select && !def_.select()) continue;
    if (def_.compute) def_.compute();
    run_.notes = def_.notes && with_notes_ ? read_notes(*def_.notes) : std::string();
    after_read_();
    return true;
  }
}

}  // namespace inv::reports

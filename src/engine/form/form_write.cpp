// Writing the record: the checks and write rules and the record operation in
// one transaction, under the write lock of the record's database from its
// start; the duplicate-key message, a record another copy changed meanwhile,
// a busy database, and the stop box for other errors.
#include "data/references_held.h"
#include "data/working_storage.h"
#include "engine/file_errors.h"
#include "engine/form/record_form.h"
#include "platform/kit/boxes.h"
#include "platform/kit/idle.h"
#include "platform/kit/work_progress.h"
#include "platform/runtime/records/record_file.h"
#include "platform/runtime/screen/display.h"
#include "platform/runtime/screen/screen.h"
#include "platform/runtime/values/strings.h"

namespace inv::engine {

// What a write came to: its first error (0: none) with its text, or what a
// check under the lock decided.
struct RecordForm::Attempt {
  int error = 0;
  std::string text;
  Verdict verdict;

  void failed(const rt::RecordFile& file) {
    error = file.error();
    text = file.error_text();
  }
};

namespace {

constexpr int MESSAGE_WIDTH = 30;

}  // namespace

void RecordForm::duplicate() {
  rt::beep();
  kit::message_line() = rt::centre("This key already exists", MESSAGE_WIDTH);
  one_pass_ = true;
  current_ = 1;
}

RecordForm::Attempt RecordForm::write_under_lock(uint8_t a) {
  rt::RecordFile& file = *config_.file;
  Attempt r;
  rt::Transaction t;
  // What the checks read, and the record compared with the one the form
  // read, hold until the commit: no other copy writes in between.
  file.begin_writing();
  if (file.error()) {
    r.failed(file);
    return r;
  }
  // A record another copy changed goes no further than this: no rule runs
  // over other records for it (the put or delete itself compares again).
  if (a != data::action::ADD && (config_.rules.check || config_.rules.apply)) {
    file.verify();
    if (file.error()) {
      r.failed(file);
      return r;
    }
  }
  if (config_.rules.check) {
    r.verdict = config_.rules.check(*this, a);
    if (r.verdict.kind != Verdict::Kind::Proceed) return r;
  }
  if (a != data::action::DELETE) {
    std::string gone = data::missing_reference(file, a == data::action::ADD ? nullptr : file.as_read());
    if (!gone.empty()) {
      r.verdict = Verdict::stay(gone);
      return r;
    }
  }
  if (config_.rules.apply) {
    r.error = config_.rules.apply(*this, a);
    if (r.error) r.text = rt::error_text(r.error);
  }
  if (!r.error) {
    if (a == data::action::ADD && number_by_.file)
      file.add_numbered(number_by_);
    else if (a == data::action::ADD)
      file.add();
    else if (a == data::action::CHANGE)
      file.put();
    else
      file.del();
    if (file.error()) r.failed(file);
  }
  if (!r.error) {
    t.commit();
    r.error = t.error();
    if (r.error) r.text = rt::error_text(r.error);
  }
  return r;
}

RecordForm::Outcome RecordForm::write() {
  uint8_t a = action_;
  if (config_.rules.ask) {
    Verdict v = config_.rules.ask(*this, a);
    if (v.kind == Verdict::Kind::Refuse) kit::MESSAGE(v.message);
    if (v.kind != Verdict::Kind::Proceed) return Outcome::Refused;
  }
  if (config_.before_write && a != data::action::DELETE) {
    config_.before_write(*this);
    fields_->display();
  }
  rt::RecordFile& file = *config_.file;
  // A name another record holds is refused before any write rule touches other files.
  if (a != data::action::DELETE && file.duplicate()) {
    duplicate();
    return Outcome::Duplicate;
  }
  // The transaction has ended (and the lock is let go) before any box shows.
  Attempt result = write_under_lock(a);
  switch (result.verdict.kind) {
    case Verdict::Kind::Proceed: break;
    case Verdict::Kind::Refuse: kit::MESSAGE(result.verdict.message); return Outcome::Refused;
    case Verdict::Kind::Cancel: return Outcome::Refused;
    case Verdict::Kind::Stay: rt::beep(); kit::MESSAGE(result.verdict.message); return Outcome::Kept;
  }
  // Stopped by the user: the transaction has rolled back, and the form stays
  // with what was typed.
  if (result.error == kit::STOPPED) {
    kit::WorkProgress::tell_stopped();
    return Outcome::Stopped;
  }
  if (rt::is_duplicate_key(result.error)) {
    duplicate();
    return Outcome::Duplicate;
  }
  if (result.error == rt::error_code::CHANGED) return changed_elsewhere();
  // Another copy was writing and the user did not wait for it: nothing was
  // written, and the form keeps what was typed.
  if (result.error == rt::error_code::RECORD_HELD) {
    kit::message_line() = rt::centre("Not stored: F2 tries again", MESSAGE_WIDTH);
    one_pass_ = true;
    return Outcome::Kept;
  }
  if (result.error) kit::WARNFS(result.text);
  data::G.ACTION = data::action::NONE;
  if (config_.after_write) config_.after_write(*this);
  return Outcome::Written;
}

RecordForm::Outcome RecordForm::changed_elsewhere() {
  rt::RecordFile& file = *config_.file;
  // What the user changed: the record's fields apart from the record as the
  // form read it, and the form's variables apart from what they showed.
  const rt::RecordCopy edited(file.def(), file.buffer());
  const std::optional<rt::RecordCopy> read =
      file.as_read() ? std::optional<rt::RecordCopy>(*file.as_read()) : std::nullopt;
  const std::vector<Saved> typed = field_values();
  file.get(file.pointer());
  if (ended(file)) {
    kit::MESSAGE("This record was changed by another user: another copy of inv deleted it, so it cannot be "
                 "stored.");
    return Outcome::Refused;
  }
  // The stored record, as the form shows a record it opens.
  if (config_.prime && !config_.prime(*this)) return Outcome::Refused;
  const std::vector<Saved> stored = field_values();
  display();
  if (action_ == data::action::DELETE) {
    kit::MESSAGE("This record was changed by another user: it is shown as it is stored now. Enter deletes it, "
                 "Esc keeps it.");
    shown_ = stored;
    return Outcome::Kept;
  }
  if (!kit::CONFIRM("This record was changed by another user: it is shown as it is stored now. Put your changes "
                    "over it again?"))
    return Outcome::Refused;
  // The user's changes over the stored record; what they did not touch
  // stays as the other copy left it.
  for (int i = 0; read && i < static_cast<int>(file.def().fields.size()); ++i)
    if (!edited.same(i, *read)) edited.restore_field(i, file.buffer());
  for (int n = 1; n <= static_cast<int>(typed.size()); ++n)
    if (!(typed[static_cast<std::size_t>(n - 1)] == shown_[static_cast<std::size_t>(n - 1)]))
      restore(n, typed[static_cast<std::size_t>(n - 1)]);
  shown_ = stored;
  display();
  kit::message_line() = rt::centre("Your changes: F2 stores them", MESSAGE_WIDTH);
  one_pass_ = true;
  return Outcome::Kept;
}

bool RecordForm::add_now() {
  rt::RecordFile& file = *config_.file;
  if (file.duplicate()) {
    duplicate();
    return false;
  }
  Attempt result = write_under_lock(data::action::ADD);
  if (result.verdict.kind != Verdict::Kind::Proceed) {
    if (!result.verdict.message.empty()) kit::MESSAGE(result.verdict.message);
    return false;
  }
  if (rt::is_duplicate_key(result.error)) {
    duplicate();
    return false;
  }
  if (result.error == rt::error_code::RECORD_HELD) return false;
  if (result.error) kit::WARNFS(result.text);
  added_ = true;
  action_ = data::action::CHANGE;
  data::G.ACTION = action_;
  shown_ = field_values();
  return true;
}

}  // namespace inv::engine

// Writing the record: write rules, the record operation in one transaction
// with them, the duplicate-key message and the stop box for other errors.
#include "data/working_storage.h"
#include "engine/form/record_form.h"
#include "platform/kit/boxes.h"
#include "platform/kit/idle.h"
#include "platform/kit/work_progress.h"
#include "platform/runtime/records/record_file.h"
#include "platform/runtime/screen/display.h"
#include "platform/runtime/screen/screen.h"
#include "platform/runtime/values/strings.h"

namespace inv::engine {

namespace {

// The first error of a write (0: none) and its text.
struct WriteResult {
  int error = 0;
  std::string text;
};

}  // namespace

void RecordForm::duplicate() {
  rt::beep();
  kit::message_line() = rt::centre("This key already exists", 30);
  one_pass_ = true;
  current_ = 1;
}

RecordForm::Outcome RecordForm::write() {
  uint8_t a = action_;
  if (config_.rules.check) {
    Verdict v = config_.rules.check(*this, a);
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
  WriteResult result;
  {
    rt::Transaction t;
    if (config_.rules.apply) {
      result.error = config_.rules.apply(*this, a);
      if (result.error) result.text = rt::error_text(result.error);
    }
    if (!result.error) {
      if (a == data::action::ADD)
        file.add();
      else if (a == data::action::CHANGE)
        file.put();
      else
        file.del();
      result.error = file.error();
      if (result.error) result.text = file.error_text();
    }
    if (!result.error) {
      t.commit();
      result.error = t.error();
      if (result.error) result.text = rt::error_text(result.error);
    }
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
  if (result.error) kit::WARNFS(result.text);
  data::G.ACTION = data::action::NONE;
  if (config_.after_write) config_.after_write(*this);
  return Outcome::Written;
}

bool RecordForm::add_now() {
  rt::RecordFile& file = *config_.file;
  if (file.duplicate()) {
    duplicate();
    return false;
  }
  file.add();
  int e = file.error();
  if (rt::is_duplicate_key(e)) {
    duplicate();
    return false;
  }
  if (e) kit::WARNFS(file.error_text());
  added_ = true;
  action_ = data::action::CHANGE;
  data::G.ACTION = action_;
  return true;
}

}  // namespace inv::engine

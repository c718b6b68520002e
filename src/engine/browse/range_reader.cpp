#include "engine/browse/range_reader.h"

#include "engine/file_errors.h"
#include "platform/runtime/values/numbers.h"
#include "platform/runtime/values/strings.h"

namespace inv::engine {

void RangeReader::set_range(rt::VarRef field, std::string value) {
  field_ = field;
  value_ = std::move(value);
}

bool RangeReader::in_range() const {
  if (field_.empty()) return true;
  if (!field_.is_text()) {
    auto want = rt::parse_number(value_);
    return want && field_.number() == *want;
  }
  std::string record = rt::clip(field_.text());
  if (rt::numeric(record)) return record == rt::clip(value_);
  return rt::equal_nocase(record, value_);
}

void RangeReader::prime_range_field() const {
  if (field_.empty()) return;
  if (field_.is_text()) {
    field_.set_text(value_);
  } else {
    auto v = rt::parse_number(value_);
    field_.set_number(v ? *v : 0);
  }
}

bool RangeReader::each(const std::vector<int>& fields, const std::function<void()>& visit) {
  // The range test compares as the key compares: letter case aside for
  // text (a number in the text can only equal itself then), exactly for numbers.
  return file_.each_with_first_part(key_, rt::KeyPart(value_), fields, visit) == 0;
}

bool RangeReader::next() {
  file_.next();
  return !ended(file_) && in_range();
}

bool RangeReader::previous() {
  file_.previous();
  return !ended(file_) && in_range();
}

bool RangeReader::first() {
  if (field_.empty()) {
    file_.set_start(key_);
  } else {
    file_.clear(rt::ClearMode::Lowest);
    prime_range_field();
    file_.set(key_);
  }
  return next();
}

bool RangeReader::last() {
  if (field_.empty()) {
    file_.set_end(key_);
  } else {
    file_.clear(rt::ClearMode::Highest);
    prime_range_field();
    file_.set(key_);
  }
  return previous();
}

bool RangeReader::at_or_after(const rt::KeyValue& value, int32_t pointer) {
  file_.reset(key_, value, pointer);
  return next();
}

bool RangeReader::after(const rt::KeyValue& value, int32_t pointer) {
  file_.reset(key_, value, pointer);
  file_.next();
  if (ended(file_)) return false;
  if (file_.pointer() != pointer) return in_range();
  return next();
}

bool RangeReader::reread(const rt::KeyValue&, int32_t pointer) {
  file_.get(pointer);
  return !ended(file_);
}

bool RangeReader::before(const rt::KeyValue& value, int32_t pointer) {
  file_.reset(key_, value, pointer);
  return previous();
}

}  // namespace inv::engine

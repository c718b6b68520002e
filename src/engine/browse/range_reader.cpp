/*
 * Walks one key of a record file within a range given by values for the key's leading parts.
 * Single steps seek first, then read through next() or previous(), which test the key just walked;
 * the bulk walks go by the first part alone and filter by in_range() when there are more parts.
 * Buffer, position and error live in the shared file, so a seek that primes the range overwrites
 * what the buffer held. set_range() drops all earlier parts, so it comes before add_range_part().
 */
#include "engine/browse/range_reader.h"

#include <algorithm>

#include "engine/file_errors.h"
#include "platform/runtime/records/key_codec.h"
#include "platform/runtime/values/numbers.h"
#include "platform/runtime/values/strings.h"

namespace inv::engine {

void RangeReader::set_range(rt::VarRef field, std::string value) {
  parts_.clear();
  if (!field.empty()) add_part(field, std::move(value));
}

void RangeReader::add_range_part(rt::VarRef field, std::string value) { add_part(field, std::move(value)); }

void RangeReader::add_part(rt::VarRef field, std::string value) {
  const rt::FileDef& def = file_.def();
  const std::vector<int>& key_parts = def.keys[static_cast<std::size_t>(key_.index)].parts;
  // The count of parts so far is the new part's place: with one stored, the key's second part is
  // taken. Extra parts stay on the last key part instead of indexing past it.
  const int at = key_parts[std::min(parts_.size(), key_parts.size() - 1)];
  // A number range that is not a number holds no record: no text equals a number part.
  rt::KeyPart compared = field.is_text() || rt::parse_number(value)
                             ? rt::part_for(def.fields[static_cast<std::size_t>(at)], rt::KeyPart(value))
                             : rt::KeyPart(std::string());
  parts_.push_back({field, std::move(value), std::move(compared)});
}

bool RangeReader::Part::holds() const {
  if (!field.is_text()) {
    auto want = rt::parse_number(value);
    return want && field.number() == *want;
  }
  std::string record = rt::clip(field.text());
  if (rt::numeric(record)) return record == rt::clip(value);
  // As the key compares them: their collation keys.
  return rt::text_key(record) == rt::text_key(value);
}

void RangeReader::Part::prime() const {
  if (field.is_text()) {
    field.set_text(value);
  } else {
    auto v = rt::parse_number(value);
    // A value that does not parse still seeks, from 0, but holds() refuses every record for it.
    field.set_number(v ? *v : 0);
  }
}

bool RangeReader::in_range() const {
  for (const Part& p : parts_)
    if (!p.holds()) return false;
  return true;
}

bool RangeReader::walked_in_range() const {
  if (parts_.empty()) return true;
  const rt::KeyValue& at = file_.walked_key();
  // A key with fewer parts than the range cannot match, and the loop below would index past its
  // end.
  if (at.parts.size() < parts_.size()) return false;
  for (std::size_t i = 0; i < parts_.size(); ++i)
    if (!(at.parts[i] == parts_[i].compared)) return false;
  return true;
}

void RangeReader::prime_range_field() const {
  for (const Part& p : parts_) p.prime();
}

// Needs at least one range part, because front() is taken without a test.
bool RangeReader::each(const std::vector<int>& fields, const std::function<void()>& visit) {
  // The range test compares as the key compares: letter case aside for
  // text (a number in the text can only equal itself then), exactly for numbers.
  const rt::KeyPart first(parts_.front().value);
  if (parts_.size() == 1) return file_.each_with_first_part(key_, first, fields, visit) == 0;
  // The walk is by the first part; the range's parts are read and tested.
  std::vector<int> read = fields;
  const std::vector<int>& key_parts = key_.def().parts;
  // in_range() looks at the buffer, so the range's fields must be read too: fields {5, 2} with key
  // parts {2, 7} become {2, 5, 7}.
  for (std::size_t i = 0; i < parts_.size() && i < key_parts.size(); ++i) read.push_back(key_parts[i]);
  std::sort(read.begin(), read.end());
  read.erase(std::unique(read.begin(), read.end()), read.end());
  return file_.each_with_first_part(key_, first, read, [&] {
           if (in_range()) visit();
         }) == 0;
}

bool RangeReader::each_pointer(const std::function<bool(int32_t)>& visit) {
  if (parts_.size() > 1) {
    // each() cannot be stopped, so after visit returns false the walk runs on to its end without
    // calling it again.
    bool more = true;
    return each({}, [&] {
      if (more) more = visit(file_.pointer());
    });
  }
  const rt::KeyPart first(parts_.empty() ? std::string() : parts_.front().value);
  return file_.each_pointer(key_, parts_.empty() ? nullptr : &first, visit) == 0;
}

bool RangeReader::next() {
  file_.next();
  // The end is tested first: after a failed step there is no new key to compare.
  return !ended(file_) && walked_in_range();
}

bool RangeReader::previous() {
  file_.previous();
  return !ended(file_) && walked_in_range();
}

bool RangeReader::first() {
  if (parts_.empty()) {
    file_.set_start(key_);
  } else {
    // Clearing comes before priming, which it would otherwise wipe out; the lowest values in the
    // remaining key parts put the seek ahead of the range's first entry.
    file_.clear(rt::ClearMode::Lowest);
    prime_range_field();
    file_.set(key_);
  }
  return next();
}

bool RangeReader::last() {
  if (parts_.empty()) {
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
  // With entries 10 and 11, after(10) reads 10 first and must step again; if 10 is gone, the first
  // read already gives 11.
  if (file_.pointer() != pointer) return in_range();
  return next();
}

// Goes by the pointer alone and does not test the range.
bool RangeReader::reread(const rt::KeyValue&, int32_t pointer) {
  file_.get(pointer);
  return !ended(file_);
}

bool RangeReader::before(const rt::KeyValue& value, int32_t pointer) {
  file_.reset(key_, value, pointer);
  return previous();
}

}  // namespace inv::engine

// Positions in a key's order and the steps from them. The position lies
// between two entries; a step reads the entry beyond it and moves past it.
// The table's walk is kept open while the steps go one way and restarted
// from the position when they turn, so a walk's reads cost one seek.
#include <cstdlib>

#include "platform/runtime/records/key_codec.h"
#include "platform/runtime/records/record_file.h"
#include "platform/runtime/records/record_file_impl.h"

namespace inv::rt {

namespace {

using Pos = RecordFile::Impl::Pos;

// Where a walk from the position starts one way; false when nothing lies that way.
bool walk_start(const RecordFile::Position& here, bool forward, WalkStart& start) {
  start.key = here.key;
  start.value = &here.at;
  start.record_pointer = here.at_rp;
  switch (here.pos) {
    case Pos::None: return false;
    case Pos::Start: start.side = WalkStart::Side::Start; return forward;
    case Pos::End: start.side = WalkStart::Side::End; return !forward;
    case Pos::Before: start.side = WalkStart::Side::Before; return true;
    case Pos::After: start.side = WalkStart::Side::After; return true;
  }
  return false;
}

}  // namespace

bool RecordFile::read_backward() const { return impl_->here.stepped_back; }

const KeyValue& RecordFile::walked_key() const { return impl_->here.at; }

// One step in key order: 0 and the record read (when read), or 33.
void RecordFile::step(bool forward, bool read) {
  if (!check_open()) return;
  Impl& m = *impl_;
  if (m.here.key < 0) return fail({error_code::NOT_AVAILABLE, ""});
  if (!m.streaming || m.stream_forward != forward) {
    m.end_walk();
    WalkStart from;
    if (!walk_start(m.here, forward, from)) return fail({error_code::NOT_AVAILABLE, ""});
    if (Failure f = m.table->start_walk(from, forward, m.narrow ? &*m.narrow : nullptr); f.code) return fail(f);
    m.streaming = true;
    m.stream_forward = forward;
  }
  Failure f;
  if (!m.table->step(read, m.here.at, m.here.at_rp, f)) {
    m.streaming = false;
    return fail(f.code ? f : Failure{error_code::NOT_AVAILABLE, ""});
  }
  if (read) {
    pointer_ = static_cast<int32_t>(m.here.at_rp);
    keep_as_read(!m.narrow);
  }
  m.here.pos = forward ? Pos::After : Pos::Before;
  m.here.stepped_back = !forward;
  succeed();
}

void RecordFile::next() { step(true, true); }
void RecordFile::previous() { step(false, true); }

void RecordFile::skip(int count) {
  bool forward = count >= 0;
  for (int i = 0; i < std::abs(count); ++i) {
    step(forward, false);
    if (error_ != 0) return;
  }
  succeed();
}

bool RecordFile::peek(bool forward) {
  if (!check_open()) return true;
  Impl& m = *impl_;
  if (m.here.key < 0) return true;
  WalkStart from;
  if (!walk_start(m.here, forward, from)) return true;
  Failure f;
  bool any = m.table->any(from, forward, f);
  if (f.code) {
    fail(f);
    return true;
  }
  succeed();
  return !any;
}

bool RecordFile::at_end() { return peek(true); }
bool RecordFile::at_start() { return peek(false); }

void RecordFile::position(const Key& key, int pos, const KeyValue* value, int64_t record_pointer) {
  if (!check_open()) return;
  Impl& m = *impl_;
  m.end_walk();
  m.here.key = key.index;
  sequence_key_ = key.index;  // kept over a close, for the reopen
  m.here.pos = static_cast<Pos>(pos);
  m.here.stepped_back = false;
  if (value) m.here.at = complete_key(def_, key.def(), *value);
  m.here.at_rp = record_pointer;
  succeed();
}

void RecordFile::set(const Key& key) {
  KeyValue v = key_value(key);
  position(key, static_cast<int>(Pos::Before), &v, 0);
}
void RecordFile::set(const Key& key, const KeyValue& value) { position(key, static_cast<int>(Pos::Before), &value, 0); }
void RecordFile::set_start(const Key& key) { position(key, static_cast<int>(Pos::Start), nullptr, 0); }
void RecordFile::set_end(const Key& key) { position(key, static_cast<int>(Pos::End), nullptr, 0); }
void RecordFile::reset(const Key& key, const KeyValue& value, int32_t record_pointer) {
  position(key, static_cast<int>(Pos::Before), &value, record_pointer);
}

}  // namespace inv::rt

// Reads that do not follow the position: by key value or record pointer,
// stored key values, counts, the duplicate test and passes over the whole
// file.
#include <algorithm>

#include "platform/runtime/records/record_file.h"
#include "platform/runtime/records/record_file_impl.h"

namespace inv::rt {

// Shared ending of the gets: on success the pointer and the as-read copy are both set to the
// record just fetched, so a later put or del has the right record to compare with the stored one.
void RecordFile::took(const Failure& f, int32_t pointer) {
  if (f.code) {
    // Nothing is current after a failed get, so a following put or del
    // cannot rewrite whichever record was read before.
    pointer_ = 0;
    keep_as_read(false);
    return fail(f);
  }
  pointer_ = pointer;
  keep_as_read(true);
  succeed();
}

void RecordFile::get(const Key& key) {
  if (!check_open()) return;
  int32_t p = 0;
  Failure f = impl_->table->get(key.index, key_value(key), p);
  took(f, p);
}

void RecordFile::get(int32_t record_pointer) {
  if (!check_open()) return;
  int32_t p = 0;
  Failure f = impl_->table->get(record_pointer, p);
  took(f, p);
}

// Running out of records is reported as NOT_AVAILABLE, the code a step past the last entry gives,
// where a plain get lets NOT_FOUND through; other failures pass unchanged.
void RecordFile::get_after(int32_t record_pointer) {
  if (!check_open()) return;
  int32_t p = 0;
  Failure f = impl_->table->get_after(record_pointer, p);
  took(f.code == error_code::NOT_FOUND ? Failure{error_code::NOT_AVAILABLE, ""} : f, p);
}

KeyValue RecordFile::stored_key(int32_t record_pointer, const Key& key) {
  auto found = stored_keys({record_pointer}, key);
  // An empty list with no error means that the pointer has no record, which the lookup itself does
  // not count as a failure; it becomes NOT_FOUND below.
  if (error_ != 0) return {};
  if (found.empty()) {
    fail({error_code::NOT_FOUND, ""});
    return {};
  }
  return std::move(found.front().second);
}

std::vector<std::pair<int32_t, KeyValue>> RecordFile::stored_keys(const std::vector<int32_t>& record_pointers,
                                                                  const Key& key) {
  std::vector<std::pair<int32_t, KeyValue>> found;
  if (!check_open()) return found;
  Failure f = impl_->table->stored_keys(key.index, record_pointers, found);
  if (f.code) fail(f); else succeed();
  return found;
}

int32_t RecordFile::records() {
  if (!check_open()) return 0;
  int64_t n = 0;
  Failure f = impl_->table->count(n);
  if (f.code) fail(f); else succeed();
  return static_cast<int32_t>(n);
}

// False also comes back when the file is closed or the test fails, so only the error tells that
// apart from no duplicate.
bool RecordFile::duplicate() {
  if (!check_open()) return false;
  bool found = false;
  Failure f = impl_->table->duplicates(pointer_, found);
  if (f.code) {
    fail(f);
    return false;
  }
  succeed();
  return found;
}

void RecordFile::visit_in_file_order(const std::vector<Match>& any, const std::function<bool(int32_t)>& visit,
                                     const std::function<void(int64_t, int64_t)>& progress) {
  if (!check_open()) return;
  Failure f = impl_->table->visit_in_file_order(any, visit, progress);
  if (f.code) fail(f); else succeed();
}

// Returns 0 or the error code. The pointer is set before each visit, since visit takes no
// argument, and it stays on the last record visited when the pass ends.
int RecordFile::each_with_first_part(const Key& key, const KeyPart& value, const std::vector<int>& fields,
                                     const std::function<void()>& visit) {
  if (!check_open()) return error_;
  std::vector<int> sorted = fields;
  std::sort(sorted.begin(), sorted.end());
  // unique drops only neighbouring repeats, hence the sort first: {4, 1, 4} becomes {1, 4, 4},
  // then {1, 4}.
  sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
  // Some fields only: what a put after it would compare is not at hand.
  impl_->as_read_kept = false;
  Failure f = impl_->table->each_with_first_part(key.index, value, sorted, [&](int32_t p) {
    pointer_ = p;
    visit();
  });
  if (f.code) {
    fail(f);
    return f.code;
  }
  succeed();
  return 0;
}

// Unlike each_with_first_part, this hands the pointer to visit and leaves the file's own pointer
// and as-read copy alone.
int RecordFile::each_pointer(const Key& key, const KeyPart* first_part, const std::function<bool(int32_t)>& visit) {
  if (!check_open()) return error_;
  if (Failure f = impl_->table->each_pointer(key.index, first_part, visit); f.code) {
    fail(f);
    return f.code;
  }
  succeed();
  return 0;
}

RecordFile::OneRead::OneRead(RecordFile& file) : connection_(file.impl_->connection) {
  // Stays false without a connection or when begin_reading() returns false; the destructor then
  // ends nothing, so each end_reading() answers a begin that succeeded.
  begun_ = connection_ && connection_->begin_reading();
}

RecordFile::OneRead::~OneRead() {
  if (begun_) connection_->end_reading();
}

}  // namespace inv::rt

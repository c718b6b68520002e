// Scopes that put a file back as they found it: the fields a walk reads,
// and everything a walk moves.
#include "platform/runtime/records/record_file.h"
#include "platform/runtime/records/record_file_impl.h"

namespace inv::rt {

RecordFile::FieldsRead::FieldsRead(RecordFile& file, std::vector<int> fields)
    : file_(file), saved_(file.impl_->narrow) {
  file_.impl_->end_walk();
  file_.impl_->narrow = std::move(fields);
}

RecordFile::FieldsRead::~FieldsRead() {
  // The next step seeks again from where the walk stands, reading every field.
  file_.impl_->end_walk();
  file_.impl_->narrow = saved_;
}

RecordFile::Snapshot::Snapshot(RecordFile& file)
    : file_(file),
      buffer_(file.def(), file.buffer()),
      pointer_(file.pointer_),
      sequence_key_(file.sequence_key_),
      error_(file.error_),
      error_detail_(file.error_detail_),
      position_(std::make_unique<Position>(file.impl_->here)) {
  if (const RecordCopy* read = file.as_read()) as_read_.emplace(*read);
  as_read_under_ = file.impl_->as_read_under;
  file.impl_->snapshots.push_back(this);
}

RecordFile::Snapshot::~Snapshot() {
  buffer_.restore(file_.buffer_);
  file_.pointer_ = pointer_;
  file_.sequence_key_ = sequence_key_;
  file_.error_ = error_;
  file_.error_detail_ = error_detail_;
  // The next step seeks again from the restored position.
  file_.impl_->end_walk();
  file_.impl_->here = *position_;
  RecordFile::Impl& m = *file_.impl_;
  m.as_read_kept = as_read_.has_value();
  m.as_read_under = as_read_under_;
  if (as_read_) m.as_read = std::move(as_read_);
  std::erase(m.snapshots, this);
}

}  // namespace inv::rt

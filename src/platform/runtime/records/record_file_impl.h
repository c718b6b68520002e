#pragma once
// What a RecordFile holds beside its buffer: its database's connection and
// its table there while it is open, and where it stands in a key's order.
// Shared by the files that make up RecordFile (record_file.cpp, its walks,
// reads and writes, its snapshots).
#include <memory>
#include <optional>
#include <vector>

#include "platform/runtime/records/backend.h"
#include "platform/runtime/records/record_file.h"

namespace inv::rt {

// Where a file stands in a key's order.
struct RecordFile::Position {
  enum class Pos { None, Start, End, Before, After };
  int key = -1;
  Pos pos = Pos::None;
  KeyValue at;  // before or after the entry (at, at_rp)
  int64_t at_rp = 0;
  bool stepped_back = false;  // the last step read with previous()
};

struct RecordFile::Impl {
  using Pos = Position::Pos;

  std::shared_ptr<Connection> connection;
  std::unique_ptr<Table> table;
  int reader = 0;

  Position here;
  // A walk of the table is open, and which way it reads, while the direction
  // holds.
  bool streaming = false;
  bool stream_forward = false;
  // The fields a walk reads into the buffer (FieldsRead); none: every field.
  std::optional<std::vector<int>> narrow;

  // The record as read last (RecordFile::as_read), while as_read_kept; the
  // copy keeps its room from record to record.
  std::optional<RecordCopy> as_read;
  bool as_read_kept = false;
  // The write lock the database was held under when the record was read
  // (Connection::write_lock_held): while it is still held, no other program
  // can have changed the record.
  int64_t as_read_under = 0;
  // The Snapshots of the file that are open, the innermost last.
  std::vector<Snapshot*> snapshots;
  // When the last write was made (CommittedWrite::order).
  int64_t written_at = 0;
  // Lives as long as the file: a follow-up of a write that runs at the commit
  // finds out whether the file is still there.
  std::shared_ptr<int> life = std::make_shared<int>(0);

  void end_walk() {
    if (streaming) table->end_walk();
    streaming = false;
  }
};

// The write watcher (RecordFile::set_write_watcher), empty when none.
std::function<void(const RecordFile::CommittedWrite&)>& write_watcher();

// After a failure: true when it was another program's write holding the
// database beyond the wait and the busy prompt says to try again (an open,
// which may not give up, always tries again while there is a prompt).
bool retry_when_busy(const Failure& f, const std::string& database, bool may_give_up = true);

}  // namespace inv::rt

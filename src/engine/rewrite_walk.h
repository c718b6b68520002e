#pragma once
// A write rule that rewrites every record of a stretch of a key (the items of
// a location, of a policy): the records are read in the key's order from a
// position while they belong, a few at a time, and each is rewritten while
// the database still holds its pages. A rewritten record may move in the key:
// the walk goes on after the last record it read, wherever that went. The
// file's buffer, record pointer and position come back as they were.
#include <cstdint>
#include <functional>

#include "platform/kit/work_progress.h"
#include "platform/runtime/records/record_file.h"

namespace inv::engine {

// position: puts the file before the first record of the stretch; belongs:
// the record just read is one of it; change: alters the record in the buffer
// before it is put back. With a progress, each record rewritten is a step of
// total; Esc there ends the walk with kit::STOPPED, for the caller to roll
// back. 0 or the file error code of the first failure.
int rewrite_in_key_order(rt::RecordFile& file, const rt::Key& key, const std::function<void()>& position,
                         const std::function<bool()>& belongs, const std::function<void()>& change,
                         kit::WorkProgress* progress = nullptr, int64_t total = -1);

// The records whose key begins with value (its first part): the total a
// rule's progress counts to. The file's buffer, record pointer and position
// come back as they were; a failed read stops the program.
int64_t count_with_first_part(rt::RecordFile& file, const rt::Key& key, const rt::KeyPart& value);

// A write rule that deletes every record of a stretch of a key (the dated
// tasks of an item, the lines of a claim): their pointers are read first, as
// the walk would move under the deletes, then each record is read again and
// `remove` deletes it, with what goes with it (0 or a file error code). The
// file's buffer, record pointer and position come back as they were. With a
// progress, each record deleted is a step of them all; Esc there ends the
// walk with kit::STOPPED. 0 or the file error code of the first failure.
int delete_in_key_order(rt::RecordFile& file, const std::function<void()>& position,
                        const std::function<bool()>& belongs, const std::function<int()>& remove,
                        kit::WorkProgress* progress = nullptr);

}  // namespace inv::engine

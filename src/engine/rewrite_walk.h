#pragma once
// Write rules over a stretch of a key: rewriting or deleting its records.
#include <cstdint>
#include <functional>

#include "platform/kit/work_progress.h"
#include "platform/runtime/records/record_file.h"

namespace inv::engine {

// A write rule that rewrites every record whose key's first part equals
// value (the items of a location, of a policy): their pointers are read
// first, in the key's order from its index alone, then each record is read
// whole and rewritten, in record-pointer order. The file's buffer, record
// pointer and position come back as they were. change alters the record in
// the buffer before it is put back. With a progress, each record rewritten
// is a step of them all; Esc there ends the walk with kit::STOPPED, for the
// caller to roll back. 0 or the file error code of the first failure.
int rewrite_with_first_part(rt::RecordFile& file, const rt::Key& key, const rt::KeyPart& value,
                            const std::function<void()>& change, kit::WorkProgress* progress = nullptr);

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

#include "engine/rewrite_walk.h"

#include <algorithm>
#include <vector>

#include "engine/file_errors.h"
#include "platform/runtime/records/key_codec.h"

namespace inv::engine {

int rewrite_with_first_part(rt::RecordFile& file, const rt::Key& key, const rt::KeyPart& value,
                            const std::function<void()>& change, kit::WorkProgress* progress, int64_t total) {
  rt::RecordFile::Snapshot keep(file);
  const rt::FileDef& def = file.def();
  const rt::KeyPart part = rt::part_for(def.fields[static_cast<std::size_t>(key.def().parts.front())], value);
  int64_t done = 0;
  if (progress && !progress->step(done, total)) return kit::STOPPED;
  // Every pointer first, from the index alone (the key walked says whether
  // an entry belongs, not the buffer): a rewritten record moves in the key.
  std::vector<int32_t> pointers;
  {
    rt::RecordFile::FieldsRead pointers_only(file, {});
    file.set(key, rt::KeyValue{{value}});
    for (file.next(); !ended(file) && file.walked_key().parts.front() == part; file.next())
      pointers.push_back(file.pointer());
  }
  // No read is left stepping through the key while its records are rewritten.
  file.set_start(key);
  // In the order the table keeps them: each of its pages is then written
  // once, where the key's order would come back to it again and again.
  std::sort(pointers.begin(), pointers.end());
  for (int32_t p : pointers) {
    file.change(p, change);
    if (file.error()) return file.error();
    if (progress && !progress->step(++done, total)) return kit::STOPPED;
  }
  return 0;
}

int64_t count_with_first_part(rt::RecordFile& file, const rt::Key& key, const rt::KeyPart& value) {
  rt::RecordFile::Snapshot keep(file);
  int64_t n = 0;
  if (file.each_with_first_part(key, value, {}, [&n] { ++n; })) stop_on_error(file);
  return n;
}

int delete_in_key_order(rt::RecordFile& file, const std::function<void()>& position,
                        const std::function<bool()>& belongs, const std::function<int()>& remove,
                        kit::WorkProgress* progress) {
  rt::RecordFile::Snapshot keep(file);
  std::vector<int32_t> pointers;
  position();
  for (file.next(); !ended(file) && belongs(); file.next()) pointers.push_back(file.pointer());
  const auto total = static_cast<int64_t>(pointers.size());
  int64_t done = 0;
  if (progress && !progress->step(done, total)) return kit::STOPPED;
  for (int32_t p : pointers) {
    file.get(p);
    if (file.error()) return file.error();
    if (int e = remove()) return e;
    if (progress && !progress->step(++done, total)) return kit::STOPPED;
  }
  return 0;
}

}  // namespace inv::engine

#include "engine/rewrite_walk.h"

#include <algorithm>
#include <vector>

#include "engine/file_errors.h"

namespace inv::engine {

int rewrite_with_first_part(rt::RecordFile& file, const rt::Key& key, const rt::KeyPart& value,
                            const std::function<void()>& change, kit::WorkProgress* progress) {
  rt::RecordFile::Snapshot keep(file);
  if (progress && !progress->step(0, -1)) return kit::STOPPED;
  // Every pointer first, from the key's index alone: a rewritten record
  // moves in the key.
  std::vector<int32_t> pointers;
  if (file.each_pointer(key, &value, [&pointers](int32_t p) {
        pointers.push_back(p);
        return true;
      }))
    return file.error();
  // In the order the table keeps them: each of its pages is then written
  // once, where the key's order would come back to it again and again.
  std::sort(pointers.begin(), pointers.end());
  const auto total = static_cast<int64_t>(pointers.size());
  int64_t done = 0;
  for (int32_t p : pointers) {
    file.change(p, change);
    if (file.error()) return file.error();
    if (progress && !progress->step(++done, total)) return kit::STOPPED;
  }
  return 0;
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

#include "engine/rewrite_walk.h"

#include <vector>

#include "engine/file_errors.h"

namespace inv::engine {

int rewrite_in_key_order(rt::RecordFile& file, const rt::Key& key, const std::function<void()>& position,
                         const std::function<bool()>& belongs, const std::function<void()>& change,
                         kit::WorkProgress* progress, int64_t total) {
  rt::RecordFile::Snapshot keep(file);
  constexpr std::size_t CHUNK = 256;
  std::vector<int32_t> pointers;
  int64_t done = 0;
  if (progress && !progress->step(done, total)) return kit::STOPPED;
  position();
  for (;;) {
    // The pointers of a chunk first: a rewritten record moves in the key being walked.
    pointers.clear();
    for (file.next(); !ended(file) && belongs(); file.next()) {
      pointers.push_back(file.pointer());
      if (pointers.size() == CHUNK) break;
    }
    // The walk's place is kept as a position, so that no read is left
    // stepping through the key while its records are rewritten.
    bool more = pointers.size() == CHUNK;
    rt::KeyValue last_value = more ? file.key_value(key) : rt::KeyValue{};
    int32_t last = more ? file.pointer() : 0;
    if (more)
      file.reset(key, last_value, last);
    else
      file.set_start(key);
    for (int32_t p : pointers) {
      file.get(p);
      if (file.error()) return file.error();
      change();
      file.put();
      if (file.error()) return file.error();
      if (progress && !progress->step(++done, total)) return kit::STOPPED;
    }
    if (!more) return 0;
    // On after the entry last read: it may still stand there (a change that
    // kept its key), or the next record stands there now.
    file.next();
    if (!ended(file) && file.pointer() != last) file.reset(key, last_value, last);
  }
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

/*
 * Keeps, for each file, a sorted list of tagged record pointers without duplicates, and the key
 * order chosen for it. Single untags are only noted in a second list; settled() takes them out in
 * one pass before the pointers are next read or added to. One queue serves the whole process
 * through tag_queue(), and the functions at the end list its tags in key order or pointer order.
 */
#include "platform/runtime/records/tag_queue.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "platform/runtime/records/key_codec.h"
#include "platform/runtime/records/record_file.h"

namespace inv::rt {

namespace {

// Many pointers lie close together (Tag all over a million records brings
// them in key order): a bitmap of their span sorts them in one pass and a
// few bytes a pointer, where a comparison sort of them took longer than
// reading them.
void sort_unique(std::vector<int32_t>& v) {
  constexpr std::size_t MANY = 1 << 16;
  if (v.size() >= MANY) {
    const auto [low, high] = std::minmax_element(v.begin(), v.end());
    // The span is worked out in 64 bits because the distance between two int32_t values can
    // overflow 32.
    const int64_t from = *low;
    const auto span = static_cast<uint64_t>(static_cast<int64_t>(*high) - from + 1);
    // This bounds the bitmap at about 8 bytes a pointer: 100,000 pointers may span up to 6,400,000
    // values, which is 800,000 bytes. Pointers more scattered than that go to the plain sort.
    if (span <= 64 * static_cast<uint64_t>(v.size())) {
      std::vector<uint64_t> bits((span + 63) / 64);
      for (int32_t x : v) {
        const auto at = static_cast<uint64_t>(x - from);
        // With from 100, pointer 170 is at 70: word 1, bit 6, read back below as 100 + 64 + 6.
        // Duplicates set the same bit and so vanish.
        bits[at >> 6] |= uint64_t{1} << (at & 63);
      }
      std::size_t n = 0;
      // Clearing the lowest set bit each time yields the pointers in ascending order. There are
      // never more bits than values, so v can be overwritten in place.
      for (std::size_t w = 0; w < bits.size(); ++w)
        for (uint64_t word = bits[w]; word; word &= word - 1)
          v[n++] = static_cast<int32_t>(from + static_cast<int64_t>(w * 64 + static_cast<unsigned>(__builtin_ctzll(word))));
      v.resize(n);
      return;
    }
  }
  std::sort(v.begin(), v.end());
  v.erase(std::unique(v.begin(), v.end()), v.end());
}

}  // namespace

TagQueue::FileTags* TagQueue::settled(const std::string& file) const {
  auto it = files_.find(file);
  if (it == files_.end()) return nullptr;
  FileTags& t = it->second;
  if (!t.untagged.empty()) {
    sort_unique(t.untagged);
    std::vector<int32_t> kept;
    kept.reserve(t.pointers.size() - std::min(t.pointers.size(), t.untagged.size()));
    // Both lists must be sorted here: 3, 5, 8 without 5 leaves 3, 8.
    std::set_difference(t.pointers.begin(), t.pointers.end(), t.untagged.begin(), t.untagged.end(),
                        std::back_inserter(kept));
    t.pointers = std::move(kept);
    t.untagged.clear();
  }
  return &t;
}

bool TagQueue::contains(const std::string& file, int32_t record_pointer) const {
  const FileTags* t = settled(file);
  return t && std::binary_search(t->pointers.begin(), t->pointers.end(), record_pointer);
}

void TagQueue::tag(const std::string& file, int32_t record_pointer) {
  // Pending untags must be applied first, or a pointer untagged and then tagged again would be
  // dropped by the next settling.
  settled(file);
  auto& v = files_[file].pointers;
  auto at = std::lower_bound(v.begin(), v.end(), record_pointer);
  if (at == v.end() || *at != record_pointer) v.insert(at, record_pointer);
}

void TagQueue::untag(const std::string& file, int32_t record_pointer) {
  auto it = files_.find(file);
  if (it == files_.end()) return;
  FileTags& t = it->second;
  // The pointer stays in the list until settling, so untagging many records does not shift the
  // vector each time. Untagging one twice only notes it twice, which sort_unique folds.
  if (std::binary_search(t.pointers.begin(), t.pointers.end(), record_pointer)) t.untagged.push_back(record_pointer);
}

bool TagQueue::flip(const std::string& file, int32_t record_pointer) {
  if (contains(file, record_pointer)) {
    untag(file, record_pointer);
    return false;
  }
  tag(file, record_pointer);
  return true;
}

void TagQueue::tag_all(const std::string& file, std::vector<int32_t> record_pointers) {
  settled(file);
  auto& v = files_[file].pointers;
  if (v.empty())
    v = std::move(record_pointers);
  else
    v.insert(v.end(), record_pointers.begin(), record_pointers.end());
  // The pointers given may come in any order and repeat tagged ones; sorting restores what the
  // binary searches rely on.
  sort_unique(v);
}

void TagQueue::flip_all(const std::string& file, std::vector<int32_t> record_pointers) {
  settled(file);
  // A pointer given twice must flip once, so duplicates go first. Tagged 2, 5 flipped with 5, 9
  // gives 2, 9.
  sort_unique(record_pointers);
  auto& v = files_[file].pointers;
  // Tagged in one and not the other: the symmetric difference.
  std::vector<int32_t> flipped;
  flipped.reserve(v.size() + record_pointers.size());
  std::set_symmetric_difference(v.begin(), v.end(), record_pointers.begin(), record_pointers.end(),
                                std::back_inserter(flipped));
  v = std::move(flipped);
}

// The chosen order goes with the tags, so order() returns -1 afterwards.
void TagQueue::clear(const std::string& file) { files_.erase(file); }

void TagQueue::clear() { files_.clear(); }

int TagQueue::count(const std::string& file) const {
  const FileTags* t = settled(file);
  return t ? static_cast<int>(t->pointers.size()) : 0;
}

// The reference is to the queue's own list, so later tagging or clearing changes or ends it; copy
// it to keep it.
const std::vector<int32_t>& TagQueue::pointers(const std::string& file) const {
  static const std::vector<int32_t> none;
  const FileTags* t = settled(file);
  return t ? t->pointers : none;
}

void TagQueue::set_order(const std::string& file, int key_index) { files_[file].order = key_index; }

int TagQueue::order(const std::string& file) const {
  auto it = files_.find(file);
  return it == files_.end() ? -1 : it->second.order;
}

TagQueue& tag_queue() {
  static TagQueue queue;
  return queue;
}

std::vector<int32_t> tagged_in_key_order(RecordFile& file, const Key& key) {
  // Only the key's columns of each record are read, all in one read and in
  // record-pointer order (the order of the table on disk); the values are
  // sorted by their bytes.
  RecordFile::Snapshot keep(file);
  auto found = file.stored_keys(tag_queue().pointers(file.tag_file()), key);
  std::vector<std::pair<std::string, int32_t>> placed(found.size());
  for (std::size_t i = 0; i < found.size(); ++i) {
    sortable_into(placed[i].first, found[i].second);
    placed[i].second = found[i].first;
  }
  // Pairs compare by key bytes and then by pointer, so records with equal keys come out in pointer
  // order.
  std::sort(placed.begin(), placed.end());
  std::vector<int32_t> order;
  order.reserve(placed.size());
  for (const auto& p : placed) order.push_back(p.second);
  return order;
}

std::vector<int32_t> tagged_in_table_order(RecordFile& file) {
  int key = tag_queue().order(file.tag_file());
  // A negative order means that no key was chosen, and the list is already in pointer order; 0 is
  // a real key index.
  if (key < 0) return tag_queue().pointers(file.tag_file());
  return tagged_in_key_order(file, Key{&file.def(), key});
}

}  // namespace inv::rt

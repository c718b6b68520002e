#include "platform/runtime/records/tag_queue.h"

#include <algorithm>
#include <utility>

#include "platform/runtime/records/key_codec.h"
#include "platform/runtime/records/record_file.h"

namespace inv::rt {

namespace {

void sort_unique(std::vector<int32_t>& v) {
  std::sort(v.begin(), v.end());
  v.erase(std::unique(v.begin(), v.end()), v.end());
}

}  // namespace

bool TagQueue::contains(const std::string& file, int32_t record_pointer) const {
  auto it = files_.find(file);
  return it != files_.end() && std::binary_search(it->second.begin(), it->second.end(), record_pointer);
}

void TagQueue::tag(const std::string& file, int32_t record_pointer) {
  auto& v = files_[file];
  auto at = std::lower_bound(v.begin(), v.end(), record_pointer);
  if (at == v.end() || *at != record_pointer) v.insert(at, record_pointer);
}

void TagQueue::untag(const std::string& file, int32_t record_pointer) {
  auto it = files_.find(file);
  if (it == files_.end()) return;
  auto& v = it->second;
  auto at = std::lower_bound(v.begin(), v.end(), record_pointer);
  if (at != v.end() && *at == record_pointer) v.erase(at);
  if (v.empty()) files_.erase(it);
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
  auto& v = files_[file];
  v.insert(v.end(), record_pointers.begin(), record_pointers.end());
  sort_unique(v);
  if (v.empty()) files_.erase(file);
}

void TagQueue::flip_all(const std::string& file, std::vector<int32_t> record_pointers) {
  sort_unique(record_pointers);
  auto& v = files_[file];
  // Tagged in one and not the other: the symmetric difference.
  std::vector<int32_t> flipped;
  flipped.reserve(v.size() + record_pointers.size());
  std::set_symmetric_difference(v.begin(), v.end(), record_pointers.begin(), record_pointers.end(),
                                std::back_inserter(flipped));
  v = std::move(flipped);
  if (v.empty()) files_.erase(file);
}

void TagQueue::clear(const std::string& file) { files_.erase(file); }

void TagQueue::clear() { files_.clear(); }

int TagQueue::count(const std::string& file) const {
  auto it = files_.find(file);
  return it == files_.end() ? 0 : static_cast<int>(it->second.size());
}

const std::vector<int32_t>& TagQueue::pointers(const std::string& file) const {
  static const std::vector<int32_t> none;
  auto it = files_.find(file);
  return it == files_.end() ? none : it->second;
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
  std::sort(placed.begin(), placed.end());
  std::vector<int32_t> order;
  order.reserve(placed.size());
  for (const auto& p : placed) order.push_back(p.second);
  return order;
}

}  // namespace inv::rt

#pragma once
// Ordered in-memory lists: add at a position or at the end; entry n; delete
// (error 30 when there is none); find; count; free. Positions are 1-based as
// the procedures count them.
#include <algorithm>
#include <cstddef>
#include <vector>

namespace inv::rt {

constexpr int ENTRY_NOT_FOUND = 30;

template <typename T>
class OrderedList {
 public:
  int error() const { return error_; }
  int count() const { return static_cast<int>(items_.size()); }
  void free() {
    items_.clear();
    error_ = 0;
  }

  // At position n (1..count+1); beyond the end it appends.
  void add_at(int n, const T& item) {
    n = std::clamp(n, 1, count() + 1);
    items_.insert(items_.begin() + (n - 1), item);
    error_ = 0;
  }
  void add(const T& item) {
    items_.push_back(item);
    error_ = 0;
  }
  const T* at(int n) const {
    return (n < 1 || n > count()) ? nullptr : &items_[static_cast<std::size_t>(n - 1)];
  }
  bool del(int n) {
    if (n < 1 || n > count()) {
      error_ = ENTRY_NOT_FOUND;
      return false;
    }
    items_.erase(items_.begin() + (n - 1));
    error_ = 0;
    return true;
  }
  // Position of the first entry for which match is true, 0 when none.
  template <typename Pred>
  int find(Pred match) const {
    for (std::size_t i = 0; i < items_.size(); ++i)
      if (match(items_[i])) return static_cast<int>(i) + 1;
    return 0;
  }

  const std::vector<T>& items() const { return items_; }

 private:
  std::vector<T> items_;
  int error_ = 0;
};

}  // namespace inv::rt

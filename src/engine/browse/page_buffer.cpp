/*
 * Keeps the page within its capacity: a row added to a full page pushes one off the far end, so A
 * B C with capacity 3 becomes B C D after append(D).
 */
#include "engine/browse/page_buffer.h"

namespace inv::engine {

PageRow* PageBuffer::row(int n) {
  return const_cast<PageRow*>(static_cast<const PageBuffer*>(this)->row(n));
}

bool PageBuffer::append(const PageRow& r) {
  rows_.add(r);
  if (rows_.count() <= capacity_) return false;
  rows_.del(1);
  return true;
}

bool PageBuffer::prepend(const PageRow& r) {
  rows_.add_at(1, r);
  if (rows_.count() <= capacity_) return false;
  rows_.del(rows_.count());
  return true;
}

int PageBuffer::find(int32_t pointer) const {
  return rows_.find([pointer](const PageRow& r) { return r.pointer == pointer; });
}

}  // namespace inv::engine

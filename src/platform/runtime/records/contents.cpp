/*
 * Reads and writes content parts through a ContentStore that is opened on first use and then kept.
 * Reads and writes alike start with connect() and leave their outcome in error_ and detail_.
 * Writes also pass through write(), which puts one store call between begin_write and end_write.
 */
#include "platform/runtime/records/contents.h"

#include "platform/runtime/records/transaction_scope.h"

namespace inv::rt {

Contents::Contents(const RecordFile& beside) : path_(beside.path()) {}
Contents::Contents(std::string path) : path_(std::move(path)) {}
Contents::~Contents() = default;

std::string Contents::error_text() const {
  std::string t = ::inv::rt::error_text(error_);
  return detail_.empty() ? t : t + ": " + detail_;
}

void Contents::fail(const Failure& f) {
  error_ = f.code;
  detail_ = f.detail;
}

// A failed attempt leaves store_ empty, so the next operation tries to connect again.
bool Contents::connect() {
  fail({});
  if (store_) return true;
  Backend& backend = backend_for(path_);
  Failure f;
  connection_ = backend.connect(path_, false, f);
  if (!connection_) {
    fail(f);
    return false;
  }
  store_ = backend.content_store(connection_);
  return true;
}

void Contents::write(const std::function<Failure(ContentStore&)>& run) {
  if (!connect()) return;
  Failure f = connection_->begin_write();
  // When begin_write fails, neither run nor end_write is called.
  if (!f.code) {
    f = run(*store_);
    Failure end = connection_->end_write(f.code == 0);
    // The first failure wins: one from end_write is kept only if run succeeded.
    if (!f.code) f = end;
  }
  // Contents have no refused writes: any failure leaves the rule nothing to keep.
  if (f.code && transaction_scope::open()) transaction_scope::failed(f, true);
  fail(f);
}

void Contents::put(const std::string& digest, int32_t part, std::span<const uint8_t> bytes) {
  write([&](ContentStore& s) { return s.put(digest, part, bytes); });
}

void Contents::erase(const std::string& digest) {
  write([&](ContentStore& s) { return s.erase(digest); });
}

bool Contents::get(const std::string& digest, int32_t part, std::vector<uint8_t>& bytes) {
  if (!connect()) return false;
  fail(store_->get(digest, part, bytes));
  return error_ == 0;
}

ContentSize Contents::size(const std::string& digest) {
  ContentSize s;
  // A failed connection also gives parts 0, as absent content does; error() tells the two apart.
  if (connect()) fail(store_->size(digest, s.parts, s.bytes));
  return s;
}

void Contents::each(const std::function<bool(const std::string&, const ContentSize&)>& visit) {
  if (!connect()) return;
  fail(store_->each([&](const std::string& digest, int32_t parts, int64_t bytes) {
    return visit(digest, ContentSize{parts, bytes});
  }));
}

}  // namespace inv::rt

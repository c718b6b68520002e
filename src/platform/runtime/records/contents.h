#pragma once
// File contents kept in a database beside its records (backend.h's
// ContentStore): each content named by the SHA-256 digest of its bytes and
// stored in parts. Writes follow the record files' write rules: each is
// committed when it returns, or with the open Transaction, which a failed
// write dooms. Every operation sets error() (0 when it succeeded).
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/runtime/records/backend.h"
#include "platform/runtime/records/record_file.h"

namespace inv::rt {

struct ContentSize {
  int32_t parts = 0;  // 0: no such content
  int64_t bytes = 0;
};

class Contents {
 public:
  // The contents of the database that holds `beside`.
  explicit Contents(const RecordFile& beside);
  // The contents of the database file at path.
  explicit Contents(std::string path);
  ~Contents();
  Contents(const Contents&) = delete;
  Contents& operator=(const Contents&) = delete;

  // Stores one part (replacing a part of that number).
  void put(const std::string& digest, int32_t part, std::span<const uint8_t> bytes);
  // Removes every part of the content.
  void erase(const std::string& digest);
  // One part into bytes: true, or false with 35 when there is none (or the
  // read failed: error() says).
  bool get(const std::string& digest, int32_t part, std::vector<uint8_t>& bytes);
  ContentSize size(const std::string& digest);
  // Every content in digest order; visit returns false to end the pass.
  void each(const std::function<bool(const std::string& digest, const ContentSize& size)>& visit);

  int error() const { return error_; }
  std::string error_text() const;

 private:
  bool connect();
  void fail(const Failure& f);
  void write(const std::function<Failure(ContentStore&)>& run);

  std::string path_;
  std::shared_ptr<Connection> connection_;
  std::unique_ptr<ContentStore> store_;
  int error_ = 0;
  std::string detail_;
};

}  // namespace inv::rt

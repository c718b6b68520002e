/*
 * Takes a lock on a file beside the database and hands it back inside an object that owns it, so
 * the lock object lives as long as the caller keeps the result. A null result comes with the
 * reason in f.
 */
#include "platform/runtime/records/sqlite/use_lock.h"

#include <cerrno>
#include <filesystem>

#include "platform/runtime/os/lock_file.h"
#include "platform/runtime/records/sqlite/connection.h"

namespace inv::rt::sqlite {

namespace {

class FileUseLock final : public UseLock {
 public:
  explicit FileUseLock(std::unique_ptr<LockFile> lock) : lock_(std::move(lock)) {}
  void forget() override { lock_->remove(); }

 private:
  std::unique_ptr<LockFile> lock_;
};

}  // namespace

std::unique_ptr<UseLock> lock_use(const std::string& database, UseLock::Kind kind, int wait_ms, Failure& f) {
  std::filesystem::path path(database);
  path.replace_extension(".lock");
  if (f = make_parent_folders(path.string()); f.code != 0) return nullptr;
  int error = 0;
  auto lock = LockFile::take(path.string(),
                             kind == UseLock::Kind::Shared ? LockFile::Kind::Shared : LockFile::Kind::Exclusive,
                             wait_ms, error);
  if (lock) {
    f = {};
    return std::make_unique<FileUseLock>(std::move(lock));
  }
  // EWOULDBLOCK means someone else holds the lock, so the message names the database; other errors
  // concern the lock file and name its path.
  f = error == EWOULDBLOCK ? Failure{error_code::RECORD_HELD, database + ": in use by another copy of the program"}
                           : errno_failure(error, path.string());
  return nullptr;
}

}  // namespace inv::rt::sqlite

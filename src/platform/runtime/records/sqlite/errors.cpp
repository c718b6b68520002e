/*
 * Turns SQLite result codes and errno values into the run time's Failure, a code together with
 * words for the user. map_sqlite takes part of its words from the connection's last message, so it
 * has to be called before another call on that connection replaces them. When SQLite could not
 * open the file, writable asks the file system whether missing rights are the cause.
 */
#include "platform/runtime/records/sqlite/errors.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace inv::rt {

namespace {

// The folder must be writable too, because SQLite makes its journal beside the database. A file
// that does not exist yet passes, since it can be created there.
bool writable(const std::string& path) {
  std::filesystem::path p(path);
  // A bare name such as data.db has an empty parent path, which access() would refuse; it means
  // the current folder.
  std::filesystem::path folder = p.parent_path().empty() ? std::filesystem::path(".") : p.parent_path();
  if (access(folder.c_str(), W_OK) != 0) return false;
  return access(p.c_str(), F_OK) != 0 || access(p.c_str(), W_OK) == 0;
}

}  // namespace

Failure errno_failure(int err, const std::string& path) {
  switch (err) {
    case EACCES:
    case EPERM:
    case EROFS:
      return {error_code::ACCESS_DENIED, path + ": the folder or file is read-only"};
    case ENOENT:
    case ENOTDIR:
      return {error_code::FILE_NOT_FOUND, path};
    default:
      return {error_code::DISK_FULL, path + ": " + std::strerror(err)};
  }
}

Failure map_sqlite(int rc, sqlite3* db, const std::string& path) {
  // Without a connection the words can come from the code alone.
  std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  auto says = [&msg](const char* words) { return msg.find(words) != std::string::npos; };
  // The low byte is the primary code: SQLITE_IOERR_READ is 266, and 266 & 0xff is 10,
  // SQLITE_IOERR.
  switch (rc & 0xff) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
      return {};
    case SQLITE_CONSTRAINT:
      return {error_code::DUPLICATE_KEY, msg};
    case SQLITE_BUSY:
      return {error_code::RECORD_HELD, path + ": another copy of the program is writing to it"};
    case SQLITE_LOCKED:
      return {error_code::RECORD_HELD, path + ": locked by another reading or writing of this program"};
    case SQLITE_NOTADB:
      return {error_code::BAD_FILE, path + " is not a data file of this program"};
    case SQLITE_CORRUPT:
      return {error_code::BAD_FILE, path + " is damaged (inv check tells more)"};
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return {error_code::ACCESS_DENIED, path + ": the folder or file is read-only"};
    case SQLITE_CANTOPEN:
      // SQLITE_CANTOPEN does not tell a missing path from missing rights, so the rights are looked
      // at first.
      if (!writable(path)) return {error_code::ACCESS_DENIED, path + ": the folder or file is read-only"};
      return {error_code::FILE_NOT_FOUND, path + ": " + msg};
    case SQLITE_ERROR:
      // A table removed since the file was opened: another copy of the
      // program deleted the inventory, or the file was changed by hand.
      if (says("no such table"))
        return {error_code::FILE_NOT_FOUND, path + ": a table is gone (" + msg + "); was the inventory deleted?"};
      if (says("no such column") || says("has no column"))
        return {error_code::BAD_FILE, path + ": a table in it is not one this program made (" + msg + ")"};
      return {error_code::BAD_FILE, path + ": " + msg};
    case SQLITE_FULL:
      return {error_code::DISK_FULL, path + ": the disk is full"};
    case SQLITE_IOERR:
      return {error_code::DISK_FULL, path + ": the disk could not be read or written (" + msg + ")"};
    default:
      return {error_code::DISK_FULL, path + ": " + msg};
  }
}

}  // namespace inv::rt

#pragma once
// A consistent copy of what a working directory keeps, in a folder of its
// own: each database copied with SQLite's online backup (other copies of
// the program may be writing meanwhile), the plain files copied as they
// are. Backups are made from it, and export and check read it, so that
// they see each database as of one moment.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "shell/data_tools/kept_files.h"

namespace inv::shell {

// A folder made for the user alone (0700) in `parent`, removed with all it
// holds when the object goes.
class TempFolder {
 public:
  TempFolder(const std::filesystem::path& parent, const std::string& prefix);
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  // Empty when the folder could not be made (error() says why).
  const std::filesystem::path& path() const { return path_; }
  const std::string& error() const { return error_; }

 private:
  std::filesystem::path path_;
  std::string error_;
};

struct Snapshot {
  std::filesystem::path root;    // the copy: a working directory of its own
  std::vector<KeptFile> files;   // each path in the copy
  std::string error;             // empty when every file was copied
};

// Copies the kept files of the working directory `from` into the empty folder `to`.
Snapshot take_snapshot(const std::filesystem::path& from, const std::filesystem::path& to);

// A snapshot of `from` in a TempFolder of the system's temporary folder,
// removed with the object.
class TempSnapshot {
 public:
  TempSnapshot(const std::filesystem::path& from, const std::string& prefix);
  // Empty when the copy was taken; else why the folder or a file could not be made.
  const std::string& error() const { return snapshot_.error; }
  const Snapshot& snapshot() const { return snapshot_; }

 private:
  TempFolder folder_;
  Snapshot snapshot_;
};

// A message about files in a folder of the program's own making, with that
// folder's name taken out: "DATA/SET00001.db is damaged", never the
// temporary place it was read in.
std::string without_folder(std::string text, const std::filesystem::path& folder);

// Flushes a file, or a folder's entries (after renames in it), to the disk.
bool sync_to_disk(const std::filesystem::path& path);

// The size and SHA-256 of a file; false when it cannot be read.
bool file_digest(const std::filesystem::path& path, uint64_t& size, std::string& sha256);

}  // namespace inv::shell

#pragma once
// Writing and reading a backup: a tar archive with the manifest first, then
// the folders, then every kept file of the working directory.
#include <filesystem>
#include <string>

#include "shell/data_tools/manifest.h"
#include "platform/archive/tar_archive.h"

namespace inv::shell {

struct BackupResult {
  std::string error;  // empty when the backup was written
  Manifest manifest;
};

// A backup of the working directory root in `target`: written under a
// temporary name beside it and renamed into place when whole, so a failed
// backup never replaces a good one.
BackupResult write_backup(const std::filesystem::path& root, const std::filesystem::path& target,
                          archive::Compression compression = archive::Compression::None);

// Reads the archive, checks everything it can before anything is used (the
// manifest's checksum, each file's name, size and SHA-256, the tar format,
// the database structure and each table's records), and leaves the files in
// the empty folder `into`. The manifest, or an error that says what is wrong.
BackupResult unpack_backup(const std::filesystem::path& archive, const std::filesystem::path& into);

}  // namespace inv::shell

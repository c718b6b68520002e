// inv backup [FILE]: one archive of everything the working directory keeps.
#include <filesystem>

#include "shell/command_line.h"
#include "shell/data_tools/backup_file.h"
#include "shell/data_tools/data_tools.h"
#include "shell/data_tools/folder_lock.h"
#include "shell/data_tools/tool_args.h"

namespace inv::shell {

namespace fs = std::filesystem;

// Parses the arguments, settles the target path, takes a shared lock on the working directory and
// leaves the archive itself to write_backup. The lock object lives until run_backup returns, so it
// covers both the copying and the writing. A wrong argument is reported before anything is locked
// or written.
const std::string_view BACKUP_HELP =
    "Usage: inv [--dir DIRECTORY] backup [FILE]\n"
    "\n"
    "Writes one archive of everything the working directory keeps: every\n"
    "inventory, the shared files (file sets, printers, configuration), the help\n"
    "pages, colour sets, help window text, documents and ports file. Each\n"
    "database is copied as one consistent snapshot, also while inv is running\n"
    "on the folder. The archive is a tar file (tar -tvf FILE lists it) that\n"
    "begins with a manifest of each file's size and SHA-256 and each table's\n"
    "number of records.\n"
    "\n"
    "FILE is made or replaced; a folder gets a dated name inside it. Without\n"
    "FILE the archive is inv-backup-YYYYMMDD-HHMMSS.tar in the working\n"
    "directory. A relative FILE is taken from the folder you are in.\n"
    "\n"
    "Exit status: 0 written, 1 it could not be written, 2 a wrong command line.\n";

int run_backup(const std::vector<std::string>& args) {
  constexpr std::string_view name = "backup";
  ToolArgs a = parse_tool_args(args, {});
  if (!a.error.empty()) return usage_error(name, a.error);
  if (a.plain.size() > 1) return usage_error(name, "give one FILE");
  // Built up front because it serves twice: as the default file name and inside a FILE that turns
  // out to be a folder.
  std::string dated = "inv-backup-" + local_stamp() + ".tar";
  fs::path target = a.plain.empty() ? fs::current_path() / dated : user_path(a.plain[0]);
  std::error_code ec;
  // A path that does not exist yet is no directory, so a new FILE is used exactly as typed.
  if (fs::is_directory(target, ec)) target /= dated;

  FolderLock lock;
  if (std::string why = lock_for_reading(lock); !why.empty()) return data_error(name, why);
  BackupResult r = write_backup(".", target);
  if (!r.error.empty()) return data_error(name, r.error);
  int64_t records = 0;
  // Only databases carry table counts; other files raise the file total but add nothing to the
  // records.
  for (const ManifestFile& f : r.manifest.files)
    for (const auto& [table, count] : f.rows) records += count;
  command_out() << "inv backup: " << target.string() << ": " << r.manifest.files.size() << " files, " << records
            << " records\n";
  return 0;
}

}  // namespace inv::shell

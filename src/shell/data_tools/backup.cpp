// inv backup [FILE]: one archive of everything the working directory keeps.
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "reports/routing/disk_target.h"
#include "shell/command_line.h"
#include "shell/data_tools/backup_file.h"
#include "shell/data_tools/data_tools.h"
#include "shell/data_tools/folder_lock.h"
#include "shell/data_tools/tool_args.h"

namespace inv::shell {

namespace fs = std::filesystem;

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
    "directory. A relative FILE is taken from the folder you are in. The\n"
    "program's own files (DATA/, backups/, the help, colour and ports files,\n"
    "the documents) are refused, and so is anything that is not a regular\n"
    "file (a device, a FIFO); a symbolic link to a regular file is followed,\n"
    "and the file it names is replaced.\n"
    "\n"
    "Exit status: 0 written, 1 it could not be written, 2 a wrong command line.\n";

namespace {

// Where the archive may go: a new name in a folder that exists, or a
// regular file to replace that is none of the program's own (the rule a
// report's disk copy follows). A symbolic link is followed to the regular
// file it names: that file is replaced and the link kept, as cp or tar would
// write through it. A folder gets the dated name inside it. Anything else (a
// device, a FIFO, a socket, a link to nothing) is refused. Empty, or why not.
std::string settle_target(fs::path& target, const std::string& dated) {
  const std::string shown = target.string();
  struct stat st {};
  if (::lstat(target.c_str(), &st) != 0) {
    if (errno != ENOENT) return shown + ": " + std::strerror(errno);
    if (std::string own = reports::own_file_refusal(target, shown, ""); !own.empty()) return own;
    fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    struct stat fst {};
    if (::stat(folder.c_str(), &fst) != 0 || !S_ISDIR(fst.st_mode))
      return "the folder " + folder.string() + " does not exist";
    return {};
  }
  if (S_ISLNK(st.st_mode)) {
    if (::stat(target.c_str(), &st) != 0) return shown + " is a symbolic link to nothing: give another name";
    std::error_code ec;
    fs::path real = fs::canonical(target, ec);
    if (ec) return shown + ": " + ec.message();
    target = real;
  }
  if (S_ISDIR(st.st_mode)) {
    target /= dated;
    if (::lstat(target.c_str(), &st) == 0) return target.string() + " is there already: give a name of your own";
    return reports::own_file_refusal(target, target.string(), "");
  }
  if (!S_ISREG(st.st_mode)) return shown + " is not a regular file (a device, a FIFO or a socket): give another name";
  return reports::own_file_refusal(target, shown, "");
}

}  // namespace

int run_backup(const std::vector<std::string>& args) {
  constexpr std::string_view name = "backup";
  ToolArgs a = parse_tool_args(args, {});
  if (!a.error.empty()) return usage_error(name, a.error);
  if (a.plain.size() > 1) return usage_error(name, "give one FILE");
  std::string dated = "inv-backup-" + local_stamp() + ".tar";
  fs::path target = a.plain.empty() ? fs::current_path() / dated : user_path(a.plain[0]);
  if (std::string why = settle_target(target, dated); !why.empty()) return data_error(name, "refused: " + why);

  FolderLock lock;
  if (std::string why = lock_for_reading(lock); !why.empty()) return data_error(name, why);
  BackupResult r = write_backup(".", target);
  if (!r.error.empty()) return data_error(name, r.error);
  int64_t records = 0;
  for (const ManifestFile& f : r.manifest.files)
    for (const auto& [table, count] : f.rows) records += count;
  command_out() << "inv backup: " << target.string() << ": " << r.manifest.files.size() << " files, " << records
            << " records\n";
  return 0;
}

}  // namespace inv::shell

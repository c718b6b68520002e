// inv restore FILE: the working directory as a backup holds it, the files it
// replaces kept aside.
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include <filesystem>

#include "platform/runtime/records/server_choice.h"
#include "shell/command_line.h"
#include "shell/data_tools/backup_file.h"
#include "shell/data_tools/data_tools.h"
#include "shell/data_tools/folder_lock.h"
#include "shell/data_tools/kept_files.h"
#include "shell/data_tools/server_restore.h"
#include "shell/data_tools/snapshot.h"
#include "shell/data_tools/tool_args.h"

namespace inv::shell {

namespace fs = std::filesystem;

const std::string_view RESTORE_HELP =
    "Usage: inv [--dir DIRECTORY] restore FILE\n"
    "\n"
    "Puts back what a backup made with 'inv backup' holds. Before anything in\n"
    "the working directory changes, the archive is checked: its manifest, each\n"
    "file's size and SHA-256, each database's structure and number of records.\n"
    "A damaged archive is refused and nothing is touched.\n"
    "\n"
    "The restore is refused while a copy of inv has the folder open. The files\n"
    "it replaces (DATA/, the help pages, colour sets, help window text,\n"
    "documents and ports file) are kept in before-restore-YYYYMMDD-HHMMSS/ in\n"
    "the working directory: that folder is a working directory of its own, so\n"
    "'inv --dir' on it shows the data as it was, and backing it up and restoring\n"
    "that undoes the restore. A folder that does not exist yet is made, and\n"
    "removed again when the restore is refused. The safety copies, compressed\n"
    "with zstd, are read like any backup.\n"
    "\n"
    "With --server (or INV_SERVER) the inventory's databases go onto the server\n"
    "instead, all at once in one transaction, refused while a copy of inv works\n"
    "in one of its inventories there; the inventory they replace is kept first\n"
    "as the files of DATA/ in before-restore-YYYYMMDD-HHMMSS/.\n"
    "\n"
    "Exit status: 0 restored, 1 refused or failed (the folder as it was), 2 a\n"
    "wrong command line.\n";

namespace {

// The renames of a swap, undone in reverse order when a later one fails.
class Swap {
 public:
  // A rename enters done_ once it has worked, so undo leaves a failed one alone. The error text
  // stays set even after undo; run_restore reads an empty one as success.
  bool move(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec) {
      error_ = from.string() + ": " + ec.message();
      return false;
    }
    done_.emplace_back(from, to);
    return true;
  }
  void undo() {
    std::error_code ec;
    // Latest first, because names are used twice: DATA goes to the keep folder and the staged DATA
    // takes its name, so the new one must leave before the old one can come back.
    for (auto it = done_.rbegin(); it != done_.rend(); ++it) fs::rename(it->second, it->first, ec);
    done_.clear();
  }
  const std::string& error() const { return error_; }

 private:
  std::vector<std::pair<fs::path, fs::path>> done_;
  std::string error_;
};

bool taken(const fs::path& p) {
  std::error_code ec;
  // Looks at the link itself, so a dangling symlink counts as taken too.
  return fs::exists(fs::symlink_status(p, ec));
}

bool same_name_any_case(const std::string& a, const std::string& b) {
  // The characters go in as unsigned char, since std::tolower is undefined for most negative
  // values.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

// The names in a folder, read before any of them moves.
std::vector<fs::path> names_in(const fs::path& folder) {
  std::vector<fs::path> names;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    names.push_back(it->path().filename());
  return names;
}

}  // namespace

// Goes from what can be refused to what must be undone: the checks, the folder lock, the server's
// holds and the unpacking into a staging folder come before the first rename, and the server's
// replacement comes after the last one. From the first rename on, a failure goes through
// swap.undo.
int run_restore(const std::vector<std::string>& args) {
  constexpr std::string_view name = "restore";
  ToolArgs a = parse_tool_args(args, {});
  if (!a.error.empty()) return usage_error(name, a.error);
  if (a.plain.size() != 1) return usage_error(name, "give the FILE to restore");
  fs::path archive = user_path(a.plain[0]);
  std::error_code ec;
  if (std::string why = not_a_file(archive); !why.empty()) return data_error(name, why);

  // Declared before the server and staging objects, so it is destroyed after them and covers the
  // whole restore.
  FolderLock lock(".", FolderLock::Kind::Exclusive);
  if (!lock.held())
    return data_error(name, lock.busy() ? "refused: a copy of inv has " + fs::current_path().string() +
                                              " open (or is taking its safety copy); end it first"
                                        : lock.error());

  // With a server the inventory's databases go there, the rest here.
  std::unique_ptr<ServerRestore> server;
  if (rt::server_chosen()) {
    server = std::make_unique<ServerRestore>();
    if (!server->refused().empty()) return data_error(name, "refused: " + server->refused());
  }

  // Lies inside the working directory so that the renames below stay on one file system, which
  // fs::rename cannot cross.
  TempFolder staging(".", ".inv-restore-");
  if (staging.path().empty()) return data_error(name, staging.error());
  BackupResult unpacked = unpack_backup(archive, staging.path());
  if (!unpacked.error.empty()) return data_error(name, "refused: " + unpacked.error + "; nothing was changed");

  // Whatever the program keeps here goes aside, however its name is cased.
  std::vector<fs::path> present;
  // A DATA folder here is not the inventory while a server holds it.
  for (const fs::path& entry : names_in("."))
    for (const std::string& kept : kept_entries())
      if (same_name_any_case(entry.string(), kept) && !(server && same_name_any_case(kept, "DATA")))
        present.push_back(entry);
  // Stays empty when there is nothing to set aside; remove_keep and the closing message test for
  // that.
  fs::path keep;
  auto remove_keep = [&] {
    if (!keep.empty()) fs::remove_all(keep, ec);
  };
  if (!present.empty() || (server && server->holds_inventory())) {
    keep = "before-restore-" + local_stamp();
    // If before-restore-20261221-101500 exists, the same name with -2 is tried, then -3, with the
    // stamp read afresh each time.
    for (int n = 2; taken(keep); ++n) keep = "before-restore-" + local_stamp() + "-" + std::to_string(n);
    // mkdir fails on a name that already exists, so a folder made since the check above is not
    // merged into; 0700 keeps the old data to its owner.
    if (::mkdir(keep.c_str(), 0700) != 0) return data_error(name, keep.string() + ": " + std::strerror(errno));
  }
  if (server) {
    // The server's databases are copied into keep and the new ones staged before any rename, so a
    // failure here needs no swap.undo.
    std::string failed = server->keep(keep);
    if (failed.empty()) failed = server->stage(staging.path() / "DATA");
    if (!failed.empty()) {
      remove_keep();
      return data_error(name, failed + "; nothing was changed");
    }
    // Its databases are staged on the server by now. Left here, the folder would be moved by the
    // loop below into the working directory, whose own DATA was not set aside.
    fs::remove_all(staging.path() / "DATA", ec);
  }
  Swap swap;
  // p is a bare name as found, so a folder spelled data is kept as keep/data. The first failure
  // ends the loop and leaves swap.error() set.
  for (const fs::path& p : present)
    if (!swap.move(p, keep / p)) break;
  bool moved = swap.error().empty();
  for (const fs::path& entry : names_in(staging.path()))
    if (moved) moved = swap.move(staging.path() / entry, entry);
  std::string failed = moved ? "" : "the files could not be put in place (" + swap.error() + ")";
  // Comes last because swap.undo reverses renames and cannot take back a replacement on the
  // server.
  if (moved && server) failed = server->put_in_place();
  if (!failed.empty()) {
    // Must come before remove_keep: the old files lie in keep until the renames are reversed.
    swap.undo();
    remove_keep();
    return data_error(name, failed + "; the folder" + std::string(server ? " and the server are" : " is") + " as it was");
  }
  sync_to_disk(".");
  if (fs::is_directory("DATA", ec)) sync_to_disk("DATA");
  command_out() << "inv restore: " << archive.string() << " (taken " << unpacked.manifest.taken << ") restored into "
                << fs::current_path().string() << (server ? ", its inventory onto the server" : "") << "\n";
  if (!keep.empty())
    command_out() << (server ? "What it replaced (the server's inventory as the files of DATA/) is in "
                             : "The files it replaced are in ")
                  << (fs::current_path() / keep).string() << "\n";
  return 0;
}

}  // namespace inv::shell

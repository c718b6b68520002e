// inv check: the structure of every database and the data's invariants.
#include <algorithm>
#include <filesystem>

#include "data/databases.h"
#include "data/find_index.h"
#include "data/invariants.h"
#include "platform/runtime/records/reading_only.h"
#include "platform/runtime/os/paths.h"
#include "platform/runtime/records/whole_database.h"
#include "platform/runtime/values/strings.h"
#include "shell/command_line.h"
#include "shell/data_tools/data_tools.h"
#include "shell/data_tools/folder_lock.h"
#include "shell/data_tools/kept_files.h"
#include "shell/data_tools/snapshot.h"
#include "shell/data_tools/tool_args.h"

namespace inv::shell {

namespace fs = std::filesystem;

// Const objects at namespace scope are local to their file by default; the extern declaration in
// data_tools.h is what lets other files link to this one.
const std::string_view CHECK_HELP =
    "Usage: inv [--dir DIRECTORY] check [--repair]\n"
    "\n"
    "Checks the working directory's data: SQLite's integrity_check of every\n"
    "database, then what must hold between the records of each inventory:\n"
    "every item's location and type exist; every claim line's claim and item\n"
    "exist; every note and dated task has its owner; a policy that an item or\n"
    "a claim names exists; identifiers are 1 or more and unique; the copies of\n"
    "names (an item's maker, source and policy type, a policy's carrier) match\n"
    "the records they copy; every attached file's stored bytes give the\n"
    "SHA-256 its link names, every link has its owner and its content, every\n"
    "content a link. Each problem is one line naming the record. Each\n"
    "database is read as of one moment, so the check may run while inv is in\n"
    "use, and it only reads: it works on read-only media too.\n"
    "\n"
    "A data file the program cannot use (a folder or a link to nothing in its\n"
    "place, a file that is not one of its databases) is a problem, and so is\n"
    "a record that no list shows (its name blank), a key column (RP, K_...)\n"
    "that does not match its field, as a row written with sqlite3 may have,\n"
    "text that is not UTF-8 (the record, the field and the byte where it goes\n"
    "wrong) and a find index (Files > Find) that does not hold every record as\n"
    "it stands.\n"
    "\n"
    "  --repair       first writes every key column again from its field, in\n"
    "                 one transaction for each database, and makes each\n"
    "                 inventory's find index again; then checks\n"
    "\n"
    "Exit status: 0 no problems, 1 problems found (or the data cannot be read),\n"
    "2 a wrong command line.\n";

namespace {

// A database the program would open in the working directory, under the
// name it keeps it by, whatever lies there.
struct DataFile {
  // A file from the catalogue's Kit place has its bare file name here, without a folder in front.
  std::string name;  // "DATA/SET00001.db", as the folder spells it
  fs::path path;
};

// Accepts shared.db and "set" with five digits, in either case: SET00001.db is 3 + 5 + 3 = 11
// characters. The length is tested before substr(), and it also passes over companions such as
// SET00001.db-wal.
bool database_name_in_data(const std::string& name) {
  const std::string n = rt::lower(name);
  if (n == "shared.db") return true;
  return n.size() == 11 && n.starts_with("set") && n.ends_with(".db") &&
         n.substr(3, 5).find_first_not_of("0123456789") == std::string::npos;
}

// Finds files by name only and opens none, so entries that cannot be used are listed too and get
// their own line later. What is wrong with the folder itself goes into `problems`, which the
// caller reports.
std::vector<DataFile> data_files(std::vector<std::string>& problems) {
  std::vector<DataFile> out;
  const fs::path data = rt::dos_path("DATA");
  std::error_code ec;
  // symlink_status looks at the link itself, so a DATA that links to nothing is seen and reported,
  // while a DATA that is simply missing is not a problem here.
  if (fs::exists(fs::symlink_status(data, ec)) && !fs::is_directory(data, ec))
    problems.push_back(data.filename().string() + ": is not a folder: the program cannot keep its databases in it");
  // If the folder cannot be opened, ec is set and the loop ends before its first round, without an
  // exception.
  for (fs::directory_iterator it(data, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (database_name_in_data(name)) out.push_back({data.filename().string() + "/" + name, it->path()});
  }
  // A directory is read in no particular order; sorting gives the same report order on each run.
  // The Kit files are appended after this, in catalogue order.
  std::sort(out.begin(), out.end(), [](const DataFile& a, const DataFile& b) { return a.name < b.name; });
  for (const data::CatalogFile& f : data::record_catalog()) {
    if (f.place != data::Place::Kit) continue;
    fs::path p = rt::dos_path(f.kit_file);
    if (fs::exists(fs::symlink_status(p, ec))) out.push_back({p.filename().string(), p});
  }
  return out;
}

// The database of an inventory set, which holds its find index.
bool is_set_database(const DataFile& f) { return rt::lower(f.path.filename().string()).starts_with("set"); }

// What stops the program from using a data file, before its contents: it is
// a folder, a link to nothing, or no regular file.
std::string kind_problem(const fs::path& path) {
  // Follows links, so a link to a regular file is fine. The "link to nothing" answer relies on the
  // caller passing an entry that was found in its folder, as data_files() does.
  std::error_code ec;
  fs::file_status st = fs::status(path, ec);
  if (fs::is_regular_file(st)) return {};
  if (fs::is_directory(st)) return "is a folder, not a database";
  if (!fs::exists(st)) return "is a symbolic link to nothing";
  return "is not a regular file (a FIFO, a device or a socket)";
}

// Rewrites the key columns of every database from their fields; false with
// the message when one cannot be mended (it is then as it was).
bool repair(const std::vector<DataFile>& files) {
  // Databases are mended one after the other and the first failure stops the loop, so those before
  // it stay mended. Files of the wrong kind are passed over without a word, because the check that
  // follows reports them.
  for (const DataFile& f : files) {
    if (!kind_problem(f.path).empty()) continue;
    int64_t repaired = 0;
    rt::Failure failure = rt::repair_key_columns(f.path.string(), repaired);
    if (failure.code != 0) {
      command_err() << "inv check: " << f.name << ": the key columns cannot be mended: " << failure.detail << "\n";
      return false;
    }
    if (repaired > 0)
      command_out() << f.name << ": the key columns of " << repaired << (repaired == 1 ? " record" : " records")
                    << " written again from their fields\n";
    // Only the inventory sets have a find index. It is rebuilt without asking whether it was
    // wrong, unlike the key columns, where a message appears only if a record changed.
    if (!is_set_database(f)) continue;
    failure = data::make_find_index_again(f.path);
    if (failure.code != 0) {
      command_err() << "inv check: " << f.name << ": the find index cannot be made again: " << failure.detail << "\n";
      return false;
    }
    command_out() << f.name << ": the find index made again from every record\n";
  }
  return true;
}

}  // namespace

// Runs in stages, each resting on the one before: list the files, mend them if asked, check each
// database alone, then compare records across databases. A usage error returns before the lock is
// taken.
int run_check(const std::vector<std::string>& args) {
  constexpr std::string_view name = "check";
  std::vector<std::string> rest;
  bool mend = false;
  // --repair is a bare flag and is taken out by hand; what remains goes to the parser, which is
  // given no options to accept. Repeating the flag changes nothing.
  for (const std::string& a : args) {
    if (a == "--repair")
      mend = true;
    else
      rest.push_back(a);
  }
  ToolArgs a = parse_tool_args(rest, {});
  if (!a.error.empty()) return usage_error(name, a.error);
  if (!a.plain.empty()) return usage_error(name, "takes no arguments");
  FolderLock lock;
  if (std::string why = lock_for_reading(lock); !why.empty()) return data_error(name, why);
  if (!data::holds_inventory(".")) return data_error(name, fs::current_path().string() + " holds no inventory");

  std::vector<std::string> problems;
  std::vector<DataFile> files = data_files(problems);
  if (mend && !repair(files)) return EXIT_DATA;

  // Created after the repair, which has to write to the databases, and kept until the function
  // returns.
  rt::ReadingOnly reading;
  // Each problem is written as it is found: a damaged file at a million
  // records may have many.
  std::size_t found = 0;
  // Every problem must go through here: the count decides whether the later stages run, how the
  // last line reads and what the exit status is.
  auto report = [&](const std::string& line) {
    command_out() << line << "\n";
    ++found;
  };
  for (const std::string& p : problems) report(p);
  int databases = 0;
  for (const DataFile& f : files) {
    // Counted before its kind is looked at, so the total includes files that cannot be opened as
    // databases.
    ++databases;
    if (std::string kind = kind_problem(f.path); !kind.empty()) {
      report(f.name + ": " + kind);
      continue;
    }
    std::vector<std::string> structure = rt::database_problems(f.path.string());
    for (const std::string& p : structure) report(f.name + ": " + without_folder(p, fs::current_path()));
    // The next checks read rows, which means little in a database whose structure is damaged.
    if (!structure.empty()) continue;
    // Two kinds of result: the callback gets each problem in the data, while the returned failure
    // says the pass itself could not be carried out. A failed key column pass skips the text pass,
    // and a failure of either ends in the one report below.
    rt::Failure failure = rt::key_column_problems(f.path.string(), [&](const std::string& p) {
      report(f.name + ": " + p + " (inv check --repair writes it again)");
    });
    if (failure.code == 0)
      failure = rt::text_problems(f.path.string(), [&](const std::string& p) { report(f.name + ": " + p); });
    if (failure.code != 0) report(f.name + ": " + without_folder(failure.detail, fs::current_path()));
  }
  std::size_t sets = 0;
  // Relations between records are examined only when every database passed on its own. With one
  // bad file among three, the run ends with "3 databases: 1 problem", and mending that file may
  // bring further problems to light.
  if (found == 0) {
    // Needed only for the closing line without problems; if the checks below find something, the
    // number is not shown.
    sets = data::sets_on_disk(".").size();
    data::each_violation(".", [&](const data::Violation& v) { report(data::violation_line(v)); });
    // The find index last: it is made from the records, whatever they hold.
    for (const DataFile& f : files) {
      if (!is_set_database(f)) continue;
      rt::Failure failure = data::find_index_problems(f.path, [&](const std::string& p) { report(f.name + ": " + p); });
      if (failure.code != 0) report(f.name + ": " + without_folder(failure.detail, fs::current_path()));
    }
  }
  command_out() << "inv check: " << databases << (databases == 1 ? " database" : " databases");
  if (found == 0)
    command_out() << " and " << sets << (sets == 1 ? " inventory" : " inventories") << " checked: no problems\n";
  else
    command_out() << ": " << found << (found == 1 ? " problem\n" : " problems\n");
  // The same status as a failed repair, so a script cannot tell the two apart by status alone.
  return found == 0 ? 0 : EXIT_DATA;
}

}  // namespace inv::shell

// inv check: the structure of every database and the data's invariants.
#include <filesystem>

#include "data/databases.h"
#include "data/invariants.h"
#include "platform/runtime/records/database.h"
#include "platform/runtime/records/whole_database.h"
#include "platform/runtime/values/cp437.h"
#include "shell/command_line.h"
#include "shell/data_tools/data_tools.h"
#include "shell/data_tools/folder_lock.h"
#include "shell/data_tools/kept_files.h"
#include "shell/data_tools/tool_args.h"

namespace inv::shell {

namespace fs = std::filesystem;

const std::string_view CHECK_HELP =
    "Usage: inv [--dir DIRECTORY] check\n"
    "\n"
    "Checks the working directory's data: SQLite's integrity_check of every\n"
    "database, then what must hold between the records of each inventory:\n"
    "every item's location and type exist; every claim line's claim and item\n"
    "exist; every note and dated task has its owner; a policy that an item or\n"
    "a claim names exists; identifiers are 1 or more and unique; the copies of\n"
    "names (an item's maker, source and policy type, a policy's carrier) match\n"
    "the records they copy. Each problem is one line naming the record. Each\n"
    "database is read as of one moment, so the check may run while inv is in\n"
    "use, and it only reads: it works on read-only media too.\n"
    "\n"
    "Exit status: 0 no problems, 1 problems found (or the data cannot be read),\n"
    "2 a wrong command line.\n";

int run_check(const std::vector<std::string>& args) {
  constexpr std::string_view name = "check";
  ToolArgs a = parse_tool_args(args, {});
  if (!a.error.empty()) return usage_error(name, a.error);
  if (!a.plain.empty()) return usage_error(name, "takes no arguments");
  FolderLock lock;
  if (std::string why = lock_for_reading(lock); !why.empty()) return data_error(name, why);
  rt::ReadingOnly reading;

  if (!data::holds_inventory(".")) return data_error(name, fs::current_path().string() + " holds no inventory");
  std::vector<std::string> problems;
  int databases = 0;
  for (const KeptFile& f : kept_files(".")) {
    if (!f.database) continue;
    ++databases;
    for (const std::string& p : rt::database_problems(f.path.string())) problems.push_back(f.name + ": " + p);
  }
  std::size_t sets = 0;
  if (problems.empty()) {
    sets = data::sets_on_disk(".").size();
    for (const data::Violation& v : data::all_violations("."))
      problems.push_back(rt::cp437_to_utf8(data::violation_line(v)));
  }
  for (const std::string& p : problems) command_out() << p << "\n";
  command_out() << "inv check: " << databases << (databases == 1 ? " database" : " databases");
  if (problems.empty())
    command_out() << " and " << sets << (sets == 1 ? " inventory" : " inventories") << " checked: no problems\n";
  else
    command_out() << ": " << problems.size() << (problems.size() == 1 ? " problem\n" : " problems\n");
  return problems.empty() ? 0 : EXIT_DATA;
}

}  // namespace inv::shell

/*
 * Runs an inv subcommand inside the test process with --dir put before its arguments, collects
 * both output streams, and sets the working directory to home before the captured text and status
 * are handed back.
 */
#include "shell/data_tools/run_inv.h"

#include <sstream>

#include "shell/command_line.h"
#include "shell/subcommands.h"

namespace inv::test {

int run_inv(const std::filesystem::path& folder, const std::vector<std::string>& args,
            const std::filesystem::path& home, std::string* said) {
  std::ostringstream out, err;
  std::vector<std::string> all = {"--dir", folder.string()};
  all.insert(all.end(), args.begin(), args.end());
  int status = shell::run_command_line(all, shell::subcommands(), [] { return 99; }, out, err);
  std::filesystem::current_path(home);
  if (said) *said = out.str() + err.str();
  return status;
}

}  // namespace inv::test

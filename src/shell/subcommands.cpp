#include "shell/subcommands.h"

namespace inv::shell {

const std::vector<Subcommand>& subcommands() {
  // One entry per subcommand: {name, arguments, summary, run}.
  static const std::vector<Subcommand> table = {};
  return table;
}

}  // namespace inv::shell

#pragma once
// The subcommands of the command line (inv SUBCOMMAND ...): each one entry,
// run in the working directory without a terminal.
#include <vector>

#include "shell/command_line.h"

namespace inv::shell {

const std::vector<Subcommand>& subcommands();

}  // namespace inv::shell

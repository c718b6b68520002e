#pragma once
// The environment and other programs run with the kit's files closed.
#include <string>
#include <vector>

namespace inv::kit {

std::string ENVIRONMENT(const std::string& name);
// Runs a command with the kit's files closed, the screen saved and restored.
int LPMRUN(const std::vector<std::string>& argv);

}  // namespace inv::kit

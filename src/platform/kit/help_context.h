#pragma once
// The help context: the current procedure name and help label, which
// select the help lines at the foot of the screen.
#include <string>

namespace inv::kit {

struct HelpContext {
  std::string procedure;
  std::string label;
};
HelpContext& help_context();

}  // namespace inv::kit

/*
 * Tells the user in a message box that a feature is missing.
 */
#include "platform/kit/boxes.h"
#include "shell/shell.h"

namespace inv::shell {

void not_available(const std::string& feature) { kit::MESSAGE(feature + " is not available yet."); }

}  // namespace inv::shell

#pragma once
// The kit's own screens show their help lines while they are open.
#include <optional>
#include <string>

#include "platform/kit/help.h"
#include "platform/kit/help_context.h"
#include "platform/runtime/screen/window.h"

namespace inv::kit {

// Sets the help context to the kit's procedure "ZUV" and the label and shows
// its help lines; puts back the context and what lay under the lines.
class KitHelp {
 public:
  explicit KitHelp(const std::string& label);
  ~KitHelp();
  KitHelp(const KitHelp&) = delete;
  KitHelp& operator=(const KitHelp&) = delete;

 private:
  HelpContext saved_;
  std::string saved_label_;
  std::optional<rt::Window> cover_;
};

// The label that LOGIXHELP showed last (the help editor edits that page).
const std::string& shown_help_label();
// Rows of the help lines: 26-h to 25.
int first_help_row();

}  // namespace inv::kit

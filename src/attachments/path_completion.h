#pragma once
// Tab in a field that takes a path: the last part of the typed path is
// completed from the names in its folder, as a shell completes it.
#include <string>
#include <string_view>
#include <vector>

namespace inv::attachments {

struct Completion {
  // The text completed: with the one name of its folder that begins with
  // the typed part (a folder's with "/" after it), or as far as all the
  // names that begin so agree. Unchanged when none does.
  std::string text;
  // The names that begin so, when there are several, in order (folders
  // with "/" after them).
  std::vector<std::string> choices;
};

Completion complete_path(std::string_view typed);

}  // namespace inv::attachments

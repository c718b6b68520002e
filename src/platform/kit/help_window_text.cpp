/*
 * Cuts one named page out of the help text, reading no further than the next page mark after it.
 */
#include "platform/kit/help_window_text.h"

#include <sstream>

#include "platform/runtime/values/strings.h"

namespace inv::kit {

std::optional<std::vector<std::string>> help_page_text(std::string_view file_text, std::string_view page) {
  std::istringstream in{std::string(file_text)};
  std::string line;
  std::optional<std::vector<std::string>> found;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("@@", 0) == 0) {
      if (found) break;
      std::string name = line.substr(2);
      std::size_t start = name.find_first_not_of(' ');
      name = start == std::string::npos ? std::string() : name.substr(start);
      // A page without text still counts as found, and the first of two pages with the same name
      // wins.
      if (rt::equal_nocase(name, page)) found.emplace();
      continue;
    }
    if (found) found->push_back(line);
  }
  // Blank lines at the page's end go, those within it stay.
  if (found) {
    while (!found->empty() && rt::blank(found->back())) found->pop_back();
  }
  return found;
}

}  // namespace inv::kit

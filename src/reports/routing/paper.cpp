/*
 * Picks the PDF paper afresh on each call, from the environment first.
 */
#include "reports/routing/paper.h"

#include <cstdlib>
#include <sstream>
#include <string>

#include "platform/runtime/os/regular_files.h"
#include "platform/runtime/values/strings.h"

namespace inv::reports {

Paper paper() {
  std::string name;
  if (const char* env = std::getenv("PAPERSIZE")) name = env;
  std::string conf;
  if (name.empty()) rt::read_regular("/etc/papersize", conf);
  std::istringstream lines(conf);
  for (std::string line; name.empty() && std::getline(lines, line);) {
    // A blank line leaves name empty and a leading "#" clears it, so "# a4" followed by "letter"
    // gives LETTER.
    std::istringstream words(line);
    if (words >> name && name.front() == '#') name.clear();
  }
  return rt::equal_nocase(name, "letter") ? LETTER : A4;
}

}  // namespace inv::reports

#include "reports/routing/report_encoding.h"

#include <cctype>
#include <string>

namespace inv::reports {

bool takes_file_bytes(std::string_view encoding) {
  // Names compared as ICU compares them: letter case, '-', '_' and blanks aside.
  std::string name;
  for (char c : encoding)
    if (std::isalnum(static_cast<unsigned char>(c))) name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name == "utf8";
}

}  // namespace inv::reports

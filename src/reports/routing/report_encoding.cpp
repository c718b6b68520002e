#include "reports/routing/report_encoding.h"

#include "platform/runtime/text/code_page.h"
#include "platform/runtime/values/cp437.h"
#include "platform/runtime/values/strings.h"

namespace inv::reports {

// The work file holds code page 437, one byte a character.
std::string report_utf8(std::string_view block) { return rt::cp437_to_utf8(block); }

bool takes_file_bytes(std::string_view encoding) {
  for (const char* same : {"cp437", "ibm-437", "437", "ibm437"})
    if (rt::equal_nocase(encoding, same)) return true;
  return false;
}

}  // namespace inv::reports

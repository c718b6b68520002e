/*
 * Formats a byte count with the largest fitting unit, up to GB.
 */
#include "attachments/limits.h"

#include <cstdio>

namespace inv::attachments {

std::string size_text(int64_t bytes) {
  if (bytes < 1024) return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
  const char* units[] = {"kB", "MB", "GB"};
  double v = static_cast<double>(bytes) / 1024;
  int u = 0;
  while (v >= 1024 && u < 2) {
    v /= 1024;
    ++u;
  }
  char text[32];
  // 46285 bytes give "45.2 kB"; from 100 up the decimal goes, so 153600 give "150 kB".
  std::snprintf(text, sizeof text, v < 100 ? "%.1f %s" : "%.0f %s", v, units[u]);
  return text;
}

}  // namespace inv::attachments

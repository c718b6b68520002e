#include <cstdlib>
#include <fstream>

#include "platform/kit/kit.h"
#include "platform/runtime/values/clock.h"
#include "platform/runtime/values/dates.h"
#include "platform/runtime/values/strings.h"

namespace inv::kit {

namespace {
constexpr int MESSAGE_ROW = 22, MESSAGE_COL = 51, MESSAGE_WIDTH = 30;
constexpr int DATE_COL = 53, TIME_COL = 63, MEMORY_COL = 72, MEMORY_WIDTH = 9;

// Writes text over cells keeping each cell's colours.
void put_keeping_colours(int row, int col, const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    int c = col + static_cast<int>(i);
    rt::screen().put_char(row, c, static_cast<uint8_t>(text[i]), rt::screen().at(row, c).attr);
  }
}

// Free memory as the system counts it available, in megabytes; empty when unknown.
std::string free_memory() {
  std::ifstream in("/proc/meminfo");
  std::string line;
  const std::string name = "MemAvailable:";
  while (std::getline(in, line)) {
    if (line.rfind(name, 0) != 0) continue;
    long long kb = std::atoll(line.c_str() + name.size());
    return std::to_string(kb / 1024) + "M";
  }
  return {};
}
}  // namespace

std::string& message_line() {
  static std::string m;
  return m;
}

void ZUV_IDLE() {
  if (help_context().label == "DididForm")
    put_keeping_colours(MESSAGE_ROW, MESSAGE_COL, rt::pad(message_line(), MESSAGE_WIDTH));
  put_keeping_colours(1, DATE_COL, rt::format_short_date(rt::clock().today()));
  put_keeping_colours(1, TIME_COL, rt::format_time(rt::clock().time_of_day()));
  put_keeping_colours(1, MEMORY_COL, rt::right(free_memory(), MEMORY_WIDTH));
}

}  // namespace inv::kit

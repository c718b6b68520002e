#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "platform/kit/buttons.h"
#include "platform/kit/help_context.h"
#include "platform/kit/idle.h"
#include "platform/runtime/screen/screen.h"
#include "platform/runtime/text/graphemes.h"
#include "platform/runtime/values/clock.h"
#include "platform/runtime/values/dates.h"
#include "platform/runtime/values/strings.h"

namespace inv::kit {

namespace {
constexpr int MESSAGE_ROW = 22, MESSAGE_COL = 51, MESSAGE_WIDTH = 30;
constexpr int DATE_COL = 53, MEMORY_WIDTH = 9;

// Writes text over cells keeping each cell's colours.
void put_keeping_colours(int row, int col, const std::string& text) {
  for (std::string_view g : rt::text::Graphemes(text)) {
    rt::screen().put(row, col, g, rt::screen().at(row, col).attr);
    col += rt::len(g);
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

namespace {
std::function<void()>& watching() {
  static std::function<void()> w;
  return w;
}
}  // namespace

WhileWaiting::WhileWaiting(std::function<void()> watch) : before_(std::move(watching())) {
  watching() = std::move(watch);
}

WhileWaiting::~WhileWaiting() { watching() = std::move(before_); }

void ZUV_IDLE() {
  if (help_context().label == "DididForm")
    put_keeping_colours(MESSAGE_ROW, MESSAGE_COL, rt::pad(message_line(), MESSAGE_WIDTH));
  // Date, time and memory stand at the right of row 1, moved left of any
  // buttons there and shortened (memory first, then time) where they do not fit.
  std::string date = rt::format_short_date(rt::clock().today());
  std::string time = rt::format_time(rt::clock().time_of_day());
  std::string memory = rt::right(free_memory(), MEMORY_WIDTH);
  int end = button_start_after(1, DATE_COL - 12) - 1;
  int start = button_end_before(1, DATE_COL) + 1;
  std::string text = date + "  " + time + " " + memory;
  if (end - start + 1 < rt::len(text)) text = date + "  " + time;
  if (end - start + 1 < rt::len(text)) text = date;
  if (end - start + 1 >= rt::len(text)) put_keeping_colours(1, std::min(DATE_COL, end - rt::len(text) + 1), text);
  if (watching()) watching()();
}

}  // namespace inv::kit

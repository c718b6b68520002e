#include "reports/routing/report_text.h"

#include <cstdint>

namespace inv::reports {

namespace {
constexpr uint8_t TAB = 9, LF = 10, FF = 12, ESC = 27, DEL = 127;
constexpr std::size_t TAB_STOP = 8;
}  // namespace

ReportText read_report_text(std::string_view bytes) {
  ReportText text;
  text.pages.emplace_back();
  std::string line;
  bool line_open = false;  // something was printed since the last line end
  auto end_line = [&] {
    text.pages.back().push_back(line);
    line.clear();
    line_open = false;
  };
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<uint8_t>(bytes[i]);
    if (b == LF) {
      end_line();
    } else if (b == FF) {
      if (line_open) end_line();
      text.pages.emplace_back();
    } else if (b == TAB) {
      line.append(TAB_STOP - line.size() % TAB_STOP, ' ');
      line_open = true;
    } else if (b == ESC) {
      if (i + 1 < bytes.size() && static_cast<uint8_t>(bytes[i + 1]) >= ' ') ++i;
    } else if (b >= ' ' && b != DEL) {
      line += static_cast<char>(b);
      line_open = true;
    }
  }
  if (line_open) end_line();
  // The last form feed of a report ends its last page; nothing follows it.
  if (text.pages.size() > 1 && text.pages.back().empty()) text.pages.pop_back();
  return text;
}

}  // namespace inv::reports

#pragma once
// What a printer makes of a work file or document: pages cut at form feeds,
// lines ended by line feeds. Carriage returns and other control bytes print
// nothing; an escape takes the byte after it along (the shortest printer
// command, such as ESC @); a tab moves to the next multiple of eight columns.
// The text stays code page 437.
#include <string>
#include <string_view>
#include <vector>

namespace inv::reports {

using PageLines = std::vector<std::string>;

struct ReportText {
  std::vector<PageLines> pages;  // at least one, perhaps without lines
};

ReportText read_report_text(std::string_view bytes);

}  // namespace inv::reports

/*
 * Turns the help lines built into the program into pages and adds those the help pages file lacks.
 * default_help_lines parses the resource once, on first use. seed_help_pages looks each page up by
 * procedure and label before adding it, so pages already there keep their text.
 */
#include "platform/kit/help_lines.h"

#include <sstream>

#include "platform/kit/help.h"
#include "platform/kit/kit_files.h"
#include "platform/kit/open_for_now.h"
#include "platform/runtime/records/record_file.h"
#include "resources/resources.h"

namespace inv::kit {

std::vector<HelpLines> parse_help_lines(std::string_view text) {
  std::vector<HelpLines> pages;
  std::istringstream in{std::string(text)};
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
      std::size_t bar = line.find('|', start);
      parts.push_back(line.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
      if (bar == std::string::npos) break;
      start = bar + 1;
    }
    // Procedure and label are the least a page needs; a sixth part means a bar within the text,
    // and the line is skipped.
    if (parts.size() < 2 || parts.size() > 5) continue;
    HelpLines page{parts[0], parts[1], {}};
    for (std::size_t i = 2; i < parts.size(); ++i) page.lines[i - 2] = parts[i];
    pages.push_back(std::move(page));
  }
  return pages;
}

const std::vector<HelpLines>& default_help_lines() {
  static const std::vector<HelpLines> pages = [] {
    for (const auto& r : resources::all())
      if (r.path == "help/help_lines.txt") return parse_help_lines(r.data);
    return std::vector<HelpLines>{};
  }();
  return pages;
}

void seed_help_pages() {
  OpenForNow help(help_pages_file(), true);
  if (!help.ok()) return;
  for (const auto& page : default_help_lines()) {
    LDH.PROCNAME = page.procedure;
    LDH.LABELNAME = page.label;
    help_pages_file().get(HelpPageRecord::K_HELP);
    // Only NOT_FOUND leads to an add; a page that is there, or a lookup that failed otherwise, is
    // passed over.
    if (help_pages_file().error() != rt::error_code::NOT_FOUND) continue;
    help_pages_file().clear();
    // The lookup's key fields are set again because clear() empties the record.
    LDH.PROCNAME = page.procedure;
    LDH.LABELNAME = page.label;
    LDH.COLORFG = HELP_FG;
    LDH.COLORBG = HELP_BG;
    LDH.LINE1 = page.lines[0];
    LDH.LINE2 = page.lines[1];
    LDH.LINE3 = page.lines[2];
    help_pages_file().add();
  }
}

}  // namespace inv::kit

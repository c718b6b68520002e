#pragma once
// The help lines compiled into the program (resources/help/help_lines.txt):
// the pages the kit adds to the help pages file when they are missing.
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace inv::kit {

struct HelpLines {
  std::string procedure;
  std::string label;
  std::array<std::string, 3> lines;  // UTF-8
};

// One page a line: "procedure|label|line 1|line 2|line 3" (lines optional,
// UTF-8); blank lines and lines starting with '#' are skipped.
std::vector<HelpLines> parse_help_lines(std::string_view text);
const std::vector<HelpLines>& default_help_lines();

// Colours of a page the kit adds.
constexpr int HELP_FG = 0, HELP_BG = 3;

// Adds every default page the help pages file lacks (opening it, creating it
// when missing, for the time it takes).
void seed_help_pages();

}  // namespace inv::kit

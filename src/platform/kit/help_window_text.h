#pragma once
// The help window's text file: a line "@@ name" starts a page, the lines after
// it (UTF-8) are its text until the next page; lines before the first page
// are notes for whoever edits the file.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace inv::kit {

// The lines of the page (UTF-8), found without regard to case; none
// when the file has no such page.
std::optional<std::vector<std::string>> help_page_text(std::string_view file_text, std::string_view page);

}  // namespace inv::kit

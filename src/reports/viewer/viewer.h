#pragma once
// The built-in viewer: a work file or document on the whole screen, printed
// pages one after the other with a rule between them, scrolled both ways and
// searched. Esc or F7 leaves it.
#include <string>
#include <string_view>

namespace inv::reports {

constexpr int VIEW_ROWS = 23;          // text rows 2..24
constexpr int VIEW_WIDE_STEP = 40;     // columns Ctrl+Left and Ctrl+Right move

// title: the file's name for the top line; bytes: the file as it is.
void view_text(const std::string& title, std::string_view bytes);

}  // namespace inv::reports

#pragma once
// The built-in viewer: a work file or document on the whole screen, printed
// pages one after the other with a rule between them, scrolled both ways and
// searched. Esc or F7 leaves it.
#include <string>

namespace inv::reports {

constexpr int VIEW_ROWS = 23;          // text rows 2..24
constexpr int VIEW_WIDE_STEP = 40;     // columns Ctrl+Left and Ctrl+Right move

// name: the file's DOS name, also the top line's title. The file is read a
// part at a time, never whole; one that cannot be read is named in a message.
void view_file(const std::string& name);

}  // namespace inv::reports

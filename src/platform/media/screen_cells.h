#pragma once
// Character-art pictures as cells of the program's text screen (one of code
// page 437's blocks and shades and a colour attribute each), for the screen
// buffer and the in-memory display.
#include <vector>

#include "platform/media/terminal_picture.h"
#include "platform/runtime/screen/screen.h"

namespace inv::media {

// picture.rows x picture.cols cells, row by row. A character code page 437
// lacks becomes a full block; colours are the screen's own 16 foreground and
// 8 background colours: taken as they are from a Colours::Sixteen picture,
// the nearest of the standard palette otherwise.
std::vector<rt::Cell> screen_cells(const Picture& picture);

// Those cells written to the screen where the picture lies (the screen's
// rows and columns are the terminal's).
void put_picture(rt::Screen& screen, const Picture& picture);

}  // namespace inv::media

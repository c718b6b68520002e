#pragma once
// Colour sets applied to the screen, palette entries, the colour map.
#include <string>

#include "platform/runtime/screen/screen.h"

namespace inv::kit {

// Loads the named set from the colour file and applies it; a name the file
// does not hold (such as "DOS") leaves the display's standard colours.
void LPMCOLOR(int mode, const std::string& set_name);
void SETPAL(int colour, int red, int green, int blue);
// The colour map chosen at start ("MONO" or "RMVGA" in LPMVID): every colour
// the program asks for goes through it.
rt::Attr colour(int fg, int bg);

}  // namespace inv::kit

#pragma once
// Colour sets: the default sets compiled into the program and the colour map
// that every colour the program asks for goes through.
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/screen/screen.h"

namespace inv::kit {

struct ColourSet {
  std::string name;
  rt::Palette palette{};
};

// Reads the text form of resources/colors (see the comment line there).
// Sets with fewer than 16 entries or values beyond 0-63 are left out.
std::vector<ColourSet> parse_colour_sets(std::string_view text);
// The sets of resources/colors.
const std::vector<ColourSet>& default_colour_sets();

// The colour map: true maps every pair to a readable monochrome pair.
void set_monochrome(bool mono);

}  // namespace inv::kit

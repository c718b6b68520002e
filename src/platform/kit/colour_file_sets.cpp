/*
 * Changes the display's colours, either all sixteen from a named set in the colour file or a
 * single entry given by its parts.
 */
#include <algorithm>

#include "platform/kit/colours.h"
#include "platform/kit/kit_files.h"
#include "platform/kit/open_for_now.h"
#include "platform/runtime/screen/screen.h"

namespace inv::kit {

void LPMCOLOR(int mode, const std::string& set_name) {
  // Other modes leave the screen's palette untouched.
  if (mode != 2) return;
  rt::Palette palette = rt::standard_palette();
  {
    // The colour form may hold a set in the shared buffer: keep it.
    const ColourSetRecord kept = YCM;
    OpenForNow file(colour_file(), false);
    if (file.ok()) {
      YCM.SETNAME = set_name;
      // The keyed read looks for the name just placed in YCM, and overwrites that buffer when it
      // finds the set.
      colour_file().get(ColourSetRecord::K_SET);
      if (colour_file().error() == 0) {
        for (std::size_t i = 0; i < 16; ++i) {
          const auto& c = YCM.G_COLOR[i];
          palette[i] = rt::Rgb{std::min<uint8_t>(c.VRED, 63), std::min<uint8_t>(c.VGREEN, 63),
                               std::min<uint8_t>(c.VBLUE, 63)};
        }
      }
    }
    YCM = kept;
  }
  rt::screen().set_palette(palette);
}

void SETPAL(int colour, int red, int green, int blue) {
  if (colour < 0 || colour > 15) return;
  // Cut before narrowing to a byte: 300 becomes 63, where a bare cast would give 44.
  auto v = [](int x) { return static_cast<uint8_t>(std::clamp(x, 0, 63)); };
  rt::screen().set_palette_entry(colour, rt::Rgb{v(red), v(green), v(blue)});
}

}  // namespace inv::kit

#pragma once
// The screen's palette entries (red, green, blue 0-63) as terminal colours.
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/runtime/screen/screen.h"

namespace inv::rt {

// How the terminal shows the 16 palette entries.
enum class ColourMode : uint8_t {
  Palette,     // the terminal's own 16 colours are set to the entries (initc)
  Direct,      // 24-bit colour
  Indexed256,  // nearest of the 256-colour cube and grey ramp
  Ansi16,      // nearest of the 16 standard colours
  Ansi8,       // nearest of the 8 standard colours, bold for the bright ones
  Mono,        // no colours: reverse video where the background is the lighter
               // colour (bars, current items), bold for bright text
};

// 0-63 to 0-255.
uint8_t scale_to_8bit(uint8_t v);
// Index 16-255 of the xterm 256-colour table nearest to rgb.
int nearest_256(Rgb rgb);
// Index 0-15 (ANSI order: black, red, green, yellow, blue, magenta, cyan,
// white, then the bright ones) nearest to rgb; limit 8 keeps to the dark ones.
int nearest_ansi(Rgb rgb, int limit = 16);

}  // namespace inv::rt

namespace inv::rt {

// can_change: the terminal says it can set its colours (ccc and initc);
// colours: its number of colours (0 none); colorterm: the COLORTERM variable.
// Direct colour comes first, so that the terminal's own palette is left
// alone where it can be; setting the palette only where direct colour is
// missing.
ColourMode choose_colour_mode(bool can_change, int colours, std::string_view colorterm);
// The mode a name chooses (the INV_COLOURS variable): direct, palette, 256,
// 16, 8, mono. Empty for any other name.
std::optional<ColourMode> colour_mode_named(std::string_view name);
// Perceived brightness of a palette entry, 0 to 63.
int brightness(Rgb rgb);

}  // namespace inv::rt

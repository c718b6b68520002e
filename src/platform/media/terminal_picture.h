#pragma once
// Pictures drawn in a terminal with libchafa: character art everywhere, sixel
// or kitty graphics where the terminal has them (terminal_graphics.h tells
// which). The result is the bytes to write, and for character art also the
// cells themselves, so that a display that keeps cells can show them.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/media/image.h"
#include "platform/media/result.h"
#include "platform/media/scale.h"

namespace inv::media {

enum class Graphics { Symbols, Sixel, Kitty };

enum class Colours {
  TrueColour,
  Colours256,  // the 240 colours of the 256 that terminals do not retheme
  Sixteen,     // 16 foreground on 8 background colours, as the text screen has
};

enum class Symbols {
  Blocks,   // what code page 437 has too: blank, full, half blocks and shades
  Unicode,  // the block elements: also quadrants and eighths
};

struct PictureRequest {
  // The terminal area to draw in, 1-based; the picture keeps its shape and
  // is centred in it. Sixel terminals scroll when a picture touches the last
  // line, so an area should stop above it.
  int row = 1, col = 1, rows = 0, cols = 0;
  Graphics graphics = Graphics::Symbols;
  Colours colours = Colours::TrueColour;
  Symbols symbols = Symbols::Unicode;
  // A character cell's size in pixels: its shape, and for sixel and kitty
  // the picture's size.
  int cell_width = 10, cell_height = 20;
};

struct PictureCell {
  char32_t ch = U' ';
  uint32_t fg = 0, bg = 0;         // 0xRRGGBB
  int fg_index = 0, bg_index = 0;  // with Colours::Sixteen: 0-15 and 0-7, ANSI order
  bool operator==(const PictureCell&) const = default;
};

struct Picture {
  int row = 1, col = 1, rows = 0, cols = 0;  // where the picture itself lies
  Colours colours = Colours::TrueColour;
  std::string bytes;               // cursor positions and the picture, to write as they are
  std::vector<PictureCell> cells;  // rows x cols, row by row; Symbols only
  const PictureCell& at(int r, int c) const { return cells[static_cast<std::size_t>(r * cols + c)]; }
};

// The box to decode a picture to for this request: no more pixels than the
// area can show.
Box picture_box(const PictureRequest& request);

Result<Picture> draw_picture(const Image& image, const PictureRequest& request);

}  // namespace inv::media

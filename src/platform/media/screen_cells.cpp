/*
 * Turns a picture's character cells into code page 437 characters with PC colour attributes, and
 * writes them to the text screen. put_picture gets its cells from screen_cells and relies on their
 * row-by-row order.
 */
#include "platform/media/screen_cells.h"

#include <limits>

#include "platform/runtime/text/cp437.h"

namespace inv::media {

namespace {

// ANSI numbers red 1 and blue 4; the PC's attribute byte the other way round.
int pc_colour(int ansi) { return (ansi & 8) | ((ansi & 1) << 2) | (ansi & 2) | ((ansi & 4) >> 2); }

// Index of the closest among the first count palette entries, by squared distance weighted towards
// green. A tie keeps the lower index.
int nearest(uint32_t rgb, int count) {
  const int r = static_cast<int>(rgb >> 16 & 255), g = static_cast<int>(rgb >> 8 & 255), b = static_cast<int>(rgb & 255);
  const rt::Palette& palette = rt::standard_palette();
  int best = 0, best_distance = std::numeric_limits<int>::max();
  for (int i = 0; i < count; ++i) {
    // The palette's 0-63 steps widened to 0-255.
    const rt::Rgb& p = palette[static_cast<std::size_t>(i)];
    // The 31 rounds to nearest: a step of 42 becomes 170, and 63 becomes 255.
    const int dr = r - (p.r * 255 + 31) / 63, dg = g - (p.g * 255 + 31) / 63, db = b - (p.b * 255 + 31) / 63;
    const int distance = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
    if (distance < best_distance) best = i, best_distance = distance;
  }
  return best;
}

}  // namespace

std::vector<rt::Cell> screen_cells(const Picture& picture) {
  std::vector<rt::Cell> out;
  out.reserve(picture.cells.size());
  for (const PictureCell& cell : picture.cells) {
    const auto ch = rt::cp437_from_unicode(cell.ch);
    const bool sixteen = picture.colours == Colours::Sixteen;
    // ANSI indices need their red and blue bits swapped (9 becomes 12); nearest already returns a
    // palette index.
    const int fg = sixteen ? pc_colour(cell.fg_index) : nearest(cell.fg, 16);
    const int bg = sixteen ? pc_colour(cell.bg_index & 7) : nearest(cell.bg, 8);
    // Codes below 32 also become the full block, 0xDB.
    out.push_back({rt::cp437_cell(ch && *ch >= 32 ? *ch : uint8_t{0xDB}), rt::make_attr(fg, bg)});
  }
  return out;
}

// The picture must carry rows x cols cells, which draw_picture fills only for Graphics::Symbols.
void put_picture(rt::Screen& screen, const Picture& picture) {
  const auto cells = screen_cells(picture);
  for (int r = 0; r < picture.rows; ++r)
    for (int c = 0; c < picture.cols; ++c) {
      const rt::Cell& cell = cells[static_cast<std::size_t>(r * picture.cols + c)];
      screen.put_glyph(picture.row + r, picture.col + c, cell.ch, cell.attr);
    }
}

}  // namespace inv::media

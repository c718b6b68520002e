#include "platform/media/terminal_picture.h"

#include <chafa.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string_view>

#include "platform/media/failures.h"
#include "platform/media/limits.h"

namespace inv::media {

namespace {

struct ConfigDeleter {
  void operator()(ChafaCanvasConfig* c) const { chafa_canvas_config_unref(c); }
};
struct CanvasDeleter {
  void operator()(ChafaCanvas* c) const { chafa_canvas_unref(c); }
};
struct SymbolMapDeleter {
  void operator()(ChafaSymbolMap* m) const { chafa_symbol_map_unref(m); }
};
struct TermInfoDeleter {
  void operator()(ChafaTermInfo* t) const { chafa_term_info_unref(t); }
};
struct GStringDeleter {
  void operator()(GString* s) const { g_string_free(s, TRUE); }
};

// Code page 437's blocks and shades.
constexpr char32_t CP437_BLOCKS[] = {U' ', U'\u2588', U'\u2580', U'\u2584', U'\u258C', U'\u2590',
                                     U'\u2591', U'\u2592', U'\u2593'};

std::unique_ptr<ChafaSymbolMap, SymbolMapDeleter> symbol_map(Symbols symbols) {
  std::unique_ptr<ChafaSymbolMap, SymbolMapDeleter> map(chafa_symbol_map_new());
  if (symbols == Symbols::Blocks) {
    for (char32_t c : CP437_BLOCKS) chafa_symbol_map_add_by_range(map.get(), c, c);
  } else {
    chafa_symbol_map_add_by_tags(map.get(), static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_BLOCK | CHAFA_SYMBOL_TAG_SPACE));
    chafa_symbol_map_remove_by_tags(map.get(), CHAFA_SYMBOL_TAG_WIDE);
  }
  return map;
}

ChafaCanvasMode canvas_mode(const PictureRequest& r) {
  if (r.graphics != Graphics::Symbols) return CHAFA_CANVAS_MODE_TRUECOLOR;
  switch (r.colours) {
    case Colours::TrueColour: return CHAFA_CANVAS_MODE_TRUECOLOR;
    case Colours::Colours256: return CHAFA_CANVAS_MODE_INDEXED_240;
    case Colours::Sixteen: return CHAFA_CANVAS_MODE_INDEXED_16_8;
  }
  return CHAFA_CANVAS_MODE_TRUECOLOR;
}

ChafaPixelMode pixel_mode(Graphics g) {
  switch (g) {
    case Graphics::Symbols: return CHAFA_PIXEL_MODE_SYMBOLS;
    case Graphics::Sixel: return CHAFA_PIXEL_MODE_SIXELS;
    case Graphics::Kitty: return CHAFA_PIXEL_MODE_KITTY;
  }
  return CHAFA_PIXEL_MODE_SYMBOLS;
}

// The cells a picture of w x h pixels takes in the area, keeping its shape
// (cells are cell_width x cell_height pixels).
void place(Picture& p, int w, int h, const PictureRequest& r) {
  const double across = static_cast<double>(w) / r.cell_width, down = static_cast<double>(h) / r.cell_height;
  const double s = std::min(r.cols / across, r.rows / down);
  p.cols = std::clamp(static_cast<int>(std::lround(across * s)), 1, r.cols);
  p.rows = std::clamp(static_cast<int>(std::lround(down * s)), 1, r.rows);
  p.col = r.col + (r.cols - p.cols) / 2;
  p.row = r.row + (r.rows - p.rows) / 2;
}

std::string cursor_to(int row, int col) { return "\x1b[" + std::to_string(row) + ";" + std::to_string(col) + "H"; }

void read_cells(Picture& p, ChafaCanvas* canvas) {
  p.cells.resize(static_cast<std::size_t>(p.rows) * p.cols);
  for (int y = 0; y < p.rows; ++y) {
    for (int x = 0; x < p.cols; ++x) {
      PictureCell& cell = p.cells[static_cast<std::size_t>(y * p.cols + x)];
      cell.ch = chafa_canvas_get_char_at(canvas, x, y);
      int fg = 0, bg = 0;
      chafa_canvas_get_colors_at(canvas, x, y, &fg, &bg);
      // -1 is a colour the cell does not use (the back of a full block).
      cell.fg = fg < 0 ? 0 : static_cast<uint32_t>(fg);
      cell.bg = bg < 0 ? 0 : static_cast<uint32_t>(bg);
      if (p.colours == Colours::Sixteen) {
        chafa_canvas_get_raw_colors_at(canvas, x, y, &fg, &bg);
        cell.fg_index = std::max(0, fg);
        cell.bg_index = std::max(0, bg);
      }
    }
  }
}

// chafa's character art comes as lines; each is placed where its row lies.
std::string placed_lines(std::string_view art, const Picture& p) {
  std::string out;
  int row = p.row;
  while (!art.empty() && row < p.row + p.rows) {
    const auto eol = art.find('\n');
    out += cursor_to(row++, p.col);
    out += art.substr(0, eol);
    if (eol == std::string_view::npos) break;
    art.remove_prefix(eol + 1);
  }
  return out;
}

}  // namespace

Box picture_box(const PictureRequest& request) {
  auto side = [](int cells, int pixels) {
    const int64_t n = int64_t{std::max(1, cells)} * std::max(1, pixels);
    return static_cast<int>(std::min<int64_t>(n, std::numeric_limits<int>::max()));
  };
  return {side(request.cols, request.cell_width), side(request.rows, request.cell_height)};
}

Result<Picture> draw_picture(const Image& image, const PictureRequest& request) {
  if (image.empty()) return damaged(Kind::Other);
  if (request.rows < 1 || request.cols < 1 || request.cell_width < 1 || request.cell_height < 1)
    return Failure{Problem::TooLarge, "There is no room on the screen to show the picture."};
  // chafa works on the area's pixels (sixel and kitty send them all); cells
  // reported absurdly large must not make it allocate without end.
  const Box pixels = picture_box(request);
  if (int64_t{pixels.width} * pixels.height > Limits{}.max_decoded_pixels) return needs_too_much_memory(Kind::Other);
  // The program runs on one thread and forks its readers (isolated.h): no
  // thread pool that a child could inherit with a lock held.
  chafa_set_n_threads(1);

  Picture picture;
  picture.colours = request.graphics == Graphics::Symbols ? request.colours : Colours::TrueColour;
  place(picture, image.width, image.height, request);

  std::unique_ptr<ChafaCanvasConfig, ConfigDeleter> config(chafa_canvas_config_new());
  chafa_canvas_config_set_geometry(config.get(), picture.cols, picture.rows);
  chafa_canvas_config_set_cell_geometry(config.get(), request.cell_width, request.cell_height);
  chafa_canvas_config_set_pixel_mode(config.get(), pixel_mode(request.graphics));
  chafa_canvas_config_set_canvas_mode(config.get(), canvas_mode(request));
  const auto map = symbol_map(request.symbols);
  chafa_canvas_config_set_symbol_map(config.get(), map.get());
  std::unique_ptr<ChafaCanvas, CanvasDeleter> canvas(chafa_canvas_new(config.get()));
  if (!canvas) return needs_too_much_memory(Kind::Other);

  Image spare;
  const Image& source = opaque(image, {0, 0, 0}, spare);
  chafa_canvas_draw_all_pixels(canvas.get(), CHAFA_PIXEL_RGBA8_UNASSOCIATED, source.rgba.data(), source.width,
                               source.height, static_cast<int>(source.stride()));

  // The fallback description has every sequence chafa knows, so the bytes
  // depend on the request alone, not on the environment.
  std::unique_ptr<ChafaTermInfo, TermInfoDeleter> term(chafa_term_db_get_fallback_info(chafa_term_db_get_default()));
  std::unique_ptr<GString, GStringDeleter> printed(chafa_canvas_print(canvas.get(), term.get()));
  const std::string_view art(printed->str, printed->len);
  if (request.graphics == Graphics::Symbols) {
    picture.bytes = placed_lines(art, picture);
    read_cells(picture, canvas.get());
  } else {
    picture.bytes = cursor_to(picture.row, picture.col);
    picture.bytes += art;
  }
  return picture;
}

}  // namespace inv::media

#include "attachments/picture_screen.h"

#include <cstdlib>
#include <optional>
#include <string_view>

#include "platform/media/screen_cells.h"
#include "platform/media/terminal_graphics.h"
#include "platform/runtime/screen/display.h"
#include "platform/runtime/screen/screen.h"

namespace inv::attachments {

namespace {

// A terminal that does not answer within this time has no graphics.
constexpr int ANSWER_WAIT_MS = 1000;
// A cell's shape where the terminal does not say its pixels.
constexpr rt::CellPixels USUAL_CELL{10, 20};

std::optional<media::Graphics> chosen_in_environment() {
  const char* v = std::getenv("INV_PICTURES");
  if (!v) return std::nullopt;
  const std::string_view s(v);
  if (s == "symbols") return media::Graphics::Symbols;
  if (s == "sixel") return media::Graphics::Sixel;
  if (s == "kitty") return media::Graphics::Kitty;
  return std::nullopt;
}

}  // namespace

media::Graphics display_graphics() {
  if (auto chosen = chosen_in_environment()) return *chosen;
  // The answer is the display's: asked again only of another display.
  static const rt::Display* asked = nullptr;
  static media::Graphics answered = media::Graphics::Symbols;
  if (asked != &rt::display()) {
    asked = &rt::display();
    const std::string answer =
        rt::display().ask(media::graphics_query(), media::graphics_answer_complete, ANSWER_WAIT_MS);
    answered = media::graphics_from_answer(answer);
  }
  return answered;
}

PictureArea::PictureArea(rt::Rect area) : area_(area), graphics_(display_graphics()) {}

PictureArea::~PictureArea() { clear(); }

media::PictureRequest PictureArea::request() const {
  media::PictureRequest r;
  r.rows = area_.rows;
  r.cols = area_.cols;
  r.col = area_.col;
  r.graphics = graphics_;
  if (graphics_ == media::Graphics::Symbols) {
    // Into the screen's own cells, by screen row.
    r.row = area_.row;
    r.colours = media::Colours::Sixteen;
    r.symbols = media::Symbols::Blocks;
    r.cell_width = USUAL_CELL.width;
    r.cell_height = USUAL_CELL.height;
  } else {
    // The terminal's own rows: a view of 24 rows moves them.
    r.row = area_.row - (rt::display().view_top() - 1);
    const rt::CellPixels cell = rt::display().cell_pixels();
    r.cell_width = cell.width > 0 ? cell.width : USUAL_CELL.width;
    r.cell_height = cell.height > 0 ? cell.height : USUAL_CELL.height;
  }
  return r;
}

media::Box PictureArea::box() const { return media::picture_box(request()); }

std::string PictureArea::show(const media::Image& image) {
  clear();
  const media::PictureRequest r = request();
  media::Result<media::Picture> picture = media::draw_picture(image, r);
  if (!picture) return picture.message();
  if (graphics_ == media::Graphics::Symbols) {
    media::put_picture(rt::screen(), picture.value());
    return {};
  }
  // The cells under it are painted first; the terminal draws over them.
  rt::refresh();
  overlaid_ = rt::display().overlay(picture.value().bytes);
  if (!overlaid_) return "The terminal cannot show the picture now.";
  return {};
}

void PictureArea::clear() {
  if (!overlaid_) return;
  overlaid_ = false;
  rt::display().drop_overlay(media::remove_pictures(graphics_));
}

}  // namespace inv::attachments

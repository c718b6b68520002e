#include "reports/routing/pdf.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/runtime/values/cp437.h"
#include "platform/runtime/values/strings.h"

namespace inv::reports {

namespace {

struct Paper {
  double width, height;  // points
};
constexpr Paper A4{595.28, 841.89}, LETTER{612, 792};
constexpr double MARGIN = 36;
// The text block fits the narrower and the shorter of the two papers.
constexpr double BLOCK_WIDTH = std::min(A4.width, LETTER.width) - 2 * MARGIN;
constexpr double BLOCK_HEIGHT = std::min(A4.height, LETTER.height) - 2 * MARGIN;
constexpr double CELL_WIDTH = BLOCK_WIDTH / PDF_COLUMNS, LINE_PITCH = BLOCK_HEIGHT / PDF_LINES;
constexpr const char* FONT = "DejaVu Sans Mono";
constexpr const char* VERTICAL_LINE = "\u2502";  // │ spans the font's whole line height

// As libpaper finds it: PAPERSIZE, else the first word of /etc/papersize
// that is no comment.
Paper paper() {
  std::string name;
  if (const char* env = std::getenv("PAPERSIZE")) name = env;
  std::ifstream conf("/etc/papersize");
  for (std::string line; name.empty() && std::getline(conf, line);) {
    std::istringstream words(line);
    if (words >> name && name.front() == '#') name.clear();
  }
  return rt::equal_nocase(name, "letter") ? LETTER : A4;
}

cairo_status_t append(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

struct Surface {
  cairo_surface_t* surface;
  cairo_t* cr;
  ~Surface() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
};

// Scales the font so that a character is one cell wide and a box line one
// line high: box lines join across cells and lines.
double set_cell_font(cairo_t* cr) {
  cairo_select_font_face(cr, FONT, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  constexpr double PROBE = 100;
  cairo_set_font_size(cr, PROBE);
  cairo_text_extents_t cell{}, line{};
  cairo_text_extents(cr, "M", &cell);
  cairo_text_extents(cr, VERTICAL_LINE, &line);
  const double x_scale = CELL_WIDTH / (cell.x_advance / PROBE);
  const double y_scale = LINE_PITCH / (line.height / PROBE);
  cairo_matrix_t m;
  cairo_matrix_init_scale(&m, x_scale, y_scale);
  cairo_set_font_matrix(cr, &m);
  // From the top of a line to its baseline.
  return -line.y_bearing / PROBE * y_scale;
}

}  // namespace

Pdf make_pdf(const ReportText& text, const std::string& title) {
  Pdf pdf;
  const Paper p = paper();
  Surface s{cairo_pdf_surface_create_for_stream(append, &pdf.bytes, p.width, p.height), nullptr};
  cairo_pdf_surface_set_metadata(s.surface, CAIRO_PDF_METADATA_TITLE, rt::cp437_to_utf8(title).c_str());
  cairo_pdf_surface_set_metadata(s.surface, CAIRO_PDF_METADATA_CREATOR, "inv");
  s.cr = cairo_create(s.surface);
  const double ascent = set_cell_font(s.cr);
  const double left = (p.width - BLOCK_WIDTH) / 2;
  cairo_set_source_rgb(s.cr, 0, 0, 0);
  for (const PageLines& page : text.pages) {
    // An empty page is still a sheet; a long one takes more than one.
    for (std::size_t first = 0; first == 0 || first < page.size(); first += PDF_LINES) {
      const std::size_t end = std::min(page.size(), first + PDF_LINES);
      for (std::size_t i = first; i < end; ++i) {
        const std::string line = rt::clip(page[i]);
        if (line.empty()) continue;
        cairo_move_to(s.cr, left, MARGIN + static_cast<double>(i - first) * LINE_PITCH + ascent);
        cairo_show_text(s.cr, rt::cp437_to_utf8(line).c_str());
      }
      cairo_show_page(s.cr);
    }
  }
  cairo_surface_finish(s.surface);
  if (cairo_status_t st = cairo_surface_status(s.surface); st != CAIRO_STATUS_SUCCESS)
    pdf.error = cairo_status_to_string(st);
  return pdf;
}

}  // namespace inv::reports

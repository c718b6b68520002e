#include "reports/routing/pdf.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "platform/runtime/dos/regular_files.h"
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
  std::string conf;
  if (name.empty()) rt::read_regular("/etc/papersize", conf);
  std::istringstream lines(conf);
  for (std::string line; name.empty() && std::getline(lines, line);) {
    std::istringstream words(line);
    if (words >> name && name.front() == '#') name.clear();
  }
  return rt::equal_nocase(name, "letter") ? LETTER : A4;
}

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

struct PdfWriter::Surface {
  int fd;
  int write_error = 0;
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  double ascent = 0, left = 0;
  int lines = 0;  // on the sheet being drawn

  static cairo_status_t write(void* closure, const unsigned char* data, unsigned int length) {
    auto* s = static_cast<Surface*>(closure);
    while (length > 0) {
      const ssize_t n = ::write(s->fd, data, length);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        s->write_error = n < 0 ? errno : EIO;
        return CAIRO_STATUS_WRITE_ERROR;
      }
      data += n;
      length -= static_cast<unsigned int>(n);
    }
    return CAIRO_STATUS_SUCCESS;
  }
  ~Surface() {
    if (cr) cairo_destroy(cr);
    if (surface) cairo_surface_destroy(surface);
  }
};

PdfWriter::PdfWriter(int fd, const std::string& title) : s_(std::make_unique<Surface>()) {
  s_->fd = fd;
  const Paper p = paper();
  s_->surface = cairo_pdf_surface_create_for_stream(Surface::write, s_.get(), p.width, p.height);
  cairo_pdf_surface_set_metadata(s_->surface, CAIRO_PDF_METADATA_TITLE, rt::cp437_to_utf8(title).c_str());
  cairo_pdf_surface_set_metadata(s_->surface, CAIRO_PDF_METADATA_CREATOR, "inv");
  s_->cr = cairo_create(s_->surface);
  s_->ascent = set_cell_font(s_->cr);
  s_->left = (p.width - BLOCK_WIDTH) / 2;
  cairo_set_source_rgb(s_->cr, 0, 0, 0);
}

PdfWriter::~PdfWriter() = default;

void PdfWriter::line(const std::string& cp437) {
  // A printed page longer than a sheet goes on over the next.
  if (s_->lines == PDF_LINES) page();
  const std::string text = rt::clip(cp437);
  if (!text.empty()) {
    cairo_move_to(s_->cr, s_->left, MARGIN + s_->lines * LINE_PITCH + s_->ascent);
    cairo_show_text(s_->cr, rt::cp437_to_utf8(text).c_str());
  }
  ++s_->lines;
}

void PdfWriter::page() {
  cairo_show_page(s_->cr);
  s_->lines = 0;
}

bool PdfWriter::failed() const {
  return s_->write_error != 0 || cairo_surface_status(s_->surface) != CAIRO_STATUS_SUCCESS;
}

std::string PdfWriter::finish() {
  // An empty page is still a sheet.
  cairo_show_page(s_->cr);
  cairo_surface_finish(s_->surface);
  if (s_->write_error) return std::strerror(s_->write_error);
  if (cairo_status_t st = cairo_surface_status(s_->surface); st != CAIRO_STATUS_SUCCESS)
    return cairo_status_to_string(st);
  return {};
}

}  // namespace inv::reports

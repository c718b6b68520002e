/*
 * Lays text, rows of cells, rules and pictures down a page and streams the PDF to a callback. One
 * Document holds the cairo objects and the pen y, which text, row and rule move down by the height
 * they used. These three ask need for room first; when there is none, the page gets its foot and
 * goes out, and the pen returns to the top margin. finish closes the last page and must be the
 * last drawing call, since it releases the cairo context.
 */
#include "dossier/dossier_pdf.h"

#include <cairo-pdf.h>
#include <pango/pangocairo.h>

#include <algorithm>

#include "platform/runtime/text/utf8.h"

namespace inv::dossier {

namespace {

// In points, as all lengths here. Content stops MARGIN + FOOT above the paper's lower edge, so a
// page 842 high has its last usable point at 762, and the foot starts at 812.
constexpr double MARGIN = 50, FOOT = 30;
constexpr const char* FACE = "DejaVu Sans";

struct StyleOf {
  double size;
  PangoWeight weight;
  const char* face = FACE;
};
StyleOf style_of(DossierPdf::Style s) {
  switch (s) {
    case DossierPdf::Style::Title: return {20, PANGO_WEIGHT_BOLD};
    case DossierPdf::Style::Heading: return {13, PANGO_WEIGHT_BOLD};
    case DossierPdf::Style::Body: return {9.5, PANGO_WEIGHT_NORMAL};
    case DossierPdf::Style::Bold: return {9.5, PANGO_WEIGHT_BOLD};
    case DossierPdf::Style::Small: return {7.5, PANGO_WEIGHT_NORMAL};
    case DossierPdf::Style::Mono: return {8, PANGO_WEIGHT_NORMAL, "DejaVu Sans Mono"};
  }
  return {9.5, PANGO_WEIGHT_NORMAL};
}

struct LayoutDeleter {
  void operator()(PangoLayout* l) const { g_object_unref(l); }
};
using Layout = std::unique_ptr<PangoLayout, LayoutDeleter>;

}  // namespace

struct DossierPdf::Document {
  std::function<bool(std::string_view)> write;
  bool write_failed = false;
  reports::Paper paper;
  std::string inventory;
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  double y = MARGIN;
  int page = 1;
  bool page_used = false;

  Layout layout(std::string_view text, Style style, double width, bool ellipsize = false) {
    Layout l(pango_cairo_create_layout(cr));
    const StyleOf s = style_of(style);
    PangoFontDescription* font = pango_font_description_from_string(s.face);
    // Pango counts in 1/1024 of a point, so 9.5 becomes 9728; the widths below and the extents
    // read back use the same scale.
    pango_font_description_set_size(font, static_cast<gint>(s.size * PANGO_SCALE));
    pango_font_description_set_weight(font, s.weight);
    pango_layout_set_font_description(l.get(), font);
    pango_font_description_free(font);
    pango_layout_set_width(l.get(), static_cast<int>(width * PANGO_SCALE));
    if (ellipsize)
      pango_layout_set_ellipsize(l.get(), PANGO_ELLIPSIZE_END);
    else
      pango_layout_set_wrap(l.get(), PANGO_WRAP_WORD_CHAR);
    // Pango takes UTF-8 alone: stored text another program left broken
    // shows U+FFFD where it breaks.
    const std::string shown = rt::text::repaired(text);
    pango_layout_set_text(l.get(), shown.data(), static_cast<int>(shown.size()));
    return l;
  }

  void foot() {
    const std::string text = inventory + "  \xE2\x80\x94  page " + std::to_string(page);
    Layout l = layout(text, Style::Small, paper.width - 2 * MARGIN);
    pango_layout_set_alignment(l.get(), PANGO_ALIGN_CENTER);
    cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
    cairo_move_to(cr, MARGIN, paper.height - FOOT);
    pango_cairo_show_layout(cr, l.get());
    // Back to black: the other drawing calls set no colour and would go on in the foot's grey.
    cairo_set_source_rgb(cr, 0, 0, 0);
  }

  void end_page() {
    foot();
    cairo_show_page(cr);
    ++page;
    y = MARGIN;
    page_used = false;
  }

  double bottom() const { return paper.height - MARGIN - FOOT; }
};

DossierPdf::DossierPdf(std::function<bool(std::string_view)> write, reports::Paper paper, std::string inventory)
    : d_(std::make_unique<Document>()) {
  // Filled in before the surface exists, since the stream callback gets this Document and calls
  // its write.
  d_->write = std::move(write);
  d_->paper = paper;
  d_->inventory = std::move(inventory);
  d_->surface = cairo_pdf_surface_create_for_stream(
      [](void* closure, const unsigned char* data, unsigned int length) {
        auto* d = static_cast<Document*>(closure);
        // One refusal is final: later chunks are turned away without calling write again, and
        // finish reports the failure.
        if (d->write_failed || !d->write(std::string_view(reinterpret_cast<const char*>(data), length))) {
          d->write_failed = true;
          return CAIRO_STATUS_WRITE_ERROR;
        }
        return CAIRO_STATUS_SUCCESS;
      },
      d_.get(), paper.width, paper.height);
  cairo_pdf_surface_set_metadata(d_->surface, CAIRO_PDF_METADATA_TITLE, ("Insurance dossier: " + d_->inventory).c_str());
  cairo_pdf_surface_set_metadata(d_->surface, CAIRO_PDF_METADATA_CREATOR, "inv");
  d_->cr = cairo_create(d_->surface);
}

// After finish both pointers are null and nothing is left to release. Without finish, destroying
// the surface may still send bytes, which works because d_ outlives this body.
DossierPdf::~DossierPdf() {
  if (d_->cr) cairo_destroy(d_->cr);
  if (d_->surface) cairo_surface_destroy(d_->surface);
}

double DossierPdf::width() const { return d_->paper.width - 2 * MARGIN; }
double DossierPdf::room() const { return d_->bottom() - d_->y; }
double DossierPdf::pen() const { return d_->y; }
void DossierPdf::down(double points) { d_->y += points; }
int DossierPdf::page() const { return d_->page; }

void DossierPdf::need(double height) {
  // A fresh page is kept even when the block is too tall for it; otherwise each such block would
  // leave an empty page behind.
  if (d_->page_used && height > room()) new_page();
}

void DossierPdf::new_page() { d_->end_page(); }

void DossierPdf::space(double points) {
  if (d_->y + points > d_->bottom())
    new_page();
  else
    d_->y += points;
}

void DossierPdf::text(std::string_view utf8, Style style, double indent, double w) {
  const double wide = w > 0 ? w : width() - indent;
  Layout l = d_->layout(utf8, style, wide);
  // Line by line, so that a long text goes on over the next page.
  PangoLayoutIter* it = pango_layout_get_iter(l.get());
  do {
    PangoRectangle logical;
    pango_layout_iter_get_line_extents(it, nullptr, &logical);
    const double h = static_cast<double>(logical.height) / PANGO_SCALE;
    need(h);
    const int baseline = pango_layout_iter_get_baseline(it);
    PangoLayoutLine* line = pango_layout_iter_get_line_readonly(it);
    // Extents count from the layout's top, but the line is drawn at the pen, which may be on a
    // later page. So only the baseline's distance from the line's own top, baseline - logical.y,
    // is added.
    cairo_move_to(d_->cr, MARGIN + indent + static_cast<double>(logical.x) / PANGO_SCALE,
                  d_->y + static_cast<double>(baseline - logical.y) / PANGO_SCALE);
    pango_cairo_show_layout_line(d_->cr, line);
    d_->y += h;
    d_->page_used = true;
  } while (pango_layout_iter_next_line(it));
  pango_layout_iter_free(it);
}

void DossierPdf::row(const std::vector<Cell>& cells, Style style) {
  // The tallest cell sets the height, and need runs before anything is drawn, so a row is never
  // split between pages.
  double h = 0;
  std::vector<Layout> laid;
  for (const Cell& c : cells) {
    laid.push_back(d_->layout(c.text, style, c.width, true));
    if (c.right) pango_layout_set_alignment(laid.back().get(), PANGO_ALIGN_RIGHT);
    int lw = 0, lh = 0;
    pango_layout_get_size(laid.back().get(), &lw, &lh);
    h = std::max(h, static_cast<double>(lh) / PANGO_SCALE);
  }
  need(h);
  for (std::size_t i = 0; i < cells.size(); ++i) {
    cairo_move_to(d_->cr, MARGIN + cells[i].at, d_->y);
    pango_cairo_show_layout(d_->cr, laid[i].get());
  }
  d_->y += h;
  d_->page_used = true;
}

void DossierPdf::rule() {
  need(4);
  cairo_set_line_width(d_->cr, 0.5);
  cairo_move_to(d_->cr, MARGIN, d_->y + 2);
  cairo_line_to(d_->cr, MARGIN + width(), d_->y + 2);
  cairo_stroke(d_->cr);
  d_->y += 4;
  d_->page_used = true;
}

void DossierPdf::picture(cairo_surface_t* surface, double x, double w, double h) {
  const double sw = cairo_image_surface_get_width(surface), sh = cairo_image_surface_get_height(surface);
  if (sw <= 0 || sh <= 0) return;
  cairo_save(d_->cr);
  cairo_translate(d_->cr, MARGIN + x, d_->y);
  // Image pixels to points: 800 pixels across into w = 200 gives 0.25. Save and restore keep this
  // scale off what is drawn next. An image without size has returned above, before the division.
  cairo_scale(d_->cr, w / sw, h / sh);
  cairo_set_source_surface(d_->cr, surface, 0, 0);
  cairo_paint(d_->cr);
  cairo_restore(d_->cr);
  d_->page_used = true;
}

std::string DossierPdf::finish() {
  d_->foot();
  cairo_show_page(d_->cr);
  cairo_destroy(d_->cr);
  d_->cr = nullptr;
  cairo_surface_finish(d_->surface);
  // Read after cairo_surface_finish, which writes out the rest of the document, and before the
  // surface is destroyed.
  const cairo_status_t status = cairo_surface_status(d_->surface);
  cairo_surface_destroy(d_->surface);
  d_->surface = nullptr;
  if (d_->write_failed) return "the file could not be written";
  if (status != CAIRO_STATUS_SUCCESS) return cairo_status_to_string(status);
  return {};
}

}  // namespace inv::dossier

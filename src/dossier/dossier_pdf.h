#pragma once
// The pages of an insurance dossier as a PDF, drawn with cairo and Pango:
// text laid out by Pango in DejaVu Sans (any script the fonts have: Pango
// finds a font for what DejaVu lacks), pictures placed as JPEG. Pages go out
// to the writer as each is finished, so the document takes little memory
// whatever its length. Every page carries the inventory's name and its
// number at its foot.
#include <cairo.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "reports/routing/paper.h"

namespace inv::dossier {

class DossierPdf {
 public:
  // write gets the document's bytes in order; false stops the writing.
  DossierPdf(std::function<bool(std::string_view)> write, reports::Paper paper, std::string inventory);
  ~DossierPdf();
  DossierPdf(const DossierPdf&) = delete;
  DossierPdf& operator=(const DossierPdf&) = delete;

  // The width text and pictures may take, between the margins.
  double width() const;
  // What is left of the page below the pen.
  double room() const;
  // A new page unless `height` fits below the pen.
  void need(double height);
  void new_page();
  void space(double points);

  // Mono: the program's notes, lines of a fixed width as they were typed.
  enum class Style { Title, Heading, Body, Bold, Small, Mono };
  // Text (UTF-8) wrapped to the width (or to `width` from `indent`); a block
  // taller than the page goes on over the next. The pen moves below it.
  void text(std::string_view utf8, Style style = Style::Body, double indent = 0, double width = 0);
  // A row of cells at the given offsets and widths, one line each (cut with
  // an ellipsis), the last ones aligned right when `right_from` says so.
  struct Cell {
    std::string text;
    double at, width;
    bool right = false;
  };
  void row(const std::vector<Cell>& cells, Style style = Style::Body);
  // A line across the width.
  void rule();
  // A picture of surface's size scaled to w x h at the pen's offset x (the pen
  // does not move; the caller moves it past the row of pictures).
  void picture(cairo_surface_t* surface, double x, double w, double h);
  // The pen's height on the page, and moving it down.
  double pen() const;
  void down(double points);
  int page() const;

  // Ends the last page and the document: empty, or why it could not be written.
  std::string finish();

 private:
  struct Document;
  std::unique_ptr<Document> d_;
};

}  // namespace inv::dossier

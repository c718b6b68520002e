#pragma once
// A PDF of a report, as the insurer is handed it: one PDF page a printed page,
// each line in a condensed monospaced font (DejaVu Sans Mono) so that 133
// columns and 66 lines fit A4 and Letter alike, code page 437 characters
// (box lines, accents, ½) drawn as they show on the screen. A printed page
// longer than 66 lines goes on over the next PDF page, as on a printer.
#include <string>

#include "reports/routing/report_text.h"

namespace inv::reports {

constexpr int PDF_COLUMNS = 133, PDF_LINES = 66;

struct Pdf {
  std::string bytes;
  std::string error;  // empty when it was made
};

// The paper is Letter where PAPERSIZE or /etc/papersize says "letter", else A4.
Pdf make_pdf(const ReportText& text, const std::string& title);

}  // namespace inv::reports

#pragma once
// A font of a PDF copy cut to the glyphs the copy used (HarfBuzz's
// subsetter), their numbers kept, so the PDF's glyph numbers stay valid.
#include <string>

#include "reports/routing/pdf_font.h"

namespace inv::reports {

// The TrueType file of the subset; empty, with why, when it cannot be made.
std::string font_subset(const PdfFont& font, std::string& why);

}  // namespace inv::reports

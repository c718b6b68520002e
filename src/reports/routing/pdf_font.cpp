#include "reports/routing/pdf_font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <memory>

#include "platform/runtime/os/regular_files.h"
#include "platform/runtime/text/cp437.h"

namespace inv::reports {

namespace {

constexpr const char* FAMILY = "DejaVu Sans Mono";
constexpr char32_t BAR = U'\u2502';

// The file fontconfig gives for the family, "" when it has none of it.
std::string font_file() {
  if (!FcInit()) return {};
  std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(
      FcNameParse(reinterpret_cast<const FcChar8*>(FAMILY)), FcPatternDestroy);
  if (!pattern) return {};
  FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result;
  std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> match(FcFontMatch(nullptr, pattern.get(), &result),
                                                                 FcPatternDestroy);
  FcChar8 *file = nullptr, *family = nullptr;
  if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch ||
      FcPatternGetString(match.get(), FC_FAMILY, 0, &family) != FcResultMatch)
    return {};
  // fontconfig gives the nearest font it has: only the family itself will do.
  if (std::string(reinterpret_cast<const char*>(family)) != FAMILY) return {};
  return reinterpret_cast<const char*>(file);
}

int per_mille(long units, int em) { return static_cast<int>(units * 1000 / em); }

}  // namespace

PdfFont load_pdf_font() {
  PdfFont f;
  const std::string path = font_file();
  if (path.empty() || !rt::read_regular(path, f.file).empty()) {
    f.error = "the font DejaVu Sans Mono is not installed (Debian's package fonts-dejavu-core)";
    f.file.clear();
    return f;
  }
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  if (FT_Init_FreeType(&library) != 0 ||
      FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(f.file.data()), static_cast<FT_Long>(f.file.size()),
                         0, &face) != 0) {
    if (library) FT_Done_FreeType(library);
    f.error = "the font file " + path + " cannot be read";
    f.file.clear();
    return f;
  }
  const int em = face->units_per_EM;
  const char* name = FT_Get_Postscript_Name(face);
  f.name = name ? name : "DejaVuSansMono";
  f.ascent = per_mille(face->ascender, em);
  f.descent = per_mille(face->descender, em);
  f.bbox = {per_mille(face->bbox.xMin, em), per_mille(face->bbox.yMin, em), per_mille(face->bbox.xMax, em),
            per_mille(face->bbox.yMax, em)};
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  f.cap_height = os2 && os2->version >= 2 ? per_mille(os2->sCapHeight, em) : f.ascent;
  for (int b = 0; b < 256; ++b) {
    f.unicode[static_cast<std::size_t>(b)] = rt::cp437_glyph(static_cast<uint8_t>(b));
    f.glyph[static_cast<std::size_t>(b)] =
        static_cast<uint16_t>(FT_Get_Char_Index(face, f.unicode[static_cast<std::size_t>(b)]));
  }
  if (FT_Load_Glyph(face, FT_Get_Char_Index(face, 'M'), FT_LOAD_NO_SCALE) == 0)
    f.advance = per_mille(face->glyph->metrics.horiAdvance, em);
  if (FT_Load_Glyph(face, FT_Get_Char_Index(face, BAR), FT_LOAD_NO_SCALE) == 0) {
    f.bar_height = static_cast<double>(face->glyph->metrics.height) / em;
    f.bar_top = static_cast<double>(face->glyph->metrics.horiBearingY) / em;
  }
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  if (f.advance <= 0 || f.bar_height <= 0) {
    f.error = "the font file " + path + " has no glyphs for the report";
    f.file.clear();
  }
  return f;
}

}  // namespace inv::reports

/*
 * Finds and measures the fonts a PDF copy draws with, and records the glyphs it uses. The
 * constructor loads the monospaced font as font 0 or leaves a message in error_ and no face at
 * all, so glyph may be called only while error is empty. glyph tries the characters already found,
 * then font 0, then a fallback font, and ends with font 0's "?". fonts_ and faces_ run in
 * parallel: one number names a font's description in the first and its open FreeType face in the
 * second.
 */
#include "reports/routing/pdf_font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

namespace inv::reports {

namespace {

constexpr const char* FAMILY = "DejaVu Sans Mono";
constexpr char32_t BAR = U'\u2502';
// Fonts that fill in at most: a report of every script needs a handful.
constexpr std::size_t MAX_FONTS = 16;

using PatternPtr = std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)>;

// Cut toward zero: 1233 units in an em of 2048 give 602.
int per_mille(long units, int em) { return static_cast<int>(units * 1000 / em); }

// The file fontconfig gives for the family, "" when it has none of it.
std::string family_file(int& index) {
  if (!FcInit()) return {};
  PatternPtr pattern(FcNameParse(reinterpret_cast<const FcChar8*>(FAMILY)), FcPatternDestroy);
  if (!pattern) return {};
  FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result;
  PatternPtr match(FcFontMatch(nullptr, pattern.get(), &result), FcPatternDestroy);
  FcChar8 *file = nullptr, *family = nullptr;
  if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch ||
      FcPatternGetString(match.get(), FC_FAMILY, 0, &family) != FcResultMatch)
    return {};
  // fontconfig gives the nearest font it has: only the family itself will do.
  if (std::string(reinterpret_cast<const char*>(family)) != FAMILY) return {};
  if (FcPatternGetInteger(match.get(), FC_INDEX, 0, &index) != FcResultMatch) index = 0;
  // Copied into a string here, because the characters belong to match and go with it on return.
  return reinterpret_cast<const char*>(file);
}

// Only TrueType outlines embed as the PDF's TrueType fonts.
bool has_glyf(FT_Face face) {
  // With no buffer and a length of 0, FreeType reports the table's size and loads nothing.
  FT_ULong length = 0;
  return FT_Load_Sfnt_Table(face, TTAG_glyf, 0, nullptr, &length) == 0 && length > 0;
}

}  // namespace

struct PdfFonts::Face {
  FT_Face face = nullptr;
  int em = 1000;
  ~Face() {
    if (face) FT_Done_Face(face);
  }
};

PdfFonts::PdfFonts() {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) {
    error_ = "FreeType cannot be started";
    return;
  }
  // Kept before anything else can fail, so that the destructor ends FreeType after the early
  // returns below too.
  library_ = library;
  PdfFont main;
  main.path = family_file(main.index);
  auto face = std::make_unique<Face>();
  if (main.path.empty()) {
    error_ = "the font DejaVu Sans Mono is not installed (Debian's package fonts-dejavu-core)";
    return;
  }
  if (FT_New_Face(library, main.path.c_str(), main.index, &face->face) != 0) {
    error_ = "the font file " + main.path + " cannot be read";
    return;
  }
  FT_Face f = face->face;
  face->em = f->units_per_EM;
  const int em = face->em;
  const char* name = FT_Get_Postscript_Name(f);
  main.name = name ? name : "DejaVuSansMono";
  main.ascent = per_mille(f->ascender, em);
  main.descent = per_mille(f->descender, em);
  main.bbox = {per_mille(f->bbox.xMin, em), per_mille(f->bbox.yMin, em), per_mille(f->bbox.xMax, em),
               per_mille(f->bbox.yMax, em)};
  // The OS/2 table has a capital height only from version 2 on; without it the ascent stands in.
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2));
  main.cap_height = os2 && os2->version >= 2 ? per_mille(os2->sCapHeight, em) : main.ascent;
  if (FT_Load_Glyph(f, FT_Get_Char_Index(f, 'M'), FT_LOAD_NO_SCALE) == 0)
    advance_ = per_mille(f->glyph->metrics.horiAdvance, em);
  // Kept as fractions of the em, not cut to 1/1000: the PDF writer divides the line pitch by this
  // height so that bars join from line to line.
  if (FT_Load_Glyph(f, FT_Get_Char_Index(f, BAR), FT_LOAD_NO_SCALE) == 0) {
    bar_height_ = static_cast<double>(f->glyph->metrics.height) / em;
    bar_top_ = static_cast<double>(f->glyph->metrics.horiBearingY) / em;
  }
  // A glyph that failed to load has left its measure at 0 and ends here; the PDF writer divides by
  // both the advance and the bar height.
  if (advance_ <= 0 || bar_height_ <= 0 || !has_glyf(f)) {
    error_ = "the font file " + main.path + " has no glyphs for the report";
    return;
  }
  fonts_.push_back(std::move(main));
  faces_.push_back(std::move(face));
}

PdfFonts::~PdfFonts() {
  // The faces go first: FT_Done_FreeType frees those still open, and ~Face would then free them a
  // second time.
  faces_.clear();
  if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

PdfFonts::Glyph PdfFonts::look_up(int font, char32_t u) {
  Face& face = *faces_[static_cast<std::size_t>(font)];
  Glyph g{font, static_cast<uint16_t>(FT_Get_Char_Index(face.face, u)), 0};
  // Glyph 0 means the font lacks the character, so it is not noted as used.
  if (g.id == 0) return g;
  auto& used = fonts_[static_cast<std::size_t>(font)].used;
  if (auto it = used.find(g.id); it != used.end()) {
    g.advance = it->second.advance;
    return g;
  }
  if (FT_Load_Glyph(face.face, g.id, FT_LOAD_NO_SCALE) == 0) g.advance = per_mille(face.face->glyph->metrics.horiAdvance, face.em);
  // The first character to reach a glyph is the one kept: a later one sharing the glyph is copied
  // out of the PDF as the first.
  used[g.id] = {u, g.advance};
  return g;
}

int PdfFonts::fallback_for(char32_t u) {
  // Font 0 counts too, so there are at most 15 fallbacks.
  if (fonts_.size() >= MAX_FONTS) return -1;
  PatternPtr pattern(FcNameParse(reinterpret_cast<const FcChar8*>(FAMILY)), FcPatternDestroy);
  if (!pattern) return -1;
  std::unique_ptr<FcCharSet, decltype(&FcCharSetDestroy)> wanted(FcCharSetCreate(), FcCharSetDestroy);
  FcCharSetAddChar(wanted.get(), u);
  FcPatternAddCharSet(pattern.get(), FC_CHARSET, wanted.get());
  FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result;
  // Sorted nearest first and not trimmed, so the loop takes the closest font that passes its
  // checks.
  std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)> sorted(FcFontSort(nullptr, pattern.get(), FcFalse, nullptr, &result),
                                                                  FcFontSetDestroy);
  if (!sorted) return -1;
  for (int i = 0; i < sorted->nfont; ++i) {
    FcPattern* p = sorted->fonts[i];
    FcCharSet* has = nullptr;
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetCharSet(p, FC_CHARSET, 0, &has) != FcResultMatch || !FcCharSetHasChar(has, u) ||
        FcPatternGetString(p, FC_FILE, 0, &file) != FcResultMatch)
      continue;
    if (FcPatternGetInteger(p, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
    const std::string path = reinterpret_cast<const char*>(file);
    // A font already open is used again under its number, so it is embedded once and takes up no
    // second place.
    for (std::size_t k = 0; k < fonts_.size(); ++k)
      if (fonts_[k].path == path && fonts_[k].index == index) return static_cast<int>(k);
    auto face = std::make_unique<Face>();
    // FreeType must find the character as well, not just fontconfig's character set. A font turned
    // down here is closed as face goes out of scope, and the next one is tried.
    if (FT_New_Face(static_cast<FT_Library>(library_), path.c_str(), index, &face->face) != 0 || !has_glyf(face->face) ||
        FT_Get_Char_Index(face->face, u) == 0)
      continue;
    face->em = face->face->units_per_EM;
    PdfFont font;
    font.path = path;
    font.index = index;
    const char* name = FT_Get_Postscript_Name(face->face);
    font.name = name ? name : "Fallback" + std::to_string(fonts_.size());
    const int em = face->em;
    font.ascent = per_mille(face->face->ascender, em);
    font.descent = per_mille(face->face->descender, em);
    font.bbox = {per_mille(face->face->bbox.xMin, em), per_mille(face->face->bbox.yMin, em),
                 per_mille(face->face->bbox.xMax, em), per_mille(face->face->bbox.yMax, em)};
    font.cap_height = font.ascent;
    fonts_.push_back(std::move(font));
    faces_.push_back(std::move(face));
    return static_cast<int>(fonts_.size() - 1);
  }
  return -1;
}

PdfFonts::Glyph PdfFonts::glyph(char32_t u) {
  if (auto it = found_.find(u); it != found_.end()) return it->second;
  Glyph g = look_up(0, u);
  if (g.id == 0) {
    const int font = fallback_for(u);
    // Both -1 (none found) and 0 (the font just tried) leave g without a glyph, which leads to the
    // "?".
    if (font > 0) g = look_up(font, u);
    if (g.id == 0) {
      g = look_up(0, U'?');
      g.missing = true;
    }
  }
  // Missing characters are remembered as well, so fontconfig is searched at most once for each
  // character.
  found_[u] = g;
  return g;
}

}  // namespace inv::reports

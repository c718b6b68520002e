#pragma once
// The fonts of PDF copies: DejaVu Sans Mono, found through fontconfig and read
// with FreeType, and for a character it lacks (Chinese, Japanese, Korean and
// the like) a TrueType font fontconfig finds for that character. Each font
// keeps the glyphs a copy used, so that only those are embedded
// (pdf_font_subset.h); the files are read when a glyph is looked up, never
// held whole while the copy is made.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace inv::reports {

struct PdfFont {
  std::string path;  // the font file
  int index = 0;     // the face within it (a collection holds several)
  std::string name;  // its PostScript name, "DejaVuSansMono"
  // In units of 1/1000 of the em, as the PDF wants them.
  int ascent = 0, descent = 0, cap_height = 0;
  std::array<int, 4> bbox{};
  // The glyphs drawn, with the character each stands for and its advance.
  struct Used {
    char32_t character = 0;
    int advance = 0;
  };
  std::map<uint16_t, Used> used;
};

class PdfFonts {
 public:
  // Where a character is drawn from: a font (0 is the monospaced one), its glyph and advance.
  struct Glyph {
    int font = 0;
    uint16_t id = 0;
    int advance = 0;
    bool missing = false;  // no font has the character: id is the "?"
  };

  PdfFonts();
  ~PdfFonts();
  PdfFonts(const PdfFonts&) = delete;
  PdfFonts& operator=(const PdfFonts&) = delete;

  // Why there is no monospaced font; empty when there is.
  const std::string& error() const { return error_; }
  // The monospaced font's advance (every glyph's), and the box line "│",
  // which spans its whole line height: its height and where it starts above
  // the baseline, in ems.
  int advance() const { return advance_; }
  double bar_height() const { return bar_height_; }
  double bar_top() const { return bar_top_; }

  // The glyph that draws u, noted as used; for a character no font has, the
  // monospaced font's "?".
  Glyph glyph(char32_t u);

  const std::vector<PdfFont>& fonts() const { return fonts_; }

 private:
  struct Face;
  // The font fontconfig gives for u that has it; -1 when none does.
  int fallback_for(char32_t u);
  Glyph look_up(int font, char32_t u);

  std::string error_;
  int advance_ = 0;
  double bar_height_ = 0, bar_top_ = 0;
  std::vector<PdfFont> fonts_;
  std::vector<std::unique_ptr<Face>> faces_;
  std::unordered_map<char32_t, Glyph> found_;
  void* library_ = nullptr;  // FreeType's
};

}  // namespace inv::reports

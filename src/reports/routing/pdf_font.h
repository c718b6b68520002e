#pragma once
// The font of PDF copies, DejaVu Sans Mono, as the PDF embeds it: the
// TrueType file found through fontconfig, and what the PDF says of it (read
// with FreeType): its metrics, and the glyph of every code page 437 character.
#include <array>
#include <cstdint>
#include <string>

namespace inv::reports {

struct PdfFont {
  std::string error;            // why there is none; the rest is then empty
  std::string file;             // the whole TrueType file
  std::string name;             // its PostScript name, "DejaVuSansMono"
  // In units of 1/1000 of the em, as the PDF wants them.
  int advance = 0;              // every glyph's, the font being monospaced
  int ascent = 0, descent = 0, cap_height = 0;
  std::array<int, 4> bbox{};
  // The box line "│" spans the font's whole line height: its height and
  // where it starts above the baseline.
  double bar_height = 0, bar_top = 0;
  std::array<uint16_t, 256> glyph{};     // of each code page 437 byte (0: none)
  std::array<char32_t, 256> unicode{};   // the character each byte stands for
};

PdfFont load_pdf_font();

}  // namespace inv::reports

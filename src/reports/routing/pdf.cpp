#include "reports/routing/pdf.h"
#include "reports/routing/paper.h"

#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "platform/runtime/os/regular_files.h"
#include "platform/runtime/text/cells.h"
#include "platform/runtime/text/utf8.h"
#include "platform/runtime/values/strings.h"
#include "reports/routing/pdf_font.h"
#include "reports/routing/pdf_font_subset.h"

namespace inv::reports {

namespace {

constexpr double MARGIN = 36;
// The text block fits the narrower and the shorter of the two papers.
constexpr double BLOCK_WIDTH = std::min(A4.width, LETTER.width) - 2 * MARGIN;
constexpr double BLOCK_HEIGHT = std::min(A4.height, LETTER.height) - 2 * MARGIN;
constexpr double CELL_WIDTH = BLOCK_WIDTH / PDF_COLUMNS, LINE_PITCH = BLOCK_HEIGHT / PDF_LINES;
constexpr std::size_t OUT_BUFFER = 256 * 1024;
// The fixed objects; each sheet's page and contents follow from FIRST_PAGE on,
// then the objects of each font, written when the glyphs used are known.
enum Object { CATALOG = 1, PAGES, INFO, RESOURCES, FIRST_PAGE };
enum FontObject { TYPE0, CID_FONT, DESCRIPTOR, FONT_FILE, TO_UNICODE, FONT_OBJECTS };
constexpr int XREF_ENTRY = 20;  // bytes, as the format has it

std::string format(const char* fmt, auto... values) {
  char buf[256];
  const int n = std::snprintf(buf, sizeof buf, fmt, values...);
  return std::string(buf, static_cast<std::size_t>(std::clamp(n, 0, static_cast<int>(sizeof buf) - 1)));
}

std::string hex4(unsigned v) { return format("%04X", v); }

// Deflated for FlateDecode; empty when zlib fails.
std::string deflated(std::string_view raw) {
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::string out(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
                static_cast<uLong>(raw.size()), Z_DEFAULT_COMPRESSION) != Z_OK)
    return {};
  out.resize(size);
  return out;
}

// The document's title (UTF-8) as a PDF text string: UTF-16 with its byte
// order mark.
std::string text_string(const std::string& utf8) {
  std::string s = "<FEFF";
  for (std::size_t at = 0; at < utf8.size();) {
    const rt::text::Decoded d = rt::text::decode(utf8, at);
    at += d.length;
    if (d.code_point < 0x10000) {
      s += hex4(d.code_point);
    } else {
      const char32_t v = d.code_point - 0x10000;
      s += hex4(0xD800 + (v >> 10)) + hex4(0xDC00 + (v & 0x3FF));
    }
  }
  return s + ">";
}

// The map from glyphs back to characters that lets a reader copy the text.
std::string to_unicode(const PdfFont& font) {
  std::string cmap =
      "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
  auto it = font.used.begin();
  while (it != font.used.end()) {
    const std::size_t n = std::min<std::size_t>(100, static_cast<std::size_t>(std::distance(it, font.used.end())));
    cmap += std::to_string(n) + " beginbfchar\n";
    for (std::size_t i = 0; i < n; ++i, ++it) {
      std::string utf16;
      const char32_t u = it->second.character;
      if (u >= 0x10000) {
        utf16 = hex4(0xD800 + ((u - 0x10000) >> 10)) + hex4(0xDC00 + ((u - 0x10000) & 0x3FF));
      } else {
        utf16 = hex4(u);
      }
      cmap += "<" + hex4(it->first) + "> <" + utf16 + ">\n";
    }
    cmap += "endbfchar\n";
  }
  return cmap + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
}

// The name a subset goes by: a tag of six capitals, "+", the font's name.
std::string subset_name(const PdfFont& font, std::size_t i) {
  return std::string("INVAA") + static_cast<char>('A' + i % 26) + "+" + font.name;
}

}  // namespace

struct PdfWriter::Document {
  int fd;
  int error = 0;               // errno of the first failure
  std::string problem;         // a failure without an errno (no font)
  std::string out;             // not yet written
  uint64_t offset = 0;         // of the next byte in the file
  FILE* xref = nullptr;        // the entries of FIRST_PAGE and after
  uint64_t fixed[FIRST_PAGE] = {};
  Paper sheet{};
  std::unique_ptr<PdfFonts> fonts;
  // The width the PDF gives each glyph a font other than the monospaced one
  // draws, so that it fills its cells (by font, then glyph).
  std::map<std::pair<int, uint16_t>, int> widths;
  double sx = 0, sy = 0, left = 0, first_baseline = 0;
  std::string content;         // the sheet being drawn
  int lines = 0;               // on it
  int sheets = 0;              // finished

  bool failed() const { return error != 0 || !problem.empty(); }

  void flush() {
    std::string_view rest = out;
    while (!rest.empty() && !error) {
      const ssize_t n = ::write(fd, rest.data(), rest.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        error = n < 0 ? errno : EIO;
        break;
      }
      rest.remove_prefix(static_cast<std::size_t>(n));
    }
    out.clear();
  }
  void put(std::string_view bytes) {
    out.append(bytes);
    offset += bytes.size();
    if (out.size() >= OUT_BUFFER) flush();
  }

  // Starts object n, remembering where.
  void begin(int n) {
    if (n < FIRST_PAGE) {
      fixed[n] = offset;
    } else if (xref && !error) {
      const std::string entry = format("%010llu 00000 n\r\n", static_cast<unsigned long long>(offset));
      if (std::fwrite(entry.data(), 1, entry.size(), xref) != entry.size()) error = errno ? errno : EIO;
    }
    put(std::to_string(n) + " 0 obj\n");
  }
  void object(int n, const std::string& body) {
    begin(n);
    put(body);
    put("\nendobj\n");
  }
  void stream(int n, const std::string& dictionary, std::string_view data) {
    if (data.empty() && !error) error = ENOMEM;  // deflating failed
    begin(n);
    put("<< " + dictionary + " /Length " + std::to_string(data.size()) + " >>\nstream\n");
    put(data);
    put("\nendstream\nendobj\n");
  }

  void start(const std::string& title) {
    fonts = std::make_unique<PdfFonts>();
    if (!fonts->error().empty()) {
      problem = fonts->error();
      return;
    }
    xref = std::tmpfile();
    if (!xref) {
      error = errno ? errno : EIO;
      return;
    }
    sheet = paper();
    // A character is one cell wide and the box line "│" one line high:
    // box lines join across cells and lines.
    sx = CELL_WIDTH * 1000.0 / fonts->advance();
    sy = LINE_PITCH / fonts->bar_height();
    left = (sheet.width - BLOCK_WIDTH) / 2;
    first_baseline = sheet.height - MARGIN - fonts->bar_top() * sy;

    put("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n");
    object(CATALOG, "<< /Type /Catalog /Pages 2 0 R >>");
    object(INFO, "<< /Title " + text_string(title) + " /Creator (inv) /Producer (inv) >>");
    content = "BT\n";
  }

  void show(int font, double scale, int col, const std::string& glyphs) {
    content += format("/F%d 1 Tf %.4f 0 0 %.4f %.3f %.3f Tm <", font + 1, scale, sy, left + col * CELL_WIDTH,
                      first_baseline - lines * LINE_PITCH) +
               glyphs + "> Tj\n";
  }

  // One line of UTF-8: runs of the monospaced font as they come, every
  // other glyph in its own cells (two for a wide character), scaled down
  // where it is wider than they are; a combining mark over the character
  // before it; a character no font has as a "?" in each of its cells.
  void draw(const std::string& utf8) {
    const std::string text = rt::clip(utf8);
    std::string run;
    int col = 0, run_col = 0, last_col = 0;
    auto flush = [&] {
      if (!run.empty()) show(0, sx, run_col, run);
      run.clear();
    };
    for (std::size_t i = 0; i < text.size();) {
      const rt::text::Decoded d = rt::text::decode(text, i);
      i += d.length;
      const char32_t u = d.valid ? d.code_point : U'?';
      if (rt::text::is_control(u)) continue;
      const int cells = rt::text::code_point_cells(u);
      const PdfFonts::Glyph g = fonts->glyph(u);
      if (g.font == 0 && (cells == 1 || (g.missing && cells > 1))) {
        // A character no font has is one "?" a cell, as on a printer.
        if (run.empty()) run_col = col;
        for (int k = 0; k < std::max(cells, 1); ++k) run += hex4(g.id);
      } else {
        flush();
        double scale = sx;
        if (g.font != 0) {
          const double room = std::max(cells, 1) * CELL_WIDTH * 1000.0;
          if (g.advance > 0) scale = std::min(sx, room / g.advance);
          widths[{g.font, g.id}] = static_cast<int>(room / scale + 0.5);
        }
        show(g.font, scale, cells == 0 ? last_col : col, hex4(g.id));
      }
      if (cells > 0) {
        last_col = col;
        col += cells;
      }
    }
    flush();
    ++lines;
  }

  void end_sheet() {
    content += "ET\n";
    const int page = FIRST_PAGE + 2 * sheets;
    object(page, "<< /Type /Page /Parent 2 0 R /Resources 4 0 R /Contents " + std::to_string(page + 1) + " 0 R >>");
    stream(page + 1, "/Filter /FlateDecode", deflated(content));
    ++sheets;
    content = "BT\n";
    lines = 0;
  }

  // Each font the pages drew from, cut to the glyphs they used, and the
  // resources that name them.
  void end_fonts(int first) {
    std::string names;
    const auto& all = fonts->fonts();
    for (std::size_t i = 0; i < all.size() && !failed(); ++i) {
      const PdfFont& font = all[i];
      const int n = first + static_cast<int>(i) * FONT_OBJECTS;
      auto ref = [n](int k) { return std::to_string(n + k) + " 0 R"; };
      std::string why;
      const std::string file = font_subset(font, why);
      if (file.empty()) {
        problem = why;
        return;
      }
      const std::string name = subset_name(font, i);
      std::string metrics;
      if (i == 0) {
        metrics = "/DW " + std::to_string(fonts->advance());
      } else {
        metrics = "/DW 1000 /W [";
        for (const auto& [key, width] : widths)
          if (key.first == static_cast<int>(i)) metrics += std::to_string(key.second) + " [" + std::to_string(width) + "] ";
        metrics += "]";
      }
      object(n + TYPE0, "<< /Type /Font /Subtype /Type0 /BaseFont /" + name +
                            " /Encoding /Identity-H /DescendantFonts [" + ref(CID_FONT) + "] /ToUnicode " +
                            ref(TO_UNICODE) + " >>");
      object(n + CID_FONT, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + name +
                               " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
                               " /FontDescriptor " + ref(DESCRIPTOR) + " " + metrics + " /CIDToGIDMap /Identity >>");
      object(n + DESCRIPTOR, "<< /Type /FontDescriptor /FontName /" + name + " /Flags " + (i == 0 ? "33" : "32") +
                                 " /FontBBox [" +
                                 format("%d %d %d %d", font.bbox[0], font.bbox[1], font.bbox[2], font.bbox[3]) +
                                 "] /ItalicAngle 0 /Ascent " + std::to_string(font.ascent) + " /Descent " +
                                 std::to_string(font.descent) + " /CapHeight " + std::to_string(font.cap_height) +
                                 " /StemV 80 /FontFile2 " + ref(FONT_FILE) + " >>");
      stream(n + FONT_FILE, "/Filter /FlateDecode /Length1 " + std::to_string(file.size()), deflated(file));
      stream(n + TO_UNICODE, "", to_unicode(font));
      names += "/F" + std::to_string(i + 1) + " " + ref(TYPE0) + " ";
    }
    object(RESOURCES, "<< /Font << " + names + ">> >>");
  }

  void end_document() {
    end_sheet();
    const int first_font = FIRST_PAGE + 2 * sheets;
    end_fonts(first_font);
    if (failed()) return;
    // The page tree last: its pages are numbered, not remembered.
    begin(PAGES);
    put(format("<< /Type /Pages /MediaBox [0 0 %.2f %.2f] /Count %d /Kids [", sheet.width, sheet.height, sheets));
    for (int i = 0; i < sheets; ++i) put(std::to_string(FIRST_PAGE + 2 * i) + " 0 R ");
    put("] >>\nendobj\n");
    const uint64_t start = offset;
    const int objects = first_font + static_cast<int>(fonts->fonts().size()) * FONT_OBJECTS;
    put("xref\n0 " + std::to_string(objects) + "\n0000000000 65535 f\r\n");
    for (int n = 1; n < FIRST_PAGE; ++n)
      put(format("%010llu 00000 n\r\n", static_cast<unsigned long long>(fixed[n])));
    if (std::fflush(xref) != 0 || std::fseek(xref, 0, SEEK_SET) != 0) error = errno ? errno : EIO;
    char buf[64 * XREF_ENTRY];
    for (std::size_t n; !error && (n = std::fread(buf, 1, sizeof buf, xref)) > 0;) put(std::string_view(buf, n));
    if (std::ferror(xref)) error = errno ? errno : EIO;
    put("trailer\n<< /Size " + std::to_string(objects) + " /Root 1 0 R /Info 3 0 R >>\nstartxref\n" +
        std::to_string(start) + "\n%%EOF\n");
    flush();
  }
};

PdfWriter::PdfWriter(int fd, const std::string& title) : d_(std::make_unique<Document>()) {
  d_->fd = fd;
  d_->start(title);
}

PdfWriter::~PdfWriter() {
  if (d_->xref) std::fclose(d_->xref);
}

void PdfWriter::line(const std::string& utf8) {
  if (d_->failed()) return;
  // A printed page longer than a sheet goes on over the next.
  if (d_->lines == PDF_LINES) page();
  d_->draw(utf8);
}

void PdfWriter::page() {
  if (!d_->failed()) d_->end_sheet();
}

bool PdfWriter::failed() const { return d_->failed(); }

std::string PdfWriter::finish() {
  if (!d_->failed()) d_->end_document();
  if (!d_->problem.empty()) return d_->problem;
  if (d_->error) return std::strerror(d_->error);
  return {};
}

}  // namespace inv::reports

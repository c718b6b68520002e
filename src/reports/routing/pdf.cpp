#include "reports/routing/pdf.h"

#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <sstream>

#include "platform/runtime/os/regular_files.h"
#include "platform/runtime/text/code_page.h"
#include "platform/runtime/text/utf8.h"
#include "platform/runtime/values/strings.h"
#include "reports/routing/pdf_font.h"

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
constexpr std::size_t OUT_BUFFER = 256 * 1024;
// The fixed objects; each sheet's page and contents follow from FIRST_PAGE on.
enum Object { CATALOG = 1, PAGES, INFO, FONT, CID_FONT, DESCRIPTOR, FONT_FILE, TO_UNICODE, FIRST_PAGE };
constexpr int XREF_ENTRY = 20;  // bytes, as the format has it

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
  std::set<std::pair<uint16_t, char32_t>> pairs;
  std::set<uint16_t> seen;
  for (int b = ' '; b < 256; ++b) {
    const uint16_t g = font.glyph[static_cast<std::size_t>(b)];
    if (b != 127 && g != 0 && seen.insert(g).second) pairs.insert({g, font.unicode[static_cast<std::size_t>(b)]});
  }
  std::string cmap =
      "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
  auto it = pairs.begin();
  while (it != pairs.end()) {
    const std::size_t n = std::min<std::size_t>(100, static_cast<std::size_t>(std::distance(it, pairs.end())));
    cmap += std::to_string(n) + " beginbfchar\n";
    for (std::size_t i = 0; i < n; ++i, ++it) cmap += "<" + hex4(it->first) + "> <" + hex4(it->second) + ">\n";
    cmap += "endbfchar\n";
  }
  return cmap + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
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
  PdfFont font;
  rt::text::CodePage page437 = *rt::text::CodePage::open("cp437");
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
    font = load_pdf_font();
    if (!font.error.empty()) {
      problem = font.error;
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
    sx = CELL_WIDTH * 1000.0 / font.advance;
    sy = LINE_PITCH / font.bar_height;
    left = (sheet.width - BLOCK_WIDTH) / 2;
    first_baseline = sheet.height - MARGIN - font.bar_top * sy;

    put("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n");
    object(CATALOG, "<< /Type /Catalog /Pages 2 0 R >>");
    object(INFO, "<< /Title " + text_string(title) + " /Creator (inv) /Producer (inv) >>");
    object(FONT, "<< /Type /Font /Subtype /Type0 /BaseFont /" + font.name +
                     " /Encoding /Identity-H /DescendantFonts [5 0 R] /ToUnicode 8 0 R >>");
    object(CID_FONT, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + font.name +
                         " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
                         " /FontDescriptor 6 0 R /DW " + std::to_string(font.advance) + " /CIDToGIDMap /Identity >>");
    object(DESCRIPTOR, "<< /Type /FontDescriptor /FontName /" + font.name + " /Flags 33 /FontBBox [" +
                           format("%d %d %d %d", font.bbox[0], font.bbox[1], font.bbox[2], font.bbox[3]) +
                           "] /ItalicAngle 0 /Ascent " + std::to_string(font.ascent) + " /Descent " +
                           std::to_string(font.descent) + " /CapHeight " + std::to_string(font.cap_height) +
                           " /StemV 80 /FontFile2 7 0 R >>");
    stream(FONT_FILE, "/Filter /FlateDecode /Length1 " + std::to_string(font.file.size()), deflated(font.file));
    font.file = std::string();  // written: its memory goes
    stream(TO_UNICODE, "", to_unicode(font));
    content = "BT\n/F1 1 Tf\n";
  }

  void draw(const std::string& cp437) {
    const std::string text = rt::clip(cp437);
    if (!text.empty()) {
      content += format("%.4f 0 0 %.4f %.3f %.3f Tm (", sx, sy, left, first_baseline - lines * LINE_PITCH);
      for (char c : text) {
        const uint16_t g = font.glyph[static_cast<uint8_t>(c)];
        for (const auto byte : {static_cast<char>(g >> 8), static_cast<char>(g & 0xFF)}) {
          if (byte == '(' || byte == ')' || byte == '\\') {
            content += '\\';
            content += byte;
          } else if (byte == '\r') {
            content += "\\r";
          } else if (byte == '\n') {
            content += "\\n";
          } else {
            content += byte;
          }
        }
      }
      content += ") Tj\n";
    }
    ++lines;
  }

  void end_sheet() {
    content += "ET\n";
    const int page = FIRST_PAGE + 2 * sheets;
    object(page, "<< /Type /Page /Parent 2 0 R /Resources << /Font << /F1 4 0 R >> >> /Contents " +
                     std::to_string(page + 1) + " 0 R >>");
    stream(page + 1, "/Filter /FlateDecode", deflated(content));
    ++sheets;
    content = "BT\n/F1 1 Tf\n";
    lines = 0;
  }

  void end_document() {
    end_sheet();
    // The page tree last: its pages are numbered, not remembered.
    begin(PAGES);
    put(format("<< /Type /Pages /MediaBox [0 0 %.2f %.2f] /Count %d /Kids [", sheet.width, sheet.height, sheets));
    for (int i = 0; i < sheets; ++i) put(std::to_string(FIRST_PAGE + 2 * i) + " 0 R ");
    put("] >>\nendobj\n");
    const uint64_t start = offset;
    const int objects = FIRST_PAGE + 2 * sheets;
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
  // The font is drawn from code page 437; what that lacks is a ? a cell.
  d_->draw(d_->page437.encode(utf8));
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

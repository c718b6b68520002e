#pragma once
// A PDF of a report, as the insurer is handed it: one PDF page a printed page,
// each line in a condensed monospaced font (DejaVu Sans Mono) so that 133
// columns and 66 lines fit A4 and Letter alike, box lines, accents, Greek and
// Cyrillic drawn from it, any other script from a font fontconfig finds for
// it (a wide character in two columns, so the columns stay), each font
// embedded with only the glyphs used, and the text readable back (copied,
// searched). A printed page longer than 66
// lines goes on over the next PDF page, as on a printer.
// Written as it is read, in little memory whatever its length: each sheet
// goes out compressed when it is full, and where each object starts is kept
// in a temporary file, not in memory, until the end.
#include <memory>
#include <string>

namespace inv::reports {

constexpr int PDF_COLUMNS = 133, PDF_LINES = 66;

class PdfWriter {
 public:
  // Writes to fd (left open). The paper is Letter where PAPERSIZE or
  // /etc/papersize says "letter", else A4.
  PdfWriter(int fd, const std::string& title);
  ~PdfWriter();
  PdfWriter(const PdfWriter&) = delete;
  PdfWriter& operator=(const PdfWriter&) = delete;

  void line(const std::string& utf8);  // its text, without the line end
  void page();
  // Writing has failed: nothing more will be written (finish says why).
  bool failed() const;
  // Ends the last sheet and the document: empty, or why it could not be written.
  std::string finish();

 private:
  struct Document;
  std::unique_ptr<Document> d_;
};

}  // namespace inv::reports

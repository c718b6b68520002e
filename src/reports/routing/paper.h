#pragma once
// The paper PDFs are made for: Letter where PAPERSIZE or /etc/papersize says
// "letter" (as libpaper reads them: the variable, else the file's first word
// that is no comment), A4 otherwise.
namespace inv::reports {

struct Paper {
  double width, height;  // points
};
constexpr Paper A4{595.28, 841.89}, LETTER{612, 792};

Paper paper();

}  // namespace inv::reports

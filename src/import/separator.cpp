/*
 * Picks a file's field separator from its first line, either as declared there or by counting
 * candidates in the header.
 */
#include "import/separator.h"

namespace inv::importing {

char declared_separator(std::string_view first_line) {
  if (first_line.size() == 5 && first_line.substr(0, 4) == "sep=") {
    char c = first_line[4];
    if (c == ',' || c == ';' || c == '\t' || c == '|') return c;
  }
  return 0;
}

char separator_of_header(std::string_view header_line) {
  int comma = 0, semicolon = 0, tab = 0;
  bool quoted = false;
  for (char c : header_line) {
    // A doubled quote inside a quoted name flips twice and so changes nothing.
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    comma += c == ',';
    semicolon += c == ';';
    tab += c == '\t';
  }
  if (semicolon > comma && semicolon >= tab) return ';';
  if (tab > comma && tab > semicolon) return '\t';
  return ',';
}

}  // namespace inv::importing

/*
 * Cuts the search line into terms in one pass from left to right. add() folds each piece first, so
 * "Lamp" and "lamp" count as the same term, and drops a piece that is empty or already there.
 */
#include "find/find_terms.h"

#include <algorithm>

#include "platform/runtime/records/find_text.h"
#include "platform/runtime/text/utf8.h"

namespace inv::find {

namespace {

bool blank(char c) { return c == ' ' || c == '\t'; }

void add(std::vector<std::string>& terms, std::string_view raw) {
  std::string t = rt::find_folded(raw);
  if (!t.empty() && std::find(terms.begin(), terms.end(), t) == terms.end()) terms.push_back(std::move(t));
}

}  // namespace

std::vector<std::string> find_terms(std::string_view line) {
  std::vector<std::string> terms;
  std::size_t at = 0;
  while (at < line.size()) {
    if (blank(line[at])) {
      ++at;
    } else if (line[at] == '"') {
      std::size_t end = line.find('"', at + 1);
      if (end == std::string_view::npos) end = line.size();
      add(terms, line.substr(at + 1, end - at - 1));
      // With an unclosed quote this is one past the line's size, which ends the loop.
      at = end + 1;
    } else {
      // A quote ends a word too: ab"c d" gives the terms ab and c d.
      std::size_t end = at;
      while (end < line.size() && !blank(line[end]) && line[end] != '"') ++end;
      add(terms, line.substr(at, end - at));
      at = end;
    }
  }
  return terms;
}

int term_length(std::string_view term) {
  int n = 0;
  for (std::size_t at = 0; at < term.size(); at += rt::text::decode(term, at).length) ++n;
  return n;
}

}  // namespace inv::find

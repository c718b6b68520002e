/*
 * Cuts, pads, aligns, compares and wraps UTF-8 text by screen cells. The functions that fit text
 * to a width ask text::clip how many bytes fit and how many cells those fill, then make up the
 * difference with blanks, as a wide character at the edge can leave a cell over. wrap_text breaks
 * at line feeds and then at blanks, while fixed_lines goes by width alone. No state is kept
 * between calls.
 */
#include "platform/runtime/values/strings.h"

#include <algorithm>

#include "platform/runtime/text/case_mapping.h"
#include "platform/runtime/text/cells.h"
#include "platform/runtime/text/graphemes.h"
#include "platform/runtime/text/utf8.h"
#include "platform/runtime/values/numbers.h"

namespace inv::rt {

namespace {

std::string_view clip_view(std::string_view s) {
  const auto end = s.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view{} : s.substr(0, end + 1);
}

std::string_view strip_leading(std::string_view s) {
  const auto start = s.find_first_not_of(' ');
  return start == std::string_view::npos ? std::string_view{} : s.substr(start);
}

// A negative width becomes 0 here; cast directly to size_t it would turn into a huge one.
std::size_t count(int n) { return n > 0 ? static_cast<std::size_t>(n) : 0; }

std::size_t cells_of(std::string_view s) { return text::cells(s); }

}  // namespace

std::string clip(std::string_view s) { return std::string(clip_view(s)); }

// Walks the graphemes while counting the cell each starts at. A start below 1 uses up length:
// sub("abcdef", 0, 3) covers cells 0 to 2 and gives "ab".
std::string sub(std::string_view s, int start, int length) {
  // Positions before the first cell count but hold nothing.
  const long first = start, last = static_cast<long>(start) + length - 1;
  if (length <= 0 || last < 1) return {};
  std::string out;
  long cell = 1;
  for (std::string_view g : text::Graphemes(s)) {
    const long w = text::grapheme_cells(g);
    if (cell > last) break;
    if (cell >= first && cell + w - 1 <= last) out += g;
    cell += w;
  }
  return out;
}

int len(std::string_view s) { return static_cast<int>(cells_of(s)); }

std::string upper(std::string_view s) { return text::upper(s); }

std::string lower(std::string_view s) { return text::lower(s); }

std::string left(std::string_view s, int width) { return pad(strip_leading(s), width); }

std::string right(std::string_view s, int width) {
  const std::string_view t = clip_view(s);
  const std::size_t w = count(width);
  // Text too long for the width loses its end, not its start: "abcdef" in 4 cells gives "abcd".
  const text::Clipped c = text::clip(t, w);
  return std::string(w - c.cells, ' ') + std::string(t.substr(0, c.bytes));
}

std::string centre(std::string_view s, int width) {
  const std::string_view t = clip_view(strip_leading(s));
  const std::size_t w = count(width);
  const text::Clipped c = text::clip(t, w);
  // The division rounds down, which puts the odd blank on the right: "ab" in 7 cells gets 2 blanks
  // before and 3 after.
  const std::size_t before = (w - c.cells) / 2;
  return std::string(before, ' ') + std::string(t.substr(0, c.bytes)) + std::string(w - c.cells - before, ' ');
}

std::string all(std::string_view pattern, int length) {
  const std::size_t n = count(length);
  // A pattern without cells would never add to `used`, and the loop below would not end.
  if (pattern.empty() || cells_of(pattern) == 0) return std::string(n, ' ');
  std::string out;
  std::size_t used = 0;
  while (used < n) {
    const text::Clipped c = text::clip(pattern, n - used);
    // No grapheme fits the cells left, as when a wide character meets a single cell; blanks fill
    // the rest.
    if (c.bytes == 0) break;
    out.append(pattern.substr(0, c.bytes));
    used += c.cells;
  }
  out.append(n - used, ' ');
  return out;
}

std::string pad(std::string_view s, int width) { return text::pad(s, count(width)); }

bool numeric(std::string_view s) { return !blank(s) && parse_number(s).has_value(); }

std::string limit(std::string_view s) { return std::string(s.substr(0, text::clip(s, MAX_STRING).bytes)); }

bool blank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

bool equal_nocase(std::string_view a, std::string_view b) {
  a = clip_view(a);
  b = clip_view(b);
  if (a == b) return true;
  // ASCII, the common case, without making upper-cased copies.
  if (text::is_ascii(a) && text::is_ascii(b))
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
             return (x >= 'a' && x <= 'z' ? x - 32 : x) == (y >= 'a' && y <= 'z' ? y - 32 : y);
           });
  // The full mapping can change lengths, so sizes are not compared here: "ß" equals "SS".
  return text::upper(a) == text::upper(b);
}

namespace {

// The byte where a line of at most w cells ends, and where the next begins.
struct Cut {
  std::size_t end, next;
};

// For "one two" and 3 cells, fit is 3 and the blank at byte 3 is found, giving {3, 4}: the line is
// "one" and the next starts at "two". A blank at byte 0 is passed over, since cutting there would
// make an empty line.
Cut wrap_cut(std::string_view text, std::size_t w) {
  const std::size_t fit = text::clip(text, w).bytes;
  // The last blank up to the end of what fits (a blank right after it too)
  // ends the line there, unless a mark sits on it.
  const std::size_t blank_at = text.rfind(' ', fit);
  if (blank_at != std::string_view::npos && blank_at > 0 && text::is_grapheme_boundary(text, blank_at + 1))
    return {blank_at, blank_at + 1};
  // Otherwise where the width ends, and at least one grapheme, so that a
  // width below one still makes progress.
  const std::size_t end = fit > 0 ? fit : text::next_grapheme(text, 0);
  return {end, end};
}

// Ends because wrap_cut's `next` is past byte 0 for text that is not empty. Empty text still adds
// one empty line, which keeps blank lines between paragraphs.
void wrap_paragraph(std::string_view text, std::size_t w, std::vector<std::string>& lines) {
  while (cells_of(text) > w) {
    const Cut cut = wrap_cut(text, w);
    lines.emplace_back(text.substr(0, cut.end));
    text.remove_prefix(cut.next);
  }
  lines.emplace_back(text);
}

}  // namespace

std::vector<std::string> wrap_text(std::string_view text, int width) {
  std::vector<std::string> lines;
  const std::size_t w = std::max(count(width), std::size_t{1});
  for (;;) {
    const std::size_t end = text.find('\n');
    wrap_paragraph(text.substr(0, end), w, lines);
    if (end == std::string_view::npos) return lines;
    // Skips the line feed itself. Text that ends in one therefore gives a last, empty line.
    text.remove_prefix(end + 1);
  }
}

std::vector<std::string> fixed_lines(std::string_view text, int width) {
  const std::size_t w = std::max(count(width), std::size_t{1});
  std::vector<std::string> lines;
  do {
    text::Clipped c = text::clip(text, w);
    // A grapheme wider than a whole line still goes on one of its own.
    if (c.bytes == 0 && !text.empty()) c = {text::next_grapheme(text, 0), w};
    std::string line(text.substr(0, c.bytes));
    // The min keeps the subtraction from going below zero. With 3 cells, "abcd" becomes "abc" and
    // "d" with two blanks.
    line.append(w - std::min(c.cells, w), ' ');
    lines.push_back(std::move(line));
    text.remove_prefix(c.bytes);
  } while (!text.empty());
  return lines;
}

}  // namespace inv::rt

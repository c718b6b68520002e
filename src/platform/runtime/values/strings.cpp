#include "platform/runtime/values/strings.h"

#include <algorithm>

#include "platform/runtime/values/cp437.h"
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

std::size_t count(int n) { return n > 0 ? static_cast<std::size_t>(n) : 0; }

}  // namespace

std::string clip(std::string_view s) { return std::string(clip_view(s)); }

std::string sub(std::string_view s, int start, int length) {
  // Positions before the first character count but hold nothing.
  long first = start, last = static_cast<long>(start) + length - 1;
  first = std::max(first, 1L);
  last = std::min(last, static_cast<long>(s.size()));
  if (length <= 0 || first > last) return {};
  return std::string(
      s.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first + 1)));
}

int len(std::string_view s) { return static_cast<int>(s.size()); }

std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(cp437_upper(static_cast<uint8_t>(c)));
  return out;
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(cp437_lower(static_cast<uint8_t>(c)));
  return out;
}

std::string left(std::string_view s, int width) { return pad(strip_leading(s), width); }

std::string right(std::string_view s, int width) {
  const std::string_view text = clip_view(s);
  const std::size_t w = count(width);
  if (text.size() >= w) return std::string(text.substr(0, w));
  return std::string(w - text.size(), ' ') + std::string(text);
}

std::string centre(std::string_view s, int width) {
  const std::string_view text = clip_view(strip_leading(s));
  const std::size_t w = count(width);
  if (text.size() >= w) return std::string(text.substr(0, w));
  const std::size_t before = (w - text.size()) / 2;
  return pad(std::string(before, ' ') + std::string(text), width);
}

std::string all(std::string_view pattern, int length) {
  const std::size_t n = count(length);
  if (pattern.empty()) return std::string(n, ' ');
  std::string out;
  out.reserve(n);
  while (out.size() < n) out.append(pattern.substr(0, n - out.size()));
  return out;
}

std::string pad(std::string_view s, int width) {
  const std::size_t w = count(width);
  std::string out(s.substr(0, std::min(s.size(), w)));
  out.resize(w, ' ');
  return out;
}

bool numeric(std::string_view s) { return !blank(s) && parse_number(s).has_value(); }

std::string limit(std::string_view s) { return std::string(s.substr(0, std::min(s.size(), MAX_STRING))); }

bool blank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

bool equal_nocase(std::string_view a, std::string_view b) {
  a = clip_view(a);
  b = clip_view(b);
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return cp437_upper(static_cast<uint8_t>(x)) == cp437_upper(static_cast<uint8_t>(y));
         });
}

namespace {

void wrap_paragraph(std::string_view text, std::size_t w, std::vector<std::string>& lines) {
  while (text.size() > w) {
    std::size_t cut = text.rfind(' ', w);
    if (cut == std::string_view::npos || cut == 0) {
      lines.emplace_back(text.substr(0, w));
      text.remove_prefix(w);
    } else {
      lines.emplace_back(text.substr(0, cut));
      text.remove_prefix(cut + 1);
    }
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
    text.remove_prefix(end + 1);
  }
}

}  // namespace inv::rt

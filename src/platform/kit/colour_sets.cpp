#include "platform/kit/colour_sets.h"

#include <sstream>

#include "platform/kit/colours.h"
#include "platform/runtime/screen/screen.h"
#include "resources/resources.h"

namespace inv::kit {

namespace {
bool mono_map = false;

bool read_entry(const std::string& line, rt::Rgb& rgb) {
  std::istringstream in(line);
  int r = -1, g = -1, b = -1;
  if (!(in >> r >> g >> b)) return false;
  auto ok = [](int v) { return v >= 0 && v <= 63; };
  if (!ok(r) || !ok(g) || !ok(b)) return false;
  rgb = rt::Rgb{static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)};
  return true;
}
}  // namespace

std::vector<ColourSet> parse_colour_sets(std::string_view text) {
  std::vector<ColourSet> sets;
  std::istringstream in{std::string(text)};
  std::string line;
  ColourSet current;
  int entries = -1;  // -1: no set open; -2: the open set is damaged
  auto finish = [&] {
    if (entries == 16) sets.push_back(current);
    entries = -1;
  };
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    if (line.rfind("set ", 0) == 0) {
      finish();
      current = ColourSet{line.substr(4), {}};
      while (!current.name.empty() && current.name.back() == ' ') current.name.pop_back();
      entries = 0;
      continue;
    }
    if (entries < 0 || entries >= 16 || !read_entry(line, current.palette[static_cast<std::size_t>(entries)])) {
      if (entries >= 0) entries = -2;
      continue;
    }
    ++entries;
  }
  finish();
  return sets;
}

const std::vector<ColourSet>& default_colour_sets() {
  static const std::vector<ColourSet> sets = [] {
    for (const auto& r : resources::all())
      if (r.path == "colors/colour_sets.txt") return parse_colour_sets(r.data);
    return std::vector<ColourSet>{};
  }();
  return sets;
}

void set_monochrome(bool mono) { mono_map = mono; }

// Monochrome: text on black stays light (bright stays bright), text on the
// white background becomes black on white, and every other background shows
// as black, so current and other items still differ and nothing is unreadable.
rt::Attr colour(int fg, int bg) {
  if (!mono_map) return rt::make_attr(fg, bg);
  int blink = fg & 16;
  int f = fg & 15, b = bg & 7;
  if (b == 7) return rt::make_attr(blink, 7);
  if (f == b) return rt::make_attr(blink, 0);
  return rt::make_attr(blink | (f >= 8 ? 15 : 7), 0);
}

}  // namespace inv::kit

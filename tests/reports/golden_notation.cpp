/*
 * Turns the hand-written notation for expected reports into the bytes a report should produce.
 * Input is split into lines by parse, and records dispatches each line by its first word, with
 * line laying out the items of a printed line. A @use comes back into records with the block's
 * substituted body, and an @include goes through read, so both nest. All levels share one Reader:
 * a block must be defined before its use, and one defined in an included file stays usable
 * afterwards. Mistakes end the reading with an exception that names the current place.
 */
#include "reports/golden_notation.h"

#include <cctype>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace inv::test {

namespace {

// The columns of a text by the rule above.
int columns(const std::string& s) {
  int n = 0;
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The lead byte gives the length of the sequence. A stray continuation byte (0x80 to 0xBF)
    // counts as a character of its own, one column wide.
    const int len = b < 0xC0 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    // The mask drops the length bits and each further byte adds six bits: for C3 A9, 0xC3 & 0x1F
    // is 3, and 3 << 6 | 0x29 is 0xE9, é.
    char32_t u = len == 1 ? b : len == 2 ? b & 0x1F : len == 3 ? b & 0x0F : b & 0x07;
    // The size check keeps a sequence cut off at the end of the text from being read past it; i
    // may then step beyond the size, which ends the outer loop.
    for (int k = 1; k < len && i + static_cast<std::size_t>(k) < s.size(); ++k)
      u = (u << 6) | (static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0x3F);
    i += static_cast<std::size_t>(len);
    auto in = [u](char32_t from, char32_t to) { return u >= from && u <= to; };
    if (in(0x300, 0x36F) || in(0x1AB0, 0x1AFF) || in(0x1DC0, 0x1DFF) || in(0x20D0, 0x20FF) || in(0xFE20, 0xFE2F))
      continue;
    const bool wide = in(0x1100, 0x115F) || in(0x2E80, 0x303E) || in(0x3041, 0x33FF) || in(0x3400, 0x4DBF) ||
                      in(0x4E00, 0x9FFF) || in(0xA000, 0xA4CF) || in(0xAC00, 0xD7A3) || in(0xF900, 0xFAFF) ||
                      in(0xFE30, 0xFE4F) || in(0xFF00, 0xFF60) || in(0xFFE0, 0xFFE6) || in(0x1F300, 0x1F64F) ||
                      in(0x1F900, 0x1F9FF) || in(0x20000, 0x3FFFD);
    n += wide ? 2 : 1;
  }
  return n;
}

// Holds what nested records share: the blocks defined so far, where a later @def of the same name
// replaces the earlier, and the file and line that fail puts before its message.
struct Reader {
  std::map<std::string, std::vector<std::string>> blocks;
  std::string where;

  [[noreturn]] void fail(const std::string& what) const { throw std::runtime_error(where + ": " + what); }

  // A quoted text from s[i] (at the opening quote); i ends after the closing one.
  std::string quoted(const std::string& s, std::size_t& i) const {
    if (i >= s.size() || s[i] != '"') fail("a quoted text expected");
    std::string out;
    for (++i; i < s.size() && s[i] != '"'; ++i) {
      if (s[i] != '\\') {
        out += s[i];
        continue;
      }
      // The escape takes a second character, so i moves on here and the loop's own ++i then passes
      // the escaped one.
      if (++i >= s.size()) fail("an escape at the end");
      switch (s[i]) {
        case 'r':
          out += '\r';
          break;
        case 'n':
          out += '\n';
          break;
        case 'f':
          out += '\f';
          break;
        case '\\':
          out += '\\';
          break;
        case '"':
          out += '"';
          break;
        case 'x': {
          // i stands on the x, so the digits are at i + 1 and i + 2. Moving by two leaves i on the
          // last digit for the loop to pass; \x1b gives the single byte 27.
          if (i + 2 >= s.size()) fail("\\x needs two hex digits");
          out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
          i += 2;
          break;
        }
        default:
          fail(std::string("unknown escape \\") + s[i]);
      }
    }
    // The loop also ends when the text runs out, and only this check tells that from a closing
    // quote.
    if (i >= s.size()) fail("a text without its closing quote");
    ++i;
    return out;
  }

  // Reads unsigned digits from s[i] and leaves i on the first character after them, where the
  // caller looks for "/", "*" or a quote.
  int number(const std::string& s, std::size_t& i) const {
    std::size_t start = i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
    if (start == i) fail("a number expected at \"" + s.substr(start) + "\"");
    return std::stoi(s.substr(start, i - start));
  }

  // Places items by columns, not bytes. For 1"ab" 5/4>"c", the first item leaves used at 2; the
  // second is padded to "   c", gets 5 - 1 - 2 = 2 blanks before it, and leaves used at 8.
  std::string line(const std::string& items) const {
    std::string text;
    int used = 0;  // the columns of text
    std::size_t i = 0;
    for (;;) {
      while (i < items.size() && items[i] == ' ') ++i;
      if (i >= items.size()) break;
      const int col = number(items, i);
      // -1 means no width was given, since 0 is a width that can be written.
      int width = -1;
      char align = '<';
      if (i < items.size() && items[i] == '/') {
        ++i;
        width = number(items, i);
        if (i < items.size() && (items[i] == '>' || items[i] == '^')) align = items[i++];
      }
      std::string t = quoted(items, i);
      // Repeating comes before padding, so a width applies to the whole run: 1/5"-"*3 gives "---"
      // and two blanks.
      if (i < items.size() && items[i] == '*') {
        ++i;
        const int n = number(items, i);
        std::string r;
        for (int k = 0; k < n; ++k) r += t;
        t = r;
      }
      if (width >= 0) {
        if (columns(t) > width) fail("\"" + t + "\" is wider than " + std::to_string(width));
        const auto room = static_cast<std::size_t>(width - columns(t));
        // For a centred text the division rounds down: "ab" in 7 columns has room 5, so 2 blanks
        // go before it and 3 after.
        const std::size_t before = align == '>' ? room : align == '^' ? room / 2 : 0;
        t = std::string(before, ' ') + t + std::string(room - before, ' ');
      }
      // Columns start at 1 and items may touch: after 4 used columns, column 5 is accepted and
      // column 4 is not. The unsigned cast below relies on this check.
      if (col < 1 || col - 1 < used) fail("column " + std::to_string(col) + " overlaps the item before it");
      text.append(static_cast<std::size_t>(col - 1 - used), ' ');
      text += t;
      used = col - 1 + columns(t);
    }
    return "\r" + text + "\n";
  }

  static std::string substitute(std::string s, const std::map<std::string, std::string>& values) {
    for (const auto& [k, v] : values) {
      const std::string mark = "{" + k + "}";
      // The search goes on after the inserted value, so a value holding its own mark does not loop
      // for ever. Keys are taken in sorted order, and a mark brought in by one value is still
      // replaced if its key comes later.
      for (std::size_t at = s.find(mark); at != std::string::npos; at = s.find(mark, at + v.size()))
        s.replace(at, mark.size(), v);
    }
    return s;
  }

  std::string records(const std::vector<std::string>& lines, const std::filesystem::path& file) {
    std::string out;
    for (std::size_t n = 0; n < lines.size(); ++n) {
      where = file.filename().string() + ":" + std::to_string(n + 1);
      const std::string& r = lines[n];
      if (r.empty() || r[0] == '#') continue;
      if (r.rfind("@def ", 0) == 0) {
        const std::string name = r.substr(5);
        std::vector<std::string> body;
        // The body is stored unread, so mistakes in it show only at a @use. The first @end closes
        // it, which means definitions cannot nest.
        for (++n; n < lines.size() && lines[n] != "@end"; ++n) body.push_back(lines[n]);
        if (n >= lines.size()) fail("@def " + name + " without @end");
        blocks[name] = body;
      } else if (r.rfind("@use ", 0) == 0) {
        std::istringstream words(r.substr(5));
        std::string name, pair;
        words >> name;
        std::map<std::string, std::string> values;
        // Pairs are split at blanks, so a value cannot contain one; it may contain "=", as only
        // the first one separates.
        while (words >> pair) {
          const auto eq = pair.find('=');
          if (eq == std::string::npos) fail("k=v expected in \"" + pair + "\"");
          values[pair.substr(0, eq)] = pair.substr(eq + 1);
        }
        auto it = blocks.find(name);
        if (it == blocks.end()) fail("no block " + name);
        std::vector<std::string> body;
        for (const std::string& b : it->second) body.push_back(substitute(b, values));
        const std::string saved = where;
        // The path made here is never opened. It labels errors with the block's name and a line
        // counted within its body, and keeps the folder so that an @include inside the block still
        // resolves.
        out += records(body, file.parent_path() / (file.filename().string() + "@" + name));
        where = saved;
      } else if (r.rfind("@include ", 0) == 0) {
        out += read(file.parent_path() / r.substr(9));
      } else if (r == "L") {
        out += "\r\n";
      } else if (r.rfind("L ", 0) == 0) {
        out += line(r.substr(2));
      } else if (r.rfind("B ", 0) == 0) {
        std::size_t i = 2;
        out += quoted(r, i);
      } else if (r.rfind("FILL ", 0) == 0) {
        std::size_t i = 5;
        out += "\r" + std::string(static_cast<std::size_t>(number(r, i)), '\n');
      } else {
        fail("unknown record \"" + r + "\"");
      }
    }
    return out;
  }

  std::string read(const std::filesystem::path& file) {
    std::ifstream in(file);
    // Thrown directly, because where is still empty for the first file and names the including
    // line for an included one.
    if (!in) throw std::runtime_error("cannot read " + file.string());
    return parse(in, file);
  }

  std::string parse(std::istream& in, const std::filesystem::path& file) {
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return records(lines, file);
  }
};

}  // namespace

std::string read_golden(const std::filesystem::path& file) { return Reader{}.read(file); }

std::string golden_text(const std::string& records) {
  std::istringstream in(records);
  // No file called "inline" is needed: the path supplies the folder for @include and the label for
  // errors, as in "inline:2".
  return Reader{}.parse(in, golden_path("inline"));
}

std::filesystem::path golden_path(const std::string& name) {
  return std::filesystem::path(INV_SOURCE_DIR) / "tests" / "reports" / "golden" / name;
}

}  // namespace inv::test

/*
 * Turns the notation into bytes in one recursive pass. Both entry points make a fresh Reader and
 * end in parse, which splits the input into lines for records; that picks a branch by the start of
 * the line and appends the bytes to its result. A used block or an included file goes through
 * records again on the same Reader, so blocks defined in an included file can be used after it. A
 * mistake leaves by an exception, never with half a result.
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

struct Reader {
  // A second @def of the same name replaces the first.
  std::map<std::string, std::vector<std::string>> blocks;
  // The file and line now being read, put before the text of a mistake.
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
        // i is on the x and the digits are the next two characters. Adding 2 leaves i on the last
        // digit, and the loop's own step moves past it: \x82 gives the single byte 0x82.
        case 'x': {
          if (i + 2 >= s.size()) fail("\\x needs two hex digits");
          out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
          i += 2;
          break;
        }
        default:
          fail(std::string("unknown escape \\") + s[i]);
      }
    }
    // The loop stops at the closing quote or at the end of the text, and only this test tells them
    // apart.
    if (i >= s.size()) fail("a text without its closing quote");
    ++i;
    return out;
  }

  // Takes digits only, so a sign is refused as a missing number. i ends on the first character
  // after the digits, where the caller looks for '/', '*' or a quote.
  int number(const std::string& s, std::size_t& i) const {
    std::size_t start = i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
    if (start == i) fail("a number expected at \"" + s.substr(start) + "\"");
    return std::stoi(s.substr(start, i - start));
  }

  // Builds the line from left to right, with text.size() as the last column filled. For 1"Room"
  // 10/8>"5.00" the first item fills columns 1 to 4, five blanks lead up to column 10, and four
  // more right-align the amount, which ends in column 17.
  std::string line(const std::string& items) const {
    std::string text;
    std::size_t i = 0;
    for (;;) {
      while (i < items.size() && items[i] == ' ') ++i;
      if (i >= items.size()) break;
      const int col = number(items, i);
      // -1 means that no width was given. A width of 0 is a real one and takes only an empty text.
      int width = -1;
      char align = '<';
      if (i < items.size() && items[i] == '/') {
        ++i;
        width = number(items, i);
        if (i < items.size() && (items[i] == '>' || items[i] == '^')) align = items[i++];
      }
      std::string t = quoted(items, i);
      // Repeating comes before the width is applied, so 1/10"ab"*3 is six characters padded to
      // ten, not three padded columns.
      if (i < items.size() && items[i] == '*') {
        ++i;
        const int n = number(items, i);
        std::string r;
        for (int k = 0; k < n; ++k) r += t;
        t = r;
      }
      if (width >= 0) {
        if (static_cast<int>(t.size()) > width) fail("\"" + t + "\" is wider than " + std::to_string(width));
        const std::size_t room = static_cast<std::size_t>(width) - t.size();
        // Whole division puts the smaller half in front: "abc" centred in 8 has 5 blanks to share,
        // 2 before and 3 after.
        const std::size_t before = align == '>' ? room : align == '^' ? room / 2 : 0;
        t = std::string(before, ' ') + t + std::string(room - before, ' ');
      }
      // Columns count from 1. After four characters column 5 is the first allowed, since 4 < 4 is
      // false. The test also keeps the unsigned subtraction below from wrapping round.
      if (col < 1 || static_cast<std::size_t>(col - 1) < text.size())
        fail("column " + std::to_string(col) + " overlaps the item before it");
      text.append(static_cast<std::size_t>(col - 1) - text.size(), ' ');
      text += t;
    }
    return "\r" + text + "\n";
  }

  // The search goes on after the inserted value, so a value holding its own mark cannot loop for
  // ever. Keys are taken in sorted order: with a={b} and b=1, "{a}" becomes "{b}" and then "1".
  // Marks without a value stay as they are.
  static std::string substitute(std::string s, const std::map<std::string, std::string>& values) {
    for (const auto& [k, v] : values) {
      const std::string mark = "{" + k + "}";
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
        // The body is stored unread, so a mistake in it shows only when the block is used. n stops
        // on @end and the outer loop steps past it; where still names the @def line if the end is
        // missing.
        for (++n; n < lines.size() && lines[n] != "@end"; ++n) body.push_back(lines[n]);
        if (n >= lines.size()) fail("@def " + name + " without @end");
        blocks[name] = body;
      } else if (r.rfind("@use ", 0) == 0) {
        std::istringstream words(r.substr(5));
        std::string name, pair;
        words >> name;
        std::map<std::string, std::string> values;
        while (words >> pair) {
          // The first '=' divides the pair, so a value may contain more of them, but no blanks, as
          // the words were split there.
          const auto eq = pair.find('=');
          if (eq == std::string::npos) fail("k=v expected in \"" + pair + "\"");
          values[pair.substr(0, eq)] = pair.substr(eq + 1);
        }
        auto it = blocks.find(name);
        if (it == blocks.end()) fail("no block " + name);
        std::vector<std::string> body;
        for (const std::string& b : it->second) body.push_back(substitute(b, values));
        const std::string saved = where;
        // The made-up name keeps the folder, so an @include inside a block still finds its file,
        // and a mistake reads as file@NAME with the line counted within the block.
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
  // No file called inline is read: the path supplies the folder for @include and the name shown in
  // messages.
  return Reader{}.parse(in, golden_path("inline"));
}

std::filesystem::path golden_path(const std::string& name) {
  return std::filesystem::path(INV_SOURCE_DIR) / "tests" / "reports" / "golden" / name;
}

}  // namespace inv::test

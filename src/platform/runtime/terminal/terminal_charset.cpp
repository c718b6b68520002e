/*
 * Converts between the locale's character set and UTF-8 with iconv, for typed bytes coming in and
 * drawn graphemes going out. of_locale finds the name of the set and hands it to named, which
 * opens and tests both directions. For UTF-8 no converters are kept, and to_utf8 and encode pass
 * bytes through unchanged. Input must be fed in order, since to_utf8 keeps the start of a cut
 * character for its next call.
 */
#include "platform/runtime/terminal/terminal_charset.h"

#include <iconv.h>
#include <langinfo.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>

#include "platform/runtime/text/utf8.h"

namespace inv::rt {

namespace {

bool is_utf8_name(std::string_view codeset) {
  return codeset == "UTF-8" || codeset == "utf-8" || codeset == "UTF8" || codeset == "utf8";
}

// iconv handles, closed with their owner.
struct Iconv {
  // iconv_open reports failure as -1, not as a null handle, so ok() compares with that value.
  iconv_t cd = reinterpret_cast<iconv_t>(-1);
  Iconv(const char* to, const char* from) : cd(iconv_open(to, from)) {}
  ~Iconv() {
    if (ok()) iconv_close(cd);
  }
  // A copy would close the same handle twice.
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;
  bool ok() const { return cd != reinterpret_cast<iconv_t>(-1); }
};

// Text in the set, or empty when the set cannot show all of it.
std::string in_set(Iconv& to_set, std::string_view utf8) {
  std::string in(utf8);
  char out[64];
  char* src = in.data();
  size_t src_left = in.size();
  char* dst = out;
  size_t dst_left = sizeof out;
  // Clears any shift state that an earlier failed conversion left in the handle.
  iconv(to_set.cd, nullptr, nullptr, nullptr, nullptr);
  // A result longer than the 64 bytes of out fails here too, and counts as not showable.
  if (iconv(to_set.cd, &src, &src_left, &dst, &dst_left) == static_cast<size_t>(-1) || src_left != 0) return {};
  // The bytes that return to the initial state join the result, so each string can be written on
  // its own.
  size_t shift = iconv(to_set.cd, nullptr, nullptr, &dst, &dst_left);  // a stateful set back to its initial state
  if (shift == static_cast<size_t>(-1)) return {};
  return std::string(out, sizeof out - dst_left);
}

}  // namespace

struct TerminalCharset::Converter {
  Iconv to_utf8;
  std::string held;  // the start of a character whose rest has not come yet
  explicit Converter(const std::string& codeset) : to_utf8("UTF-8", codeset.c_str()) {}
};

struct TerminalCharset::Output {
  Iconv to_set;
  explicit Output(const std::string& codeset) : to_set(codeset.c_str(), "UTF-8") {}
};

TerminalCharset::TerminalCharset() = default;

std::optional<TerminalCharset> TerminalCharset::named(const std::string& codeset, std::string* error) {
  TerminalCharset c;
  // ANSI_X3.4-1968 is the name glibc gives plain ASCII in the C locale; it is treated like UTF-8,
  // as is a locale that names no set.
  if (codeset.empty() || is_utf8_name(codeset) || codeset == "ANSI_X3.4-1968") return c;
  auto input = std::make_shared<Converter>(codeset);
  auto output = std::make_shared<Output>(codeset);
  if (!input->to_utf8.ok() || !output->to_set.ok()) {
    *error = "inv cannot convert the terminal's character set " + codeset +
             " (from the locale); start it with a UTF-8 locale, for example LANG=C.UTF-8.";
    return std::nullopt;
  }
  // Escape sequences and the keys are ASCII; a set that does not keep ASCII
  // as it is cannot carry them.
  for (char a : {'\x1b', '[', 'A', '0', '~'}) {
    // A failed conversion returns an empty string, so it is caught by the same comparison.
    if (in_set(output->to_set, std::string_view(&a, 1)) != std::string(1, a)) {
      *error = "inv cannot use the terminal's character set " + codeset +
               ": it does not keep ASCII as it is. Start it with a UTF-8 locale, for example LANG=C.UTF-8.";
      return std::nullopt;
    }
  }
  c.codeset_ = codeset;
  c.input_ = std::move(input);
  c.output_ = std::move(output);
  return c;
}

std::string TerminalCharset::encode(std::string_view grapheme, int cells) const {
  if (!output_) return std::string(grapheme);
  if (std::string bytes = in_set(output_->to_set, grapheme); !bytes.empty()) return bytes;
  const text::Decoded first = text::decode(grapheme, 0);
  if (cells == 1 && first.length == grapheme.size()) return std::string(1, ascii_stand_in(first.code_point));
  return std::string(static_cast<std::size_t>(cells), '?');
}

std::optional<TerminalCharset> TerminalCharset::of_locale(std::string* error) {
  // Copied into a string because later setlocale calls may overwrite the returned text.
  std::string saved = std::setlocale(LC_CTYPE, nullptr);
  std::string codeset;
  if (std::setlocale(LC_CTYPE, "") != nullptr) {
    // Reads the locale just set, so it must run before the saved one is restored below.
    codeset = nl_langinfo(CODESET);
  } else {
    // A locale that is not installed still names its set: de_DE.ISO-8859-1@euro.
    std::string name;
    // The order is the one setlocale uses: the first variable that is set and not empty decides,
    // even if it names no set.
    for (const char* v : {"LC_ALL", "LC_CTYPE", "LANG"}) {
      const char* s = std::getenv(v);
      if (s != nullptr && *s != '\0') {
        name = s;
        break;
      }
    }
    size_t dot = name.find('.');
    // In the example the dot is at 5 and the @ at 16, so 10 characters are taken: ISO-8859-1.
    // Without an @ the count is huge and substr stops at the end of the name.
    if (dot != std::string::npos) codeset = name.substr(dot + 1, name.find('@', dot) - dot - 1);
  }
  std::setlocale(LC_CTYPE, saved.c_str());
  return named(codeset, error);
}

std::string TerminalCharset::to_utf8(std::string_view bytes) {
  if (!input_) return std::string(bytes);
  Converter& c = *input_;
  std::string in = c.held + std::string(bytes);
  c.held.clear();
  std::string out;
  char* src = in.data();
  size_t left = in.size();
  while (left > 0) {
    char buffer[256];
    char* dst = buffer;
    size_t room = sizeof buffer;
    size_t r = iconv(c.to_utf8.cd, &src, &left, &dst, &room);
    out.append(buffer, sizeof buffer - room);
    if (r != static_cast<size_t>(-1)) continue;
    // The buffer was full; its content is already in out, and the next round goes on from src with
    // an empty one.
    if (errno == E2BIG) continue;
    if (errno == EINVAL) {  // cut in the middle of a character
      c.held.assign(src, left);
      break;
    }
    // The replacement character U+FFFD stands for the bad byte. Stepping over exactly one byte
    // keeps the loop moving and lets the following bytes be read normally.
    out += "\xef\xbf\xbd";  // EILSEQ: a byte the set does not know
    ++src;
    --left;
  }
  return out;
}

// Gives exactly one character for any input, so a one-cell grapheme still fills one cell.
char ascii_stand_in(char32_t g) {
  if (g >= 0x2500 && g <= 0x257f) {
    // Box drawing: straight lines as - and |, everything that joins as +.
    switch (g) {
      case U'─': case U'═': case U'━': return '-';
      case U'│': case U'║': case U'┃': return '|';
      default: return '+';
    }
  }
  if (g >= 0x2580 && g <= 0x259f) return '#';  // blocks and shades
  switch (g) {
    case U'■': return '#';
    case U'↑': case U'▲': return '^';
    case U'↓': case U'▼': return 'v';
    case U'→': case U'►': return '>';
    case U'←': case U'◄': return '<';
    case U'↕': case U'↨': return '|';
    case U'↔': return '-';
    case U'√': return 'v';
    case U'•': case U'∙': case U'·': return '.';
    case U'\u00A0': return ' ';
    // ASCII stands for itself; whatever has no likeness above becomes '?'.
    default: return g < 0x80 ? static_cast<char>(g) : '?';
  }
}

}  // namespace inv::rt

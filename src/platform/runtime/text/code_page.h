#pragma once
// Legacy code pages for raw printer ports: UTF-8 text to the bytes of a code
// page and back. Code page 437 uses the program's own table
// (cp437.h); any other page is one of ICU's converters by name
// ("cp850", "iso-8859-1", "utf-8", ...).
//
// Encoding passes every character below 128 as that byte, so printer control
// codes survive; text is taken in NFC; a grapheme the page cannot show (nor
// an ill-formed part) becomes one '?' per screen cell it takes, so the
// columns of a report stay where they were. Graphemes are never mapped to a
// byte below 128 from anything else: the PC graphic characters of bytes 1-31
// and 127 (U+263A...) are '?' on paper, not control codes. A page keeps an
// ICU converter's state: use one in one thread at a time.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct UConverter;

namespace inv::rt::text {

struct ConverterCloser {
  void operator()(UConverter* c) const;
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

class CodePage {
 public:
  // The page a name means, compared as ICU compares converter names
  // ("CP437", "ibm-437" and "437" are one page). Empty for an unknown name
  // and for a page that does not keep ASCII (printable ASCII not as itself).
  static std::optional<CodePage> open(std::string_view name);

  CodePage(CodePage&&) noexcept;
  CodePage& operator=(CodePage&&) noexcept;
  ~CodePage();

  // Appends the page's bytes for the text to out. The text must end on a
  // grapheme boundary (CodePageStream cuts a stream so).
  void encode_into(std::string& out, std::string_view utf8);
  std::string encode(std::string_view utf8);
  // The page's bytes as UTF-8 in NFC; a byte the page does not define
  // becomes U+FFFD.
  std::string decode(std::string_view bytes);

 private:
  explicit CodePage(Converter converter);
  // The page's bytes for one grapheme, empty when it has none.
  std::optional<std::string> grapheme_bytes(std::string_view grapheme);

  Converter converter_;  // null: code page 437 by the table
};

}  // namespace inv::rt::text

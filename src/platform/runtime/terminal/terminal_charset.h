#pragma once
// The character set the terminal speaks, as the locale names it. UTF-8 is the
// normal case, and is also taken where no locale is set at all (the C locale,
// whose ASCII UTF-8 contains). Any other set is converted with iconv at the
// edge: what is typed becomes UTF-8 for the key decoder, and what the screen
// shows is written in the set, or as a plain stand-in where the set has no
// such character (box lines as - | +, shades as #, anything else as one ?
// a cell). The stand-ins are the screen's only: the text stays as it is.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace inv::rt {

class TerminalCharset {
 public:
  // UTF-8.
  TerminalCharset();
  // The set called `codeset` (as nl_langinfo names it); empty with a message
  // when iconv cannot convert it.
  static std::optional<TerminalCharset> named(const std::string& codeset, std::string* error);
  // The set of the user's locale (LC_ALL, LC_CTYPE, LANG). The program's own
  // locale stays "C", so that nothing else reads text through it.
  static std::optional<TerminalCharset> of_locale(std::string* error);

  bool utf8() const { return !input_; }
  const std::string& codeset() const { return codeset_; }
  // What the terminal is sent to show a grapheme (UTF-8) of `cells` cells.
  std::string encode(std::string_view grapheme, int cells) const;
  // Bytes typed in the set, as UTF-8; a character cut between two reads is
  // kept for the next call, and bytes the set does not know become U+FFFD.
  std::string to_utf8(std::string_view bytes);

 private:
  struct Converter;
  struct Output;
  std::string codeset_ = "UTF-8";
  std::shared_ptr<Converter> input_;
  std::shared_ptr<Output> output_;
};

// The plain ASCII character that stands in for a glyph a character set lacks.
char ascii_stand_in(char32_t glyph);

}  // namespace inv::rt

/*
 * Drops trailing blanks, then makes the key from the ASCII tables when they are usable and the
 * text is all ASCII, otherwise through ICU.
 */
#include "platform/runtime/text/sort_key.h"

#include <unicode/uversion.h>

#include "platform/runtime/text/ascii_sort_key.h"
#include "platform/runtime/text/root_collator.h"
#include "platform/runtime/text/utf8.h"

namespace inv::rt::text {

void sort_key_into(std::string& out, std::string_view utf8) {
  std::size_t n = utf8.size();
  while (n > 0 && utf8[n - 1] == ' ') --n;
  const std::string_view text = utf8.substr(0, n);
  const AsciiSortKeys& ascii = ascii_sort_keys();
  // Both branches must give the same bytes for the same text, since keys from either are compared
  // with each other.
  if (ascii.usable() && is_ascii(text))
    ascii.write(out, text);
  else
    icu_sort_key(out, text);
  // Nothing but the level separator: nothing the collation weighs.
  if (out.size() == 1) out.clear();
}

std::string sort_key(std::string_view utf8) {
  std::string out;
  sort_key_into(out, utf8);
  return out;
}

std::string sort_key_version() {
  UVersionInfo v;
  // Asks the very collator that makes the keys.
  ucol_getVersion(root_collator(), v);
  char text[U_MAX_VERSION_STRING_LENGTH];
  u_versionToString(v, text);
  return std::string("icu-root-secondary ") + text;
}

}  // namespace inv::rt::text

/*
 * Brings text into the form a record field keeps and moves it in and out of the field's bytes.
 * Printable ASCII takes a short path, since there a byte is a cell; other text is composed to NFC,
 * then cut by cells. Fields are written through store, which copies all it is given, so text must
 * be cut to the field before it gets there.
 */
#include "platform/runtime/values/stored_text.h"

#include <algorithm>
#include <cstring>

#include "platform/runtime/text/cells.h"
#include "platform/runtime/text/graphemes.h"
#include "platform/runtime/text/normalization.h"

namespace inv::rt {

namespace {

// The longest start of s that ends on a grapheme boundary within `bytes`.
std::size_t within_bytes(std::string_view s, std::size_t bytes) {
  // The + 1 lets a boundary exactly at `bytes` count as well.
  return s.size() <= bytes ? s.size() : text::previous_grapheme(s, bytes + 1);
}

std::string_view without_trailing_blanks(std::string_view s) {
  std::size_t n = s.size();
  while (n > 0 && s[n - 1] == ' ') --n;
  return s.substr(0, n);
}

// Printable ASCII, the common case: one cell a byte and nothing to compose.
bool plain(std::string_view s) {
  for (char c : s)
    if (c < ' ' || c > '~') return false;
  return true;
}

void store(void* p, std::string_view text) {
  const auto n = static_cast<uint16_t>(text.size());
  std::memcpy(p, &n, sizeof n);
  std::memcpy(static_cast<char*>(p) + sizeof n, text.data(), text.size());
}

}  // namespace

std::string fitted_text(std::string_view s, int cells) {
  const auto limit = static_cast<std::size_t>(cells);
  if (plain(s)) return std::string(without_trailing_blanks(s.substr(0, std::min(s.size(), limit))));
  const std::string n = text::nfc(s);
  const std::string_view t = std::string_view(n).substr(0, text::clip(n, limit).bytes);
  // Combining marks add bytes but no cells, so text that fits its cells can still be too long: a
  // STRING(10) has room for 4 * 10 + 8 = 48 bytes. Blanks go last, because either cut can leave
  // one at the end.
  return std::string(without_trailing_blanks(t.substr(0, within_bytes(t, string_capacity(cells)))));
}

std::string_view string_text(const void* p) {
  uint16_t n;
  std::memcpy(&n, p, sizeof n);
  return std::string_view(static_cast<const char*>(p) + sizeof n, n);
}

void set_string_text(void* p, int cells, std::string_view s) {
  const auto limit = static_cast<std::size_t>(cells);
  if (plain(s)) {
    store(p, without_trailing_blanks(s.substr(0, std::min(s.size(), limit))));
    return;
  }
  store(p, fitted_text(s, cells));
}

void set_highest_text(void* p, int cells) {
  store(p, std::string(static_cast<std::size_t>(cells), '\xFF'));
}

std::size_t take_string_text(void* p, int cells, std::string_view s) {
  // Counted in s as passed, before composing and trimming, so a caller can go on from there: of
  // "ab  cd" with 4 cells, 4 bytes are taken though only "ab" is stored.
  const std::size_t taken = text::clip(s, static_cast<std::size_t>(cells)).bytes;
  set_string_text(p, cells, s.substr(0, taken));
  return taken;
}

std::string fitted_memo(std::string_view s, int cells) {
  const auto limit = static_cast<std::size_t>(cells);
  if (plain(s)) return std::string(s.substr(0, std::min(s.size(), limit)));
  const std::string n = text::nfc(s);
  return n.substr(0, text::clip(n, limit).bytes);
}

std::string padded_text(std::string_view t, int cells) { return text::pad(t, static_cast<std::size_t>(cells)); }

}  // namespace inv::rt

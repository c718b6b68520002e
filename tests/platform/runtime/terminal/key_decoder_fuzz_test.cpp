// Random byte strings into the key decoder: fed whole or in random pieces
// they give the same events, and every event is one the program knows (a key
// code of the key table, a typed character, a paste of well-formed text, a
// mouse press or release on the screen, Ctrl-Break, a refused character). INV_FUZZ_STRINGS sets how many strings (default
// 50,000), INV_FUZZ_SEED the seed (random when unset, printed on failure).
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/runtime/keyboard/keys.h"
#include "platform/runtime/terminal/key_decoder.h"
#include "platform/runtime/text/utf8.h"

namespace inv::rt {
namespace {

using Kind = InputEvent::Kind;

const std::set<int>& known_codes() {
  static const std::set<int> codes = [] {
    std::set<int> s;
    for (int k = 32; k <= 126; ++k) s.insert(k);
    for (int k = keys::ESC; k <= keys::DEL; ++k) s.insert(k);
    s.insert(keys::SHIFT_TAB);
    for (int k = keys::CTRL_ESC; k <= keys::CTRL_PGDN; ++k) s.insert(k);
    for (char c = 'A'; c <= 'Z'; ++c) s.insert(keys::ctrl(c)), s.insert(keys::alt(c));
    for (int d = 0; d <= 9; ++d) s.insert(keys::alt_digit(d));
    s.insert(keys::ALT_EQUALS);
    for (int n = 1; n <= 12; ++n)
      s.insert(keys::f(n)), s.insert(keys::ctrl_f(n)), s.insert(keys::alt_f(n)), s.insert(keys::shift_f(n));
    s.insert(keys::WHEEL_UP);
    s.insert(keys::WHEEL_DOWN);
    return s;
  }();
  return codes;
}

std::string printable(const std::string& bytes) {
  static const char* HEX = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    if (c >= 0x20 && c < 0x7f && c != '\\') {
      out += static_cast<char>(c);
    } else {
      out += "\\x";
      out += HEX[c >> 4];
      out += HEX[c & 15];
    }
  }
  return out;
}

std::string describe(const InputEvent& e) {
  switch (e.kind) {
    case Kind::Key:
      return std::to_string(e.key);
    case Kind::Break:
      return "break";
    case Kind::Refused:
      return "refused";
    case Kind::Terminate:
      return "terminate";
    case Kind::Redraw:
      return "redraw";
    case Kind::Suspend:
      return "suspend";
    case Kind::Paste:
      return "paste of " + std::to_string(e.text.size()) + " bytes";
    case Kind::Mouse:
      return "mouse" + std::to_string(e.mouse.button) + (e.mouse.press ? "down@" : "up@") +
             std::to_string(e.mouse.row) + "," + std::to_string(e.mouse.col) + (e.mouse.shift ? "+shift" : "");
  }
  return "?";
}

std::string describe(const std::vector<InputEvent>& events) {
  std::string out;
  for (const auto& e : events) out += (out.empty() ? "" : " ") + describe(e);
  return out;
}

// Why an event is not one the program knows; empty when it is.
std::string unknown(const InputEvent& e, const KeyDecoder::Options& o) {
  switch (e.kind) {
    case Kind::Key:
      return known_codes().count(e.key) || (e.key >= keys::CHARACTER && keys::is_printable(e.key))
                 ? ""
                 : "key code " + std::to_string(e.key);
    case Kind::Paste:
      return e.text.empty() || !text::is_valid(e.text) ? "an empty or ill-formed paste" : "";
    case Kind::Mouse:
      if (e.mouse.row < 1 || e.mouse.row > o.screen_rows || e.mouse.col < 1 || e.mouse.col > o.screen_cols)
        return "a mouse event off the screen";
      if (e.mouse.button < 1 || e.mouse.button > 3) return "mouse button " + std::to_string(e.mouse.button);
      return "";
    case Kind::Break:
    case Kind::Refused:
    case Kind::Suspend:
      return "";
    default:
      return "an event the decoder does not make: " + describe(e);
  }
}

// Bytes as terminals send them, with the pieces of their sequences more often
// than chance would give them.
std::string random_bytes(std::mt19937_64& random) {
  static const std::vector<std::string> PIECES = {
      "\x1b",     "\x1b[", "\x1bO", "\x1b[<", "\x1b[M", "\x1b[[", "\x1b[27;", ";",  "1;5",  "~",        "u",
      "M",        "m",     "$",     "^",      "@",      "[",      "O",        "A",  "Z",    "P",        "0",
      "9",        "15",    "200",   "201~",  "57399",  ":",      "\r",     "\x7f",     "\b", "\x03", "\xc3",     "\xe2\x96",
      "\xf0\x9f", "\x80",  "\xff",  "<",      ">",      "?",      "=",        " ",  "65;",  "999999999"};
  std::string out;
  int length = static_cast<int>(random() % 48);
  for (int i = 0; i < length; ++i) {
    if (random() % 2) {
      out += PIECES[random() % PIECES.size()];
    } else {
      out += static_cast<char>(random() % 256);
    }
  }
  return out;
}

std::vector<InputEvent> drain(KeyDecoder& d) {
  std::vector<InputEvent> out;
  while (auto e = d.next()) out.push_back(*e);
  return out;
}

// The bytes fed in random pieces of 1 to 8, the events taken as they come;
// with flush_sometimes a third of the pieces end as if the escape wait ran out.
std::vector<InputEvent> feed_in_pieces(KeyDecoder& d, const std::string& bytes, std::mt19937_64& random,
                                       bool flush_sometimes) {
  std::vector<InputEvent> got;
  for (std::size_t at = 0; at < bytes.size();) {
    std::size_t size = 1 + random() % 8;
    d.feed(std::string_view(bytes).substr(at, size));
    at += size;
    if (flush_sometimes && random() % 3 == 0) d.flush();
    for (const auto& e : drain(d)) got.push_back(e);
  }
  d.flush();
  for (const auto& e : drain(d)) got.push_back(e);
  return got;
}

uint64_t fuzz_seed() {
  if (const char* s = std::getenv("INV_FUZZ_SEED"); s && *s) return std::strtoull(s, nullptr, 10);
  return std::random_device{}();
}

long fuzz_strings() {
  if (const char* s = std::getenv("INV_FUZZ_STRINGS"); s && *s) return std::strtol(s, nullptr, 10);
  return 50'000;
}

TEST(KeyDecoderFuzz, RandomBytesGiveTheSameKnownEventsWholeOrInPieces) {
  const uint64_t seed = fuzz_seed();
  std::mt19937_64 random(seed);
  KeyDecoder::Options options;
  for (long n = 0, strings = fuzz_strings(); n < strings; ++n) {
    options.ctrl_h_is_backspace = random() % 2;
    const std::string bytes = random_bytes(random);
    KeyDecoder whole(options);
    whole.feed(bytes);
    whole.flush();
    const std::vector<InputEvent> expected = drain(whole);

    KeyDecoder pieces(options);
    const std::vector<InputEvent> got = feed_in_pieces(pieces, bytes, random, false);

    const std::string where = "seed " + std::to_string(seed) + ", string " + std::to_string(n) + ": \"" +
                              printable(bytes) + "\"" + (options.ctrl_h_is_backspace ? " (^H is Backspace)" : "");
    ASSERT_EQ(describe(got), describe(expected)) << where;
    for (const auto& e : expected) ASSERT_EQ(unknown(e, options), "") << where;
    ASSERT_FALSE(whole.pending()) << where;
  }
}

// A pause inside a sequence (the escape wait running out) ends it: what the
// decoder makes of the rest is still only known events.
TEST(KeyDecoderFuzz, PiecesCutByTheEscapeWaitGiveOnlyKnownEvents) {
  const uint64_t seed = fuzz_seed();
  std::mt19937_64 random(seed);
  KeyDecoder::Options options;
  for (long n = 0, strings = fuzz_strings() / 4; n < strings; ++n) {
    const std::string bytes = random_bytes(random);
    KeyDecoder d(options);
    for (const auto& e : feed_in_pieces(d, bytes, random, true))
      ASSERT_EQ(unknown(e, options), "") << "seed " << seed << ", string " << n << ": \"" << printable(bytes) << "\"";
  }
}

}  // namespace
}  // namespace inv::rt

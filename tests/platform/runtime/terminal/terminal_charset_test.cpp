/*
 * Checks the conversion between the program's UTF-8 and the terminal's character set. named and
 * of_locale give a TerminalCharset or, for a set that cannot be used, nothing and a reason in the
 * error string. encode turns a grapheme into bytes for the screen, and to_utf8 turns typed bytes
 * into UTF-8 for the key decoder. The last test puts the typed side behind a TerminalInput that
 * reads from a pipe.
 */
#include "platform/runtime/terminal/terminal_charset.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/runtime/keyboard/keys.h"
#include "platform/runtime/terminal/terminal_input.h"
#include "platform/runtime/text/cp437.h"

namespace inv::rt {
namespace {

TEST(TerminalCharset, Utf8IsTheNormalCaseAndTheCLocaleToo) {
  for (const char* name : {"UTF-8", "utf8", "ANSI_X3.4-1968", ""}) {
    std::string error;
    auto c = TerminalCharset::named(name, &error);
    ASSERT_TRUE(c) << name << ": " << error;
    EXPECT_TRUE(c->utf8()) << name;
    EXPECT_EQ(c->encode("╔", 1), "╔") << "as UTF-8";
    EXPECT_EQ(c->encode("東", 2), "東");
    EXPECT_EQ(c->encode("e\u0301", 1), "e\u0301") << "a grapheme goes out whole";
    EXPECT_EQ(c->to_utf8("\xc3\xa9"), "\xc3\xa9");
  }
}

TEST(TerminalCharset, Latin1TerminalsGetTheirOwnBytesAndStandInsForWhatTheyLack) {
  std::string error;
  auto c = TerminalCharset::named("ISO-8859-1", &error);
  ASSERT_TRUE(c) << error;
  EXPECT_FALSE(c->utf8());
  // Takes a CP437 byte the whole way: to its glyph, to UTF-8, to the terminal's byte, so 0x82
  // becomes é and then 0xe9.
  auto shown = [&c](uint8_t b) {
    std::string glyph;
    append_utf8(glyph, cp437_glyph(b));
    return c->encode(glyph, 1);
  };
  EXPECT_EQ(shown('A'), "A");
  EXPECT_EQ(shown(0x82), "\xe9") << "é";
  EXPECT_EQ(shown(0xAB), "\xbd") << "½";
  EXPECT_EQ(shown(0xC4), "-");
  EXPECT_EQ(shown(0xCD), "-");
  EXPECT_EQ(shown(0xB3), "|");
  EXPECT_EQ(shown(0xBA), "|");
  EXPECT_EQ(shown(0xC9), "+");
  EXPECT_EQ(shown(0xB1), "#");
  EXPECT_EQ(shown(0xDB), "#");
  EXPECT_EQ(shown(0x1F), "v");
  EXPECT_EQ(shown(0xFB), "v") << "the check mark";
  // What the set cannot show is a ? in each cell it takes, on screen only.
  EXPECT_EQ(c->encode("Ł", 1), "?");
  EXPECT_EQ(c->encode("東", 2), "??");
  // Five code points but one grapheme of two cells: the width passed in sets the number of
  // question marks, which keeps the columns after it in place.
  EXPECT_EQ(c->encode("\U0001F468\u200D\U0001F469\u200D\U0001F467", 2), "??");
  // Typed letters arrive as UTF-8 for the decoder; nothing is dropped.
  EXPECT_EQ(c->to_utf8("caf\xe9"), "caf\xc3\xa9");
}

TEST(TerminalCharset, ACharacterCutBetweenTwoReadsIsKept) {
  std::string error;
  auto c = TerminalCharset::named("EUC-JP", &error);
  ASSERT_TRUE(c) << error;
  // 0xa4 opens a two-byte character, so the converter holds it for the next call.
  EXPECT_EQ(c->to_utf8("a\xa4"), "a");
  EXPECT_EQ(c->to_utf8("\xa2"), "\xe3\x81\x82") << "あ once its second byte came";
  EXPECT_EQ(c->to_utf8("\xff" "b"), "\xef\xbf\xbd" "b") << "a byte the set does not know";
}

// UTF-16 writes even ASCII letters as two bytes, while the decoder looks for escape sequences byte
// by byte.
TEST(TerminalCharset, SetsThatCannotCarryTheKeysAreRefused) {
  std::string error;
  EXPECT_FALSE(TerminalCharset::named("NO-SUCH-SET", &error));
  EXPECT_NE(error.find("NO-SUCH-SET"), std::string::npos) << error;
  EXPECT_NE(error.find("UTF-8"), std::string::npos) << "says what to do instead: " << error;
  error.clear();
  EXPECT_FALSE(TerminalCharset::named("UTF-16", &error));
  EXPECT_NE(error.find("ASCII"), std::string::npos) << error;
}

TEST(TerminalCharset, TheLocaleNamesTheSetEvenWhenItIsNotInstalled) {
  const char* saved = std::getenv("LC_ALL");
  std::string keep = saved ? saved : "";
  setenv("LC_ALL", "xx_XX.ISO-8859-1@euro", 1);
  std::string error;
  auto c = TerminalCharset::of_locale(&error);
  // Restored before the assertion, which leaves the test at once when it fails and would pass the
  // setting on to later tests.
  if (saved)
    setenv("LC_ALL", keep.c_str(), 1);
  else
    unsetenv("LC_ALL");
  ASSERT_TRUE(c) << error;
  EXPECT_EQ(c->codeset(), "ISO-8859-1");
}

TEST(TerminalCharset, TypedLatin1LettersReachTheProgram) {
  int keys_fds[2];
  ASSERT_EQ(pipe(keys_fds), 0);
  std::string error;
  auto c = TerminalCharset::named("ISO-8859-1", &error);
  ASSERT_TRUE(c) << error;
  TerminalInput in(keys_fds[0], -1, KeyDecoder{}, 30);
  // The lambda owns a copy of the converter and is mutable, because to_utf8 keeps a cut character
  // from one call to the next.
  in.set_converter([c = *c](std::string_view b) mutable { return c.to_utf8(b); });
  ASSERT_EQ(write(keys_fds[1], "\xe9\x1b[6~", 5), 5);
  EXPECT_EQ(in.poll(100)->key, keys::character(U'é'));
  EXPECT_EQ(in.poll(100)->key, keys::PGDN) << "sequences pass unchanged";
  close(keys_fds[0]);
  close(keys_fds[1]);
}

}  // namespace
}  // namespace inv::rt

// What a terminal offers, told from its answer to the query.
#include <gtest/gtest.h>

#include "platform/media/terminal_graphics.h"

namespace inv::media {
namespace {

// A terminal answers requests in order, so with the attributes request last, its reply follows any
// kitty reply and shows that nothing more is to come.
TEST(TerminalGraphics, TheQueryAsksKittyThenTheAttributes) {
  const std::string q = graphics_query();
  EXPECT_TRUE(q.starts_with("\x1b_Gi=31,"));
  EXPECT_NE(q.find("a=q"), std::string::npos);
  EXPECT_TRUE(q.ends_with("\x1b\\\x1b[c"));
}

TEST(TerminalGraphics, TheAnswerSaysWhatTheTerminalOffers) {
  // An answer is complete only once a whole ESC [ ? ... c reply is in it, so an acknowledgement
  // alone still gives Symbols. Attribute 4 must match as a whole number, wherever it stands in the
  // list. Kitty goes before sixel, but only on an OK for picture 31, the number the query sent.
  struct Case {
    const char* what;
    std::string answer;
    Graphics expected;
    bool complete;
  } cases[] = {
      {"nothing yet", "", Graphics::Symbols, false},
      {"a VT220 without sixel", "\x1b[?62;1;2;6;22c", Graphics::Symbols, true},
      {"xterm with sixel", "\x1b[?63;1;2;4;6;9;15;22c", Graphics::Sixel, true},
      {"sixel first", "\x1b[?4;62c", Graphics::Sixel, true},
      {"sixel last", "\x1b[?62;4c", Graphics::Sixel, true},
      {"attribute 40 is not 4", "\x1b[?62;40;14c", Graphics::Symbols, true},
      {"kitty acknowledged", "\x1b_Gi=31;OK\x1b\\\x1b[?62;c", Graphics::Kitty, true},
      {"kitty and sixel both", "\x1b_Gi=31;OK\x1b\\\x1b[?62;4c", Graphics::Kitty, true},
      {"kitty refusing", "\x1b_Gi=31;ENOTSUPPORTED:no\x1b\\\x1b[?62;4c", Graphics::Sixel, true},
      {"another picture's answer", "\x1b_Gi=7;OK\x1b\\\x1b[?62c", Graphics::Symbols, true},
      {"keys typed meanwhile", "ab\x1b[A\x1b[?62;4c", Graphics::Sixel, true},
      {"attributes cut short", "\x1b[?62;4", Graphics::Symbols, false},
      {"kitty cut short", "\x1b_Gi=31;OK", Graphics::Symbols, false},
      {"a secondary attributes answer", "\x1b[>41;4;0c", Graphics::Symbols, false},
  };
  for (const auto& c : cases) {
    // Both functions read the same text, since an incomplete answer must still give a usable
    // choice: Symbols in these cases.
    EXPECT_EQ(graphics_from_answer(c.answer), c.expected) << c.what;
    EXPECT_EQ(graphics_answer_complete(c.answer), c.complete) << c.what;
  }
}

}  // namespace
}  // namespace inv::media

/*
 * Draws through windows and straight onto the shared screen(), then reads characters, attributes,
 * cursor and focus back through Headless or the screen itself. A window opens when constructed and
 * closes when its scope ends, so the blocks inside a test set the order of closing. Positions are
 * row then column counted from 1, and a window's size follows as rows then columns. Tests that
 * draw declare their Headless first, so it outlives their windows.
 */
#include <gtest/gtest.h>

#include <optional>

#include "platform/runtime/screen/window.h"
#include "support/harness.h"

namespace inv::rt {
namespace {

using test::Headless;

TEST(Window, ClosingRestoresWhatItCoveredInStackOrder) {
  Headless h;
  screen().put(5, 10, "underneath", make_attr(14, 1));
  {
    Window outer(4, 8, 5, 20, make_attr(7, 4));
    // Row 2, column 3 of a window whose corner is at 4, 8 is screen position 5, 10, right over
    // "underneath".
    outer.show(2, 3, "outer");
    EXPECT_EQ(Headless::text(5, 10, 5), "outer");
    {
      // Covers columns 12 to 17 of row 5, the tail of "outer", so closing it must bring back the
      // outer window's text and not the screen's.
      Window inner(5, 12, 2, 6, make_attr(0, 7));
      inner.show(1, 1, "in");
      EXPECT_EQ(Headless::text(5, 12, 2), "in");
      EXPECT_EQ(top_window(), &inner);
    }
    EXPECT_EQ(Headless::text(5, 10, 5), "outer");
    EXPECT_EQ(Headless::attr(5, 10), make_attr(7, 4));
    EXPECT_EQ(top_window(), &outer);
  }
  EXPECT_EQ(Headless::text(5, 10, 10), "underneath");
  EXPECT_EQ(Headless::attr(5, 10), make_attr(14, 1));
  EXPECT_EQ(top_window(), nullptr);
}

TEST(Window, TheFocusGoesWithTheWindowThatHeldIt) {
  Headless h;
  Window table(3, 1, 15, 80, make_attr(7, 1));
  screen().set_focus_row(6);
  {
    // Rows 10 to 13 leave the focus row 6 uncovered, so closing this window must not touch it.
    Window box(10, 20, 4, 30, make_attr(15, 4));
    EXPECT_EQ(screen().focus_row(), 6);
  }
  EXPECT_EQ(screen().focus_row(), 6) << "a window below the focus closed";
  {
    Window form(5, 10, 4, 40, make_attr(0, 7));
    // Row 7 lies within the form's rows 5 to 8. When the form closes the focus becomes 0, meaning
    // it does not fall back to the earlier row 6.
    screen().set_focus_row(7);
  }
  EXPECT_EQ(screen().focus_row(), 0) << "the form that held the focus closed";
}

TEST(Window, UnwindingClosesEveryWindow) {
  Headless h;
  screen().put(1, 1, "base", make_attr(7, 0));
  struct Abandon {};
  try {
    Window a(1, 1, 3, 10, make_attr(1, 2));
    Window b(1, 1, 2, 5, make_attr(3, 4));
    // Unwinding destroys b before a. Both cover 1, 1, so the order matters: a goes last and puts
    // "base" back.
    throw Abandon{};
  } catch (Abandon&) {
  }
  EXPECT_EQ(Headless::text(1, 1, 4), "base");
  EXPECT_TRUE(window_stack().empty());
}

TEST(Window, TextIsClippedToTheWindowAndPositionsAreWindowRelative) {
  Headless h;
  Window w(10, 20, 3, 5, make_attr(7, 1));
  // Window column 4 is screen column 23 and the window ends at column 24, so only "ab" fits.
  w.show(2, 4, "abcdef");
  EXPECT_EQ(Headless::text(11, 23, 3), "ab ");
  EXPECT_EQ(Headless::text(11, 25, 1), " ") << "column 6 lies outside the window";
  EXPECT_EQ(w.screen_row(2), 11);
  EXPECT_EQ(w.screen_col(4), 23);
  w.place_cursor(3, 2);
  EXPECT_EQ(screen().cursor_row(), 12);
  EXPECT_EQ(screen().cursor_col(), 21);
}

TEST(Window, AreasAreCutToTheWindow) {
  Headless h;
  screen().put(3, 1, "outside!", make_attr(7, 0));
  Window w(2, 2, 3, 4, make_attr(7, 1));
  // Asks for 5 rows and 10 columns where the window has 3 and 4; only rows 2 to 4, columns 2 to 5
  // of the screen may change.
  w.blank(1, 1, 5, 10, make_attr(0, 2));
  // Starts at screen position 3, 4 and is cut after column 5, so the row's text from column 6 on
  // keeps its colour.
  w.recolour(2, 3, 1, 20, make_attr(14, 4));
  EXPECT_EQ(Headless::text(3, 1, 1), "o");
  EXPECT_EQ(Headless::attr(3, 1), make_attr(7, 0)) << "left of the window";
  EXPECT_EQ(Headless::text(3, 6, 3), "de!") << "right of the window";
  EXPECT_EQ(Headless::attr(3, 6), make_attr(7, 0));
  EXPECT_EQ(Headless::attr(5, 2), make_attr(7, 0)) << "below the window";
  EXPECT_EQ(Headless::attr(3, 5), make_attr(14, 4));
  EXPECT_EQ(Headless::attr(4, 2), make_attr(0, 2));
}

// A frame style and the code page 437 codes expected at its corners and sides.
struct FrameCase {
  Frame frame;
  uint8_t tl, top, tr, left, right, bl, bottom, br;
};

TEST(Window, Frames) {
  const FrameCase cases[] = {
      {Frame::Single, 218, 196, 191, 179, 179, 192, 196, 217},
      {Frame::Double, 201, 205, 187, 186, 186, 200, 205, 188},
      {Frame::SingleDouble, 218, 196, 183, 179, 186, 212, 205, 188},
      {Frame::Block, 219, 219, 219, 219, 219, 219, 219, 219},
  };
  for (const auto& c : cases) {
    Headless h;
    // The window spans rows 2 to 5 and columns 3 to 8, which gives the corner positions checked
    // below; 3, 4 is the first cell inside the frame.
    Window w(2, 3, 4, 6, make_attr(7, 1), c.frame);
    const Screen& s = screen();
    EXPECT_EQ(s.at(2, 3).ch, cp437_cell(c.tl));
    EXPECT_EQ(s.at(2, 4).ch, cp437_cell(c.top));
    EXPECT_EQ(s.at(2, 8).ch, cp437_cell(c.tr));
    EXPECT_EQ(s.at(3, 3).ch, cp437_cell(c.left));
    EXPECT_EQ(s.at(3, 8).ch, cp437_cell(c.right));
    EXPECT_EQ(s.at(5, 3).ch, cp437_cell(c.bl));
    EXPECT_EQ(s.at(5, 5).ch, cp437_cell(c.bottom));
    EXPECT_EQ(s.at(5, 8).ch, cp437_cell(c.br));
    EXPECT_EQ(s.at(3, 4).ch, ' ');
  }
}

TEST(Window, BoxLinesAreTheirGlyphs) {
  Headless h;
  Window w(2, 3, 3, 4, make_attr(7, 1), Frame::Double);
  EXPECT_EQ(Headless::text(2, 3, 4), "╔══╗");
  EXPECT_EQ(Headless::text(4, 3, 4), "╚══╝");
}

TEST(Window, AWideCharacterTakesTwoCellsAndOneCutByTheEdgeIsABlank) {
  Headless h;
  Window w(3, 1, 1, 5, make_attr(7, 1));
  // One cell and two pairs fill the 5 columns exactly. The right half of a wide character is
  // stored as WIDE_RIGHT, here in column 3.
  w.show(1, 1, "a東京");
  EXPECT_EQ(Headless::text(3, 1, 5), "a東京");
  EXPECT_EQ(screen().at(3, 3).ch, WIDE_RIGHT);
  w.show(1, 1, "ab東京");
  EXPECT_EQ(Headless::text(3, 1, 5), "ab東 ") << "京 would straddle the window's edge";
  EXPECT_EQ(Headless::text(3, 6, 1), " ") << "nothing spills over";
  // Column 0 is outside, so only the right half of the wide character would fall in column 1; x
  // still takes column 2.
  w.show(1, 0, "東x");
  EXPECT_EQ(Headless::text(3, 1, 2), " x") << "the half inside the window is a blank";
}

TEST(Window, AMarkJoinsItsLetterInOneCell) {
  Headless h;
  Window w(3, 1, 1, 10, make_attr(7, 1));
  // The combining accent adds no width: "Cafe" with its accent takes 4 cells and the exclamation
  // mark is the fifth.
  w.show(1, 1, "Cafe\u0301!");
  EXPECT_EQ(Headless::text(3, 1, 5), "Cafe\u0301!");
  EXPECT_EQ(Headless::text(3, 4, 1), "e\u0301");
  w.show(1, 1, "\u0301x");
  EXPECT_EQ(Headless::text(3, 1, 1), "\u0301") << "a mark with nothing before it has a cell of its own";
  EXPECT_EQ(Headless::text(3, 2, 1), "x");
}

TEST(Window, AHalfDrawnOverShowsAsABlankUntilTheWindowOverItCloses) {
  Headless h;
  screen().put(3, 4, "東", make_attr(7, 0));
  {
    // Starts at column 5, on the right half of the character put at columns 4 and 5.
    Window over(3, 5, 2, 3, make_attr(7, 1));
    over.show(1, 1, "x");
    EXPECT_EQ(Headless::text(3, 4, 2), " x") << "its left half alone is no character";
  }
  EXPECT_EQ(Headless::text(3, 4, 2), "東");
}

TEST(Window, TextThatIsNotUtf8ShowsAReplacementCharacter) {
  Headless h;
  // The literal is in two pieces because \x would take the b as a further hex digit.
  screen().put(1, 1, "a\xff" "b", make_attr(7, 0));
  EXPECT_EQ(Headless::text(1, 1, 3), "a\uFFFD" "b");
  screen().put(1, 1, "x\ty", make_attr(7, 0));
  EXPECT_EQ(Headless::text(1, 1, 2), "xy") << "a control character takes no cell";
}

TEST(Window, BelowCursorMovesLeftOrUpToFit) {
  Headless h;
  screen().place_cursor(3, 4);
  Rect r = Window::below_cursor(7, 17);
  EXPECT_EQ(r.row, 4);
  EXPECT_EQ(r.col, 4);
  screen().place_cursor(22, 70);
  // From row 23 and column 70, 7 rows and 17 columns would run off the 25 by 80 screen. Row 19 and
  // column 64 are the last that fit: 19 + 6 = 25 and 64 + 16 = 80.
  r = Window::below_cursor(7, 17);
  EXPECT_EQ(r.row, 19);
  EXPECT_EQ(r.col, 64);
}

TEST(Screen, ScrollMovesTextAndBlanksTheFreedLines) {
  Headless h;
  Rect area{5, 1, 3, 10};
  screen().put(5, 1, "one", make_attr(7, 0));
  screen().put(6, 1, "two", make_attr(7, 0));
  screen().put(7, 1, "three", make_attr(7, 0));
  screen().scroll(area, 1, make_attr(7, 1));
  EXPECT_EQ(Headless::text(5, 1, 5), "two  ");
  EXPECT_EQ(Headless::text(6, 1, 5), "three");
  EXPECT_EQ(Headless::text(7, 1, 5), "     ");
  EXPECT_EQ(Headless::attr(7, 1), make_attr(7, 1));
  // A negative count scrolls down: "two" goes from row 5 to row 7, and rows 5 and 6 are blanked.
  screen().scroll(area, -2, make_attr(7, 0));
  EXPECT_EQ(Headless::text(7, 1, 3), "two");
  EXPECT_EQ(Headless::text(5, 1, 3), "   ");
}

TEST(Screen, AttributesCarryBlinkingForegrounds) {
  EXPECT_EQ(make_attr(14, 1), 0x1E);
  // Foreground 30 is 14 plus 16, and the 16 comes back as the blink flag; attr_fg() returns 14
  // alone.
  Attr blinking = make_attr(30, 1);
  EXPECT_TRUE(attr_blink(blinking));
  EXPECT_EQ(attr_fg(blinking), 14);
  EXPECT_EQ(attr_bg(blinking), 1);
}

TEST(Screen, RecolourKeepsCharactersAndWritesOutsideAreIgnored) {
  Headless h;
  // Columns 78 to 80 take "xyz"; the exclamation mark would need column 81 and is dropped.
  screen().put(25, 78, "xyz!", make_attr(7, 0));
  EXPECT_EQ(Headless::text(25, 78, 3), "xyz");
  screen().recolour(Rect{25, 78, 1, 3}, make_attr(15, 4));
  EXPECT_EQ(Headless::text(25, 78, 3), "xyz");
  EXPECT_EQ(Headless::attr(25, 80), make_attr(15, 4));
  // Row 26 is below the screen, so the put must leave the version number as it was.
  uint64_t v = screen().version();
  screen().put(26, 1, "off", make_attr(7, 0));
  EXPECT_EQ(screen().version(), v);
}

}  // namespace
}  // namespace inv::rt

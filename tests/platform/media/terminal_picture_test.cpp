// Pictures for the terminal: character art with its cells, sixel and kitty
// sequences, placed in the area keeping their shape.
#include <gtest/gtest.h>

#include "platform/media/screen_cells.h"
#include "platform/media/terminal_picture.h"
#include "platform/runtime/text/cp437.h"
#include "samples/media_samples.h"
#include "support/harness.h"

namespace inv::media {
namespace {

// 80 x 80 pixels in cells of 8 x 16 is 10 x 5 cells: twice as wide as high,
// the shape of a 20 x 10 area.
PictureRequest area_of(Graphics g, Colours c = Colours::TrueColour, Symbols s = Symbols::Unicode) {
  PictureRequest r;
  r.row = 3, r.col = 5, r.rows = 10, r.cols = 20;
  r.graphics = g, r.colours = c, r.symbols = s;
  r.cell_width = 8, r.cell_height = 16;
  return r;
}

// The colour a cell of one colour shows: the foreground of a full block,
// the background of a blank.
int shown(const rt::Cell& cell) { return cell.ch == rt::cp437_cell(0xDB) ? rt::attr_fg(cell.attr) : rt::attr_bg(cell.attr); }

// One of code page 437's blocks and shades (or a blank).
bool block(rt::Glyph g) {
  for (int b : {0x20, 0xB0, 0xB1, 0xB2, 0xDB, 0xDC, 0xDD, 0xDE, 0xDF})
    if (g == rt::cp437_cell(static_cast<uint8_t>(b))) return true;
  return false;
}

TEST(TerminalPicture, CharacterArtInSixteenColoursGivesScreenCells) {
  auto result = draw_picture(test::quarters(80, 80), area_of(Graphics::Symbols, Colours::Sixteen, Symbols::Blocks));
  ASSERT_TRUE(result) << result.message();
  const Picture& p = result.value();
  EXPECT_EQ(p.rows, 10);
  EXPECT_EQ(p.cols, 20);
  EXPECT_EQ(p.row, 3);
  EXPECT_EQ(p.col, 5);
  ASSERT_EQ(p.cells.size(), 200u);
  const auto cells = screen_cells(p);
  ASSERT_EQ(cells.size(), 200u);
  for (const rt::Cell& c : cells) {
    EXPECT_TRUE(block(c.ch)) << int(c.ch);
    EXPECT_LT(rt::attr_bg(c.attr), 8);
  }
  // Middles of the quarters, in the screen's colour numbers (1 blue, 2
  // green, 4 red, 7 and 15 white; 8 added for the bright ones).
  auto at = [&](int r, int c) { return shown(cells[static_cast<std::size_t>(r * 20 + c)]); };
  EXPECT_EQ(at(2, 4) & 7, 4);
  EXPECT_EQ(at(2, 15) & 7, 2);
  EXPECT_EQ(at(7, 4) & 7, 1);
  EXPECT_EQ(at(7, 15) & 7, 7);
}

TEST(TerminalPicture, ItsCellsGoOnTheScreenWhereThePictureLies) {
  auto result = draw_picture(test::quarters(80, 80), area_of(Graphics::Symbols, Colours::Sixteen, Symbols::Blocks));
  ASSERT_TRUE(result);
  // The screen of the headless harness, as screen tests see it.
  inv::test::Headless headless;
  rt::Screen& screen = rt::screen();
  put_picture(screen, result.value());
  EXPECT_EQ(screen.at(2, 5), rt::Cell{});   // above the area: untouched
  EXPECT_EQ(screen.at(3, 4), rt::Cell{});
  EXPECT_EQ(shown(screen.at(3 + 2, 5 + 4)) & 7, 4);
  EXPECT_EQ(shown(screen.at(3 + 7, 5 + 15)) & 7, 7);
  EXPECT_EQ(screen.at(3 + 9, 5 + 19), screen_cells(result.value()).back());
  EXPECT_EQ(inv::test::Headless::text(4, 25, 10), "          ");  // right of the area
}

TEST(TerminalPicture, TrueColourArtIsPlacedRowByRow) {
  auto result = draw_picture(test::quarters(80, 80), area_of(Graphics::Symbols));
  ASSERT_TRUE(result) << result.message();
  const Picture& p = result.value();
  for (int r = 0; r < 10; ++r)
    EXPECT_NE(p.bytes.find("\x1b[" + std::to_string(3 + r) + ";5H"), std::string::npos) << r;
  EXPECT_EQ(p.bytes.find("\x1b[13;5H"), std::string::npos);
  EXPECT_NE(p.bytes.find("\x1b[38;2;"), std::string::npos);
  EXPECT_EQ(p.bytes.find('\n'), std::string::npos);
  // Cells carry their colours exactly; a cell in the red quarter shows red.
  const PictureCell& red = p.at(2, 4);
  const uint32_t c = red.ch == U'\u2588' ? red.fg : red.bg;
  EXPECT_TRUE(test::near({uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)}, test::RED, 8));
  // The picture's cells, drawn nearest in the standard palette.
  EXPECT_EQ(shown(screen_cells(p)[2 * 20 + 15]) & 7, 2);
}

TEST(TerminalPicture, KeepsTheShapeAndCentresInTheArea) {
  // A tall picture (80 x 320 pixels, 10 x 20 cells) in a 20 x 10 area: 5 x 10.
  auto result = draw_picture(test::quarters(80, 320), area_of(Graphics::Symbols));
  ASSERT_TRUE(result);
  EXPECT_EQ(result.value().rows, 10);
  EXPECT_EQ(result.value().cols, 5);
  EXPECT_EQ(result.value().col, 5 + 7);
  EXPECT_EQ(result.value().row, 3);
  EXPECT_EQ(picture_box(area_of(Graphics::Sixel)), (Box{160, 160}));
}

TEST(TerminalPicture, SixelAndKittyGiveTheirSequencesAtTheArea) {
  auto sixel = draw_picture(test::quarters(80, 80), area_of(Graphics::Sixel));
  ASSERT_TRUE(sixel) << sixel.message();
  EXPECT_TRUE(sixel.value().bytes.starts_with("\x1b[3;5H\x1bP"));
  EXPECT_TRUE(sixel.value().bytes.ends_with("\x1b\\"));
  EXPECT_TRUE(sixel.value().cells.empty());

  auto kitty = draw_picture(test::quarters(80, 80), area_of(Graphics::Kitty));
  ASSERT_TRUE(kitty) << kitty.message();
  EXPECT_TRUE(kitty.value().bytes.starts_with("\x1b[3;5H\x1b_Ga=T,"));
  EXPECT_NE(kitty.value().bytes.find("c=20,r=10"), std::string::npos);
  EXPECT_TRUE(kitty.value().cells.empty());
}

TEST(TerminalPicture, TransparencyShowsAsBlack) {
  Image clear = test::quarters(80, 80);
  for (std::size_t i = 3; i < clear.rgba.size(); i += 4) clear.rgba[i] = 0;
  auto result = draw_picture(clear, area_of(Graphics::Symbols, Colours::Sixteen, Symbols::Blocks));
  ASSERT_TRUE(result);
  for (const rt::Cell& c : screen_cells(result.value())) EXPECT_EQ(shown(c), 0);
}

TEST(TerminalPicture, NoRoomIsAMessage) {
  PictureRequest none = area_of(Graphics::Symbols);
  none.rows = 0;
  auto result = draw_picture(test::quarters(8, 8), none);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.message(), "There is no room on the screen to show the picture.");
  PictureRequest huge_cells = area_of(Graphics::Sixel);
  huge_cells.cell_width = huge_cells.cell_height = 2'000'000'000;
  EXPECT_EQ(draw_picture(test::quarters(8, 8), huge_cells).problem(), Problem::TooLarge);
}

}  // namespace
}  // namespace inv::media

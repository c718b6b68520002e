/*
 * Draws screens through TerminalDisplay into a libvterm terminal in memory and reads back the
 * cells, colours and cursor a user would see. A test changes the Screen and calls refresh; the
 * bytes the display sends go to VirtualTerminal, which interprets them and also keeps them raw in
 * written. Clearing written before a refresh shows what that refresh alone sent. A change of size
 * has to be told to both sides, the terminal with resize and the display with set_size.
 */
#include "platform/runtime/terminal/terminal_display.h"

#include <gtest/gtest.h>
#include <vterm.h>

#include <string>

#include "platform/runtime/screen/window.h"
#include "platform/runtime/terminal/terminal_charset.h"
#include "platform/runtime/text/cp437.h"
#include "platform/runtime/text/utf8.h"

namespace inv::rt {
namespace {

// A virtual terminal that the display writes into, read back cell by cell.
class VirtualTerminal {
 public:
  // libvterm keeps the address of callbacks_ and of this object, so the object must stay where it
  // was built. The callbacks are set before the reset so that the cursor properties it sets
  // already arrive in on_property.
  VirtualTerminal(int rows, int cols) : vt_(vterm_new(rows, cols)) {
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    callbacks_.settermprop = &VirtualTerminal::on_property;
    vterm_screen_set_callbacks(screen_, &callbacks_, this);
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);
  }
  ~VirtualTerminal() { vterm_free(vt_); }

  void write(std::string_view bytes) {
    written += bytes;
    vterm_input_write(vt_, bytes.data(), bytes.size());
  }
  void resize(int rows, int cols) { vterm_set_size(vt_, rows, cols); }

  // Turns a position counted from 1 into libvterm's, which counts from 0. The cell starts zeroed,
  // so a position off the terminal reads as an empty one.
  VTermScreenCell cell(int row, int col) const {
    VTermScreenCell c{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &c);
    return c;
  }
  // Gives only the first character of the cell, without its marks; a cell nothing was drawn in
  // holds 0 and counts as a blank.
  char32_t glyph(int row, int col) const {
    uint32_t ch = cell(row, col).chars[0];
    return ch == 0 ? U' ' : ch;
  }
  // Meant for ASCII: the cast to char cuts larger code points, so ▼ (0x25BC) would come out as the
  // byte 0xBC. Other text is read with utf8 or glyph.
  std::string text(int row, int col, int length) const {
    std::string s;
    for (int i = 0; i < length; ++i) s += static_cast<char>(glyph(row, col + i));
    return s;
  }
  // What the cells show, as UTF-8: a cell's characters (a letter and its
  // marks), the right half of a wide character adding nothing.
  std::string utf8(int row, int col, int length) const {
    std::string s;
    for (int i = 0; i < length; ++i) {
      if (i > 0 && cell(row, col + i - 1).width == 2) continue;
      const VTermScreenCell c = cell(row, col + i);
      if (c.chars[0] == 0) s += ' ';
      for (int k = 0; k < VTERM_MAX_CHARS_PER_CELL && c.chars[k] != 0; ++k) text::append(s, c.chars[k]);
    }
    return s;
  }
  // Counts from 0, unlike cell: a cursor at screen row 5, column 10 reads as 4 and 9.
  VTermPos cursor() const {
    VTermPos p{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &p);
    return p;
  }

  std::string written;
  bool cursor_visible = true;
  int cursor_shape = 0;

 private:
  static int on_property(VTermProp prop, VTermValue* val, void* user) {
    auto* self = static_cast<VirtualTerminal*>(user);
    if (prop == VTERM_PROP_CURSORVISIBLE) self->cursor_visible = val->boolean;
    if (prop == VTERM_PROP_CURSORSHAPE) self->cursor_shape = val->number;
    return 1;
  }
  VTerm* vt_;
  VTermScreen* screen_;
  VTermScreenCallbacks callbacks_{};
};

// The characters a write shows, without its control sequences.
int glyphs_written(std::string_view s) {
  // Steps over each control sequence and counts what is left, so a refresh can be measured in
  // characters drawn, whatever colours and cursor moves go with them.
  int count = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    unsigned char c = s[i];
    if (c == 0x1b) {
      if (i + 1 < s.size() && s[i + 1] == '[') {
        // Past the bracket first, because [ itself lies in the range of final bytes and would end
        // the search at once.
        i += 2;
        while (i < s.size() && !(s[i] >= 0x40 && s[i] <= 0x7e)) ++i;
      } else if (i + 1 < s.size() && s[i + 1] == ']') {
        while (i < s.size() && s[i] != '\a' && !(s[i] == '\\' && s[i - 1] == 0x1b)) ++i;
      } else {
        ++i;
      }
    } else if (c >= 0x20 && (c & 0xc0) != 0x80) {
      // Continuation bytes are left out, so █, three bytes in UTF-8, counts once.
      ++count;
    }
  }
  return count;
}

struct Fixture {
  explicit Fixture(ColourMode mode, int rows = 25, int cols = 80)
      : vt(rows, cols), display([this](std::string_view s) { vt.write(s); }, mode) {
    display.set_size(rows, cols);
  }
  // Declared before display, whose writer uses it: members are built in this order and destroyed
  // in reverse, so whatever the display writes finds a living terminal.
  VirtualTerminal vt;
  TerminalDisplay display;
  Screen screen;
};

TEST(TerminalDisplay, ShowsEveryCp437ByteAsItsGlyph) {
  Fixture f(ColourMode::Direct);
  // Four rows of 64 bytes: 0xc9 is 201, which lands in row 1 + 3, column 1 + 9.
  for (int b = 0; b < 256; ++b) f.screen.put_char(1 + b / 64, 1 + b % 64, static_cast<uint8_t>(b), make_attr(7, 0));
  f.display.refresh(f.screen);
  for (int b = 0; b < 256; ++b) {
    char32_t expected = cp437_glyph(static_cast<uint8_t>(b));
    if (expected == 0) expected = U' ';
    EXPECT_EQ(f.vt.glyph(1 + b / 64, 1 + b % 64), expected) << "byte " << b;
  }
  EXPECT_EQ(f.vt.glyph(1 + 0xc9 / 64, 1 + 0xc9 % 64), U'╔');
}

TEST(TerminalDisplay, WideCharactersTakeTwoCellsAndMarksStayWithTheirLetter) {
  Fixture f(ColourMode::Direct);
  f.screen.put(2, 1, "a東京b Cafe\u0301!", make_attr(7, 0));
  f.display.refresh(f.screen);
  // The twelve cells are a, two each for 東 and 京, b, a blank, C, a, f, the e with its mark, and
  // the exclamation mark.
  EXPECT_EQ(f.vt.utf8(2, 1, 12), "a東京b Cafe\u0301!");
  EXPECT_EQ(f.vt.cell(2, 2).width, 2);
  EXPECT_EQ(f.vt.glyph(2, 6), U'b') << "after two wide characters, column 6 as on the screen";
  EXPECT_EQ(f.vt.glyph(2, 12), U'!') << "the mark took no cell";
  // Drawn over, the half left of a wide character is a blank on the terminal too.
  f.screen.put(2, 3, "x", make_attr(7, 0));
  f.display.refresh(f.screen);
  EXPECT_EQ(f.vt.utf8(2, 1, 6), "a x京b");
}

TEST(TerminalDisplay, NothingAfterAGraphemeTerminalsCountOtherwiseDrifts) {
  // Emoji sequences, flags and lone marks, each followed by text whose
  // column must be the screen's whatever width the terminal gave them.
  const std::string family = "\U0001F468\u200D\U0001F469\u200D\U0001F467", flag = "\U0001F1E9\U0001F1EA";
  Fixture f(ColourMode::Direct);
  // The terminal may count the joined family as more than the screen's two cells. The display
  // therefore cannot rely on where the terminal left the cursor; it has to place it again before
  // the letters that follow.
  f.screen.put(3, 1, family + "x" + flag + "y\u0301z\u00ADw", make_attr(7, 0));
  f.display.refresh(f.screen);
  // The screen's columns: family 1-2, x 3, flag 4-5, y with its mark 6, z 7, the soft hyphen 8 (alone: a cell), w 9.
  EXPECT_EQ(f.vt.glyph(3, 3), U'x');
  EXPECT_EQ(f.vt.glyph(3, 6), U'y');
  EXPECT_EQ(f.vt.glyph(3, 7), U'z');
  EXPECT_EQ(f.vt.glyph(3, 9), U'w');
  // A change after them is written where it belongs.
  f.vt.written.clear();
  f.screen.put(3, 7, "Z", make_attr(7, 0));
  f.display.refresh(f.screen);
  EXPECT_EQ(f.vt.glyph(3, 7), U'Z');
  EXPECT_EQ(f.vt.glyph(3, 9), U'w');
}

TEST(TerminalDisplay, ATerminalWithoutUtf8ShowsWhatItCannotAsQuestionMarks) {
  std::string error;
  auto latin1 = TerminalCharset::named("ISO-8859-1", &error);
  ASSERT_TRUE(latin1) << error;
  // Collects plain bytes instead of using the virtual terminal, which is set to UTF-8 and would
  // misread Latin-1.
  std::string seen;
  TerminalDisplay display([&](std::string_view s) { seen += s; }, ColourMode::Direct);
  display.set_size(25, 80);
  display.set_charset(*latin1);
  Screen s;
  s.put(1, 1, "é東Łx", make_attr(7, 0));
  s.put_char(1, 6, 0xC4, make_attr(7, 0));  // a box line
  display.refresh(s);
  EXPECT_NE(seen.find("\xe9??"), std::string::npos) << "é in its own byte, 東 a ? in each of its cells";
  EXPECT_NE(seen.find("?x-"), std::string::npos) << "Ł a ?, the box line a stand-in";
  EXPECT_EQ(s.text(1, 1, 5), "é東Łx") << "the stand-ins are the terminal's only";
}

TEST(TerminalDisplay, DirectColourAndBlink) {
  Fixture f(ColourMode::Direct);
  f.screen.put(3, 5, "Hi", make_attr(14 + 16, 1));
  f.display.refresh(f.screen);
  VTermScreenCell c = f.vt.cell(3, 5);
  ASSERT_TRUE(VTERM_COLOR_IS_RGB(&c.fg));
  EXPECT_EQ(c.fg.rgb.red, 255);
  EXPECT_EQ(c.fg.rgb.green, 255);
  EXPECT_EQ(c.fg.rgb.blue, 85);
  ASSERT_TRUE(VTERM_COLOR_IS_RGB(&c.bg));
  EXPECT_EQ(c.bg.rgb.red, 0);
  EXPECT_EQ(c.bg.rgb.blue, 170);
  EXPECT_TRUE(c.attrs.blink);
  EXPECT_FALSE(f.vt.cell(3, 7).attrs.blink);
}

TEST(TerminalDisplay, RewritesOnlyTheCellsThatChanged) {
  Fixture f(ColourMode::Indexed256);
  f.screen.put(1, 1, "Items by location", make_attr(15, 1));
  f.display.refresh(f.screen);
  EXPECT_EQ(glyphs_written(f.vt.written), SCREEN_ROWS * SCREEN_COLS);

  f.vt.written.clear();
  f.display.refresh(f.screen);
  EXPECT_EQ(f.vt.written, "") << "nothing changed, nothing written";

  f.screen.put(10, 20, "ab", make_attr(4, 7));
  f.screen.put_char(25, 80, 0xdb, make_attr(2, 0));
  f.vt.written.clear();
  f.display.refresh(f.screen);
  EXPECT_EQ(glyphs_written(f.vt.written), 3);
  EXPECT_EQ(f.vt.text(10, 20, 2), "ab");
  EXPECT_EQ(f.vt.glyph(25, 80), U'█');
  // Drawing the last cell of the last row can make a terminal scroll; the first row still in its
  // place shows that it did not.
  EXPECT_EQ(f.vt.text(1, 1, 17), "Items by location");
  VTermScreenCell c = f.vt.cell(10, 20);
  ASSERT_TRUE(VTERM_COLOR_IS_INDEXED(&c.fg));
  EXPECT_EQ(c.fg.indexed.idx, nearest_256(standard_palette()[4]));
  EXPECT_EQ(c.bg.indexed.idx, nearest_256(standard_palette()[7]));
}

TEST(TerminalDisplay, PaletteModeSetsTheTerminalColoursAndDrawsWithThem) {
  Fixture f(ColourMode::Palette);
  f.screen.put(2, 1, "x", make_attr(9, 1));
  f.screen.put(2, 2, "y", make_attr(3, 6));
  f.display.refresh(f.screen);
  // Palette entries go out as an index and hex levels. The terminal's colour 9 becomes the
  // screen's light blue, so cells can be drawn with the attribute's own numbers.
  EXPECT_NE(f.vt.written.find("\x1b]4;9;rgb:55/55/ff\x1b\\"), std::string::npos);
  EXPECT_NE(f.vt.written.find("\x1b]4;0;rgb:00/00/00\x1b\\"), std::string::npos);
  VTermScreenCell c = f.vt.cell(2, 1);
  ASSERT_TRUE(VTERM_COLOR_IS_INDEXED(&c.fg));
  EXPECT_EQ(c.fg.indexed.idx, 9);
  EXPECT_EQ(c.bg.indexed.idx, 1);
  EXPECT_EQ(f.vt.cell(2, 2).fg.indexed.idx, 3);
  EXPECT_EQ(f.vt.cell(2, 2).bg.indexed.idx, 6);

  f.vt.written.clear();
  f.screen.set_palette_entry(9, Rgb{63, 0, 0});
  f.display.refresh(f.screen);
  EXPECT_NE(f.vt.written.find("\x1b]4;9;rgb:ff/00/00\x1b\\"), std::string::npos);
}

TEST(TerminalDisplay, PaletteChangesRedrawInMappedModes) {
  Fixture f(ColourMode::Direct);
  f.screen.put(4, 4, "z", make_attr(1, 0));
  f.display.refresh(f.screen);
  f.vt.written.clear();
  f.screen.set_palette_entry(1, Rgb{63, 32, 0});
  f.display.refresh(f.screen);
  // In direct colour the cells already sent hold the old RGB values, so a palette change repaints
  // the whole screen and not only the z.
  EXPECT_EQ(glyphs_written(f.vt.written), SCREEN_ROWS * SCREEN_COLS);
  VTermScreenCell c = f.vt.cell(4, 4);
  EXPECT_EQ(c.fg.rgb.red, 255);
  EXPECT_EQ(c.fg.rgb.green, 130);
  EXPECT_EQ(c.fg.rgb.blue, 0);
}

TEST(TerminalDisplay, SixteenAndEightColourTerminals) {
  Fixture f16(ColourMode::Ansi16);
  f16.screen.put(1, 1, "a", make_attr(1, 4));   // blue on red
  f16.screen.put(1, 2, "b", make_attr(14, 0));  // yellow
  f16.display.refresh(f16.screen);
  // The screen's blue is 1 and its red 4, while ANSI has them the other way round: the outer two
  // of the three colour bits swap. Yellow 14 is 8 + 6; 6 becomes 3, and with the 8 for bright that
  // makes 11.
  EXPECT_EQ(f16.vt.cell(1, 1).fg.indexed.idx, 4);
  EXPECT_EQ(f16.vt.cell(1, 1).bg.indexed.idx, 1);
  EXPECT_EQ(f16.vt.cell(1, 2).fg.indexed.idx, 11);

  TerminalControls eight;
  eight.colours = 8;
  VirtualTerminal vt(25, 80);
  TerminalDisplay d([&](std::string_view s) { vt.write(s); }, ColourMode::Ansi8, eight);
  d.set_size(25, 80);
  Screen s;
  s.put(1, 1, "b", make_attr(14, 0));
  d.refresh(s);
  // Eight colours have no number for bright yellow, so it goes out as colour 3 and bold carries
  // the brightness.
  EXPECT_EQ(vt.cell(1, 1).fg.indexed.idx, 3);
  EXPECT_TRUE(vt.cell(1, 1).attrs.bold);
}

TEST(TerminalDisplay, SmallerTerminalShowsANoticeUntilEnlarged) {
  Fixture f(ColourMode::Indexed256, 20, 70);
  f.screen.put(1, 1, "Main menu", make_attr(7, 0));
  f.display.refresh(f.screen);
  EXPECT_EQ(f.vt.text(1, 1, 70),
            "inv needs a terminal of at least 80 x 24; this one is 70 x 20. Please ");
  EXPECT_EQ(f.vt.text(2, 1, 61), "enlarge it, or press Ctrl+C and then Esc to end the program. ")
      << "the rest of the notice, with the way out, on the next line";
  EXPECT_TRUE(f.display.holds_keys());

  // Narrower still: the lines break at blanks, never inside a number.
  f.vt.resize(20, 30);
  f.display.set_size(20, 30);
  f.display.refresh(f.screen);
  // The first line stops after 26 characters, since adding the word least would make it 32 and the
  // terminal has 30 columns.
  EXPECT_EQ(f.vt.text(1, 1, 30), "inv needs a terminal of at    ");
  EXPECT_EQ(f.vt.text(2, 1, 30), "least 80 x 24; this one is 30 ");
  EXPECT_EQ(f.vt.text(3, 1, 30), "x 20. Please enlarge it, or   ");
  f.vt.written.clear();
  f.display.refresh(f.screen);
  EXPECT_EQ(f.vt.written, "") << "the notice is written once";

  // 79 columns are too few even with 24 rows.
  f.vt.resize(24, 79);
  f.display.set_size(24, 79);
  f.display.refresh(f.screen);
  EXPECT_EQ(f.vt.text(1, 1, 25), "inv needs a terminal of a");

  f.vt.resize(30, 100);
  f.display.set_size(30, 100);
  f.display.refresh(f.screen);
  EXPECT_EQ(f.vt.text(1, 1, 12), "Main menu   ");
  EXPECT_EQ(f.vt.glyph(1, 85), U' ');
  EXPECT_EQ(f.vt.glyph(28, 1), U' ');
}

// With 24 rows one of the screen's 25 is hidden, so view_top is 1 or 2 here. A focus row that both
// views show, such as 12, asks for neither. The sign in column 80 stands at the edge beyond which
// the hidden row lies.
TEST(TerminalDisplay, TwentyFourRowsShowTheScreenThroughAViewThatFollowsTheFocus) {
  Fixture f(ColourMode::Direct, 24, 80);
  f.screen.put(1, 1, "top line", make_attr(7, 0));
  f.screen.put(2, 1, "second line", make_attr(7, 0));
  f.screen.put(24, 1, "row 24", make_attr(7, 0));
  f.screen.put(25, 1, "foot line", make_attr(7, 1));
  f.display.refresh(f.screen);
  EXPECT_FALSE(f.display.too_small());
  EXPECT_EQ(f.vt.text(1, 1, 8), "top line");
  EXPECT_EQ(f.vt.text(24, 1, 6), "row 24");
  EXPECT_EQ(f.vt.glyph(24, 80), U'▼') << "the sign that a row is out of view";
  EXPECT_EQ(f.display.view_top(), 1);

  // The focus on the foot row turns the view to it.
  f.screen.set_focus_row(25);
  f.display.refresh(f.screen);
  EXPECT_EQ(f.display.view_top(), 2);
  EXPECT_EQ(f.vt.text(1, 1, 11), "second line");
  EXPECT_EQ(f.vt.text(24, 1, 9), "foot line");
  EXPECT_EQ(f.vt.glyph(1, 80), U'▲');
  EXPECT_EQ(f.vt.glyph(24, 80), U' ') << "no sign at the foot while it is in view";

  // Once nothing needs the foot row, the top rows come back; the cursor on
  // the top row wins over a focus on the foot row.
  f.screen.set_focus_row(12);
  f.display.refresh(f.screen);
  EXPECT_EQ(f.display.view_top(), 1);
  EXPECT_EQ(f.vt.glyph(24, 80), U'▼');
  f.screen.set_focus_row(25);
  f.screen.place_cursor(1, 5);
  f.display.refresh(f.screen);
  EXPECT_EQ(f.display.view_top(), 1);
  EXPECT_EQ(f.vt.text(1, 1, 8), "top line");
  EXPECT_EQ(f.vt.cursor().row, 0);
  EXPECT_EQ(f.vt.cursor().col, 4);
  f.screen.place_cursor(25, 3);
  f.display.refresh(f.screen);
  EXPECT_EQ(f.vt.text(24, 1, 9), "foot line");
  EXPECT_EQ(f.vt.cursor().row, 23) << "screen row 25 is the terminal's last row";
  EXPECT_EQ(f.vt.cursor().col, 2);
  f.vt.written.clear();
  f.display.refresh(f.screen);
  EXPECT_EQ(f.vt.written, "") << "an idle tick with nothing changed writes nothing";
}

// map_mouse rewrites the row of a report from terminal to screen and returns false for a click
// that is not meant for the program. The view chosen by clicking the sign is remembered: it
// outlasts a focus row that both views show, gives way while the cursor sits in the hidden row,
// and comes back once the cursor is gone.
TEST(TerminalDisplay, MouseReportsFollowTheViewAndItsSignTurnsIt) {
  Fixture f(ColourMode::Direct, 24, 80);
  f.screen.put(25, 1, "foot line", make_attr(7, 1));
  f.display.refresh(f.screen);
  MouseEvent click;
  click.row = 10;
  click.col = 5;
  EXPECT_TRUE(f.display.map_mouse(click));
  EXPECT_EQ(click.row, 10);

  MouseEvent sign;
  sign.row = 24;
  sign.col = 80;
  EXPECT_FALSE(f.display.map_mouse(sign)) << "a click on the sign is no key";
  f.display.refresh(f.screen);
  EXPECT_EQ(f.display.view_top(), 2);
  EXPECT_EQ(f.vt.text(24, 1, 9), "foot line");
  click.row = 10;
  EXPECT_TRUE(f.display.map_mouse(click));
  EXPECT_EQ(click.row, 11) << "terminal row 10 shows screen row 11";
  // The turned view stays while nothing needs the top row.
  f.screen.set_focus_row(12);
  f.display.refresh(f.screen);
  EXPECT_EQ(f.display.view_top(), 2);
  f.screen.place_cursor(1, 1);
  f.display.refresh(f.screen);
  EXPECT_EQ(f.display.view_top(), 1);
  f.screen.hide_cursor();
  f.display.refresh(f.screen);
  EXPECT_EQ(f.display.view_top(), 2);

  Fixture small(ColourMode::Direct, 20, 60);
  small.display.refresh(small.screen);
  click.row = 3;
  EXPECT_FALSE(small.display.map_mouse(click)) << "nothing to click on while the notice shows";
}

TEST(TerminalDisplay, SmallTerminalShowsTheTopWindowThatFitsAndTakesItsKeys) {
  Fixture f(ColourMode::Direct, 20, 60);
  // Windows draw on the program's shared screen and not on the fixture's own, so it is cleared
  // first of what other tests may have left.
  Screen& s = screen();
  s.clear();
  Window base(1, 1, SCREEN_ROWS, SCREEN_COLS, make_attr(7, 1));
  base.show(3, 3, "the main window");
  f.display.refresh(s);
  EXPECT_TRUE(f.display.holds_keys()) << "a window larger than the terminal is not shown";
  {
    // As wide as the terminal but at column 11 of the screen, so it can be shown whole only when
    // moved. Its life ends with the block, which takes it off the screen again.
    Window box(10, 11, 6, 60, make_attr(15, 4), Frame::Double);
    box.show(2, 3, "Program Stop  \"Ctrl-Break\"");
    f.display.refresh(s);
    EXPECT_FALSE(f.display.holds_keys());
    // Under the notice (three lines and a blank one), in the middle of the rest.
    int found = 0;
    for (int row = 4; row <= 20 && !found; ++row)
      if (f.vt.text(row, 1, 60).find("Program Stop  \"Ctrl-Break\"") != std::string::npos) found = row;
    // At 60 columns the notice and its blank line take rows 1 to 4, leaving 16. The box of 6 rows
    // gets 5 free rows above it and starts at row 10, so its second line is at row 11.
    EXPECT_EQ(found, 11) << f.vt.text(1, 1, 60);
    EXPECT_EQ(f.vt.glyph(found - 1, 1), U'╔');
    VTermScreenCell c = f.vt.cell(found, 5);
    EXPECT_EQ(c.bg.rgb.red, 170) << "in the window's colours";
    EXPECT_EQ(f.vt.text(1, 1, 9), "inv needs");
    f.vt.written.clear();
    f.display.refresh(s);
    EXPECT_EQ(f.vt.written, "") << "nothing changed, nothing written";
  }
  f.display.refresh(s);
  EXPECT_TRUE(f.display.holds_keys());
  for (int row = 4; row <= 20; ++row) EXPECT_EQ(f.vt.text(row, 1, 60).find("Program Stop"), std::string::npos);
}

TEST(TerminalDisplay, TerminalsWithoutColourShowBarsInReverseVideo) {
  Fixture f(ColourMode::Mono);
  f.screen.put(1, 1, "bar", make_attr(1, 7));    // blue on light grey: the bar of a blue list
  f.screen.put(2, 1, "list", make_attr(15, 1));  // bright white on blue
  f.screen.put(3, 1, "text", make_attr(7, 0));
  f.display.refresh(f.screen);
  // Reverse video stands in for the light ground of the bar, and bold for bright letters; the blue
  // ground of the list is simply lost.
  EXPECT_TRUE(f.vt.cell(1, 1).attrs.reverse);
  EXPECT_FALSE(f.vt.cell(2, 1).attrs.reverse);
  EXPECT_TRUE(f.vt.cell(2, 1).attrs.bold);
  EXPECT_FALSE(f.vt.cell(3, 1).attrs.reverse);
  EXPECT_FALSE(f.vt.cell(3, 1).attrs.bold);
  EXPECT_EQ(f.vt.written.find("38;"), std::string::npos) << "no colour sequences";
}

TEST(TerminalDisplay, CursorPlaceVisibilityAndShape) {
  Fixture f(ColourMode::Direct);
  f.screen.place_cursor(5, 10);
  f.screen.set_cursor_shape(CursorShape::Block);
  f.display.refresh(f.screen);
  EXPECT_TRUE(f.vt.cursor_visible);
  EXPECT_EQ(f.vt.cursor_shape, VTERM_PROP_CURSORSHAPE_BLOCK);
  EXPECT_EQ(f.vt.cursor().row, 4);
  EXPECT_EQ(f.vt.cursor().col, 9);

  f.screen.set_cursor_shape(CursorShape::Line);
  // Drawing elsewhere moves the terminal's cursor, so the refresh has to bring it back.
  f.screen.put(1, 1, "moved", make_attr(7, 0));
  f.display.refresh(f.screen);
  EXPECT_EQ(f.vt.cursor_shape, VTERM_PROP_CURSORSHAPE_UNDERLINE);
  EXPECT_EQ(f.vt.cursor().row, 4) << "back at its place after drawing";
  EXPECT_EQ(f.vt.cursor().col, 9);
  EXPECT_TRUE(f.vt.cursor_visible);

  f.screen.hide_cursor();
  f.display.refresh(f.screen);
  EXPECT_FALSE(f.vt.cursor_visible);
}

TEST(TerminalDisplay, InvalidatedDisplayRepaintsEverything) {
  Fixture f(ColourMode::Direct);
  f.screen.put(12, 40, "kept", make_attr(7, 0));
  f.display.refresh(f.screen);
  f.vt.write("\x1b[2J");  // a child program cleared the terminal
  // A refresh writes only what differs from what the display last sent, and the clearing went past
  // the display; without this call it would find nothing to write.
  f.display.invalidate();
  f.display.refresh(f.screen);
  EXPECT_EQ(f.vt.text(12, 40, 4), "kept");
}

TEST(TerminalDisplay, AnOverlayGoesOutAsItIsAndItsCellsArePaintedAgainWhenItIsDropped) {
  Fixture f(ColourMode::Indexed256);
  f.screen.put(5, 10, "under", make_attr(7, 0));
  f.display.refresh(f.screen);
  f.vt.written.clear();
  // The H ends the cursor sequence, so the text shown at row 5, column 10 is PICTURE. The screen
  // itself still holds the word under there, and an ordinary refresh sees no change to send.
  ASSERT_TRUE(f.display.overlay("\x1b[5;10HPICTURE"));
  EXPECT_EQ(f.vt.written, "\x1b[5;10HPICTURE") << "the bytes as they are";
  EXPECT_EQ(f.vt.text(5, 10, 7), "PICTURE");
  // Nothing of the screen changed: the picture stays until it is dropped.
  f.vt.written.clear();
  f.display.refresh(f.screen);
  EXPECT_EQ(f.vt.text(5, 10, 7), "PICTURE");
  f.display.drop_overlay("\x1b_Ga=d\x1b\\");
  EXPECT_TRUE(f.vt.written.starts_with("\x1b_Ga=d\x1b\\")) << "what deletes the pictures first";
  f.display.refresh(f.screen);
  // The picture covered seven cells, two more than the word, so the two blanks have to be drawn
  // again as well.
  EXPECT_EQ(f.vt.text(5, 10, 7), "under  ") << "every cell painted again";
}

}  // namespace
}  // namespace inv::rt

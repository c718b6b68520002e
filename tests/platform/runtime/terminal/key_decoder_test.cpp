/*
 * Checks what the key decoder makes of the bytes terminals send, by turning its events into one
 * line of text and comparing that with the line expected. A table of cases goes through
 * decode_keys, each string in one call. The tests after it drive a KeyDecoder by hand where the
 * moment matters: feed hands over bytes, flush ends the wait for more, and next or drain takes the
 * finished events.
 */
#include "platform/runtime/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/keyboard/keys.h"

namespace inv::rt {
namespace {

namespace k = keys;

// Events become words with blanks between them: a key its decimal code, so a typed a is 97, and a
// paste its whole text in brackets. Mouse events print the row before the column, the reverse of
// their order in the bytes: \x1b[<0;10;5M reads as mouse1down@5,10. No events give an empty
// string.
std::string describe(const std::vector<InputEvent>& events) {
  std::string out;
  for (const InputEvent& e : events) {
    if (!out.empty()) out += ' ';
    switch (e.kind) {
      case InputEvent::Kind::Key: out += std::to_string(e.key); break;
      case InputEvent::Kind::Break: out += "break"; break;
      case InputEvent::Kind::Refused: out += "refused"; break;
      case InputEvent::Kind::Terminate: out += "terminate"; break;
      case InputEvent::Kind::Redraw: out += "redraw"; break;
      case InputEvent::Kind::Suspend: out += "suspend"; break;
      case InputEvent::Kind::Paste: out += "paste[" + e.text + "]"; break;
      case InputEvent::Kind::Mouse:
        // Wheel turns share the Mouse kind with button events, so they are told apart first; a
        // negative wheel is up.
        if (e.mouse.wheel) {
          out += std::string(e.mouse.wheel < 0 ? "wheelup" : "wheeldown") + "@" + std::to_string(e.mouse.row) + "," +
                 std::to_string(e.mouse.col);
          break;
        }
        out += "mouse" + std::to_string(e.mouse.button) + (e.mouse.press ? "down" : "up") + "@" +
               std::to_string(e.mouse.row) + "," + std::to_string(e.mouse.col) + (e.mouse.shift ? "+shift" : "");
        break;
    }
  }
  return out;
}

// Takes events until next has none left. Bytes of an unfinished sequence give no event and stay in
// the decoder, so a test can feed the rest and drain again.
std::vector<InputEvent> drain(KeyDecoder& d) {
  std::vector<InputEvent> out;
  while (auto e = d.next()) out.push_back(*e);
  return out;
}

// Gives the same text describe makes for a run of plain keys, so that a case can name its keys:
// {'a', 'Z'} becomes 97 90.
std::string keys_of(std::initializer_list<int> codes) {
  std::string out;
  for (int c : codes) out += (out.empty() ? "" : " ") + std::to_string(c);
  return out;
}

// One string and the line its events must give. Literals are split where a letter or digit after a
// hex escape could belong to it: \x1b and a joined would be read as one larger number.
struct Case {
  const char* name;
  std::string bytes;
  std::string expected;
};

// In the cases with a modifier, the number after the semicolon is 1 plus 1 for Shift, 2 for Alt
// and 4 for Ctrl: 1;5H is Ctrl+Home, 1;3Q is Alt+F2. In an SGR mouse report 4 is added for Shift,
// so 5 is code 1, event button 3, with Shift. The older mouse form adds 32 to each value: 0x2a is
// column 10 and 0x25 is row 5.
class Decodes : public ::testing::TestWithParam<Case> {};

// decode_keys also ends the wait at the end of the string: a lone \x1b comes out as the Esc key,
// where a KeyDecoder that was only fed would still hold it. Cases for swallowed sequences end in a
// plain letter, which shows that decoding goes on after them.
TEST_P(Decodes, BytesToEvents) {
  const Case& c = GetParam();
  EXPECT_EQ(describe(decode_keys(c.bytes)), c.expected) << c.name;
}

std::string one(int key) { return std::to_string(key); }

// Every key of the key table of README.md in the forms the common terminals send.
INSTANTIATE_TEST_SUITE_P(
    Keys, Decodes,
    ::testing::Values(
        Case{"letters and digits", "aZ7 ~", keys_of({'a', 'Z', '7', ' ', '~'})},
        Case{"utf8 characters", "\xc3\xa9\xc3\x84\xe2\x96\x91\xc2\xbd",
             keys_of({k::character(U'é'), k::character(U'Ä'), k::character(U'░'), k::character(U'½')})},
        Case{"any script and emoji", "€Łř東\U0001F600" "a",
             keys_of({k::character(U'€'), k::character(U'Ł'), k::character(U'ř'), k::character(U'東'),
                      k::character(U'\U0001F600'), 'a'})},
        Case{"a combining mark is a key of its own", "e\u0301", keys_of({'e', k::character(U'\u0301')})},
        Case{"broken utf8 refused", "\xc3" "a\xff", "refused 97 refused"},
        Case{"overlong forms surrogates and C1 controls refused", "\xc0\xaf\xe0\x80\xaf\xed\xa0\x80\xc2\x85" "a",
             "refused refused refused refused 97"},
        Case{"bracketed paste", "\x1b[200~h\xc3\xa9llo\r\nworld\tend\x1b[201~" "a", "paste[héllo\nworld end] 97"},
        Case{"a paste is normalised", "\x1b[200~Cafe\xcc\x81\x1b[201~", "paste[Café]"},
        Case{"a paste keeps escapes and keys as text, drops controls and broken bytes",
             "\x1b[200~a\x1b[Ab\x01" "c\xff\x1b[201~", "paste[a[Abc] refused"},
        Case{"an empty paste is nothing", "\x1b[200~\x1b[201~" "b", "98"},
        Case{"esc alone", "\x1b", one(k::ESC)},
        Case{"esc twice", "\x1b\x1b", keys_of({k::ESC, k::ESC})},
        Case{"enter", "\r", one(k::ENTER)},
        Case{"backspace del", "\x7f", one(k::BACKSPACE)},
        Case{"ctrl backspace ^H", "\x08", one(k::CTRL_BACKSPACE)},
        Case{"tab", "\t", one(k::TAB)},
        Case{"shift tab", "\x1b[Z", one(k::SHIFT_TAB)},
        Case{"arrows csi", "\x1b[A\x1b[B\x1b[C\x1b[D", keys_of({k::UP, k::DOWN, k::RIGHT, k::LEFT})},
        Case{"arrows ss3", "\x1bOA\x1bOB\x1bOC\x1bOD", keys_of({k::UP, k::DOWN, k::RIGHT, k::LEFT})},
        Case{"home end xterm", "\x1b[H\x1b[F\x1bOH\x1bOF", keys_of({k::HOME, k::END, k::HOME, k::END})},
        Case{"home end vt220 rxvt", "\x1b[1~\x1b[4~\x1b[7~\x1b[8~", keys_of({k::HOME, k::END, k::HOME, k::END})},
        Case{"ins del pgup pgdn", "\x1b[2~\x1b[3~\x1b[5~\x1b[6~", keys_of({k::INS, k::DEL, k::PGUP, k::PGDN})},
        Case{"grey keys application keypad", "\x1bOk\x1bOm\x1bOj", keys_of({k::GREY_PLUS, k::GREY_MINUS, k::GREY_STAR})},
        Case{"keypad enter and digits", "\x1bOM\x1bOp\x1bOy\x1bOn", keys_of({k::ENTER, '0', '9', '.'})},
        Case{"ctrl cursor keys xterm", "\x1b[1;5H\x1b[1;5F\x1b[5;5~\x1b[6;5~\x1b[1;5D\x1b[1;5C",
             keys_of({k::CTRL_HOME, k::CTRL_END, k::CTRL_PGUP, k::CTRL_PGDN, k::CTRL_LEFT, k::CTRL_RIGHT})},
        Case{"ctrl cursor keys rxvt", "\x1b[7^\x1b[8^\x1b[5^\x1b[6^\x1bOd\x1bOc",
             keys_of({k::CTRL_HOME, k::CTRL_END, k::CTRL_PGUP, k::CTRL_PGDN, k::CTRL_LEFT, k::CTRL_RIGHT})},
        Case{"alt cursor keys stand in for ctrl", "\x1b[5;3~\x1b[6;3~\x1b[1;3H\x1b[1;3F",
             keys_of({k::CTRL_PGUP, k::CTRL_PGDN, k::CTRL_HOME, k::CTRL_END})},
        Case{"shift arrows are arrows", "\x1b[1;2A\x1b[1;5B", keys_of({k::UP, k::DOWN})},
        Case{"ctrl backspace csi u and modifyOtherKeys", "\x1b[127;5u\x1b[27;5;127~\x1b[8;5u",
             keys_of({k::CTRL_BACKSPACE, k::CTRL_BACKSPACE, k::CTRL_BACKSPACE})},
        Case{"alt backspace and alt enter", "\x1b\x7f\x1b\r", keys_of({k::CTRL_BACKSPACE, k::CTRL_ENTER})},
        Case{"ctrl letters", "\x01\x02\x0a\x0f\x11\x13\x19", keys_of({k::ctrl('A'), k::ctrl('B'), k::ctrl('J'),
                                                                      k::ctrl('O'), k::ctrl('Q'), k::ctrl('S'),
                                                                      k::ctrl('Y')})},
        Case{"ctrl c is break", "\x03", "break"},
        Case{"ctrl z stops for job control", "\x1a\x1b[122;5u\x1b[27;5;122~", "suspend suspend suspend"},
        Case{"ctrl c in csi u and modifyOtherKeys", "\x1b[99;5u\x1b[27;5;99~", "break break"},
        Case{"ctrl letters csi u", "\x1b[105;5u\x1b[109;5u\x1b[97;5u", keys_of({k::ctrl('I'), k::ctrl('M'), k::ctrl('A')})},
        Case{"alt letters", "\x1b" "a\x1bZ\x1bx", keys_of({k::alt('A'), k::alt('Z'), k::alt('X')})},
        Case{"alt letters csi u and modifyOtherKeys", "\x1b[112;3u\x1b[27;3;112~", keys_of({k::alt('P'), k::alt('P')})},
        Case{"alt digits and equals", "\x1b" "1\x1b" "0\x1b=", keys_of({k::alt_digit(1), k::alt_digit(0), k::ALT_EQUALS})},
        Case{"alt o alone", "\x1bO", one(k::alt('O'))},
        // Terminals that send Alt as Esc before the key's own sequence (rxvt,
        // "Meta sends Escape"): Alt+PgDn, Alt+Left, Alt+F1, Alt+Home over SS3.
        Case{"esc before a sequence is alt", "\x1b\x1b[6~\x1b\x1b[D\x1b\x1b[11~\x1b\x1bOH\x1b\x1b[5;5~",
             keys_of({k::CTRL_PGDN, k::CTRL_LEFT, k::alt_f(1), k::CTRL_HOME, k::CTRL_PGUP})},
        Case{"esc before a sequence without an alt form", "\x1b\x1b[A\x1b\x1bOP\x1b\x1b[[A",
             keys_of({k::UP, k::alt_f(1), k::alt_f(1)})},
        Case{"esc before other keys stays esc", "\x1b\x1bx\x1b\x1b\x1b[B\x1b\x1b[<0;3;4M",
             "256 " + std::to_string(k::alt('X')) + " 256 " + std::to_string(k::DOWN) + " 256 mouse1down@4,3"},
        Case{"esc esc o alone", "\x1b\x1bO", keys_of({k::ESC, k::alt('O')})},
        Case{"f1-f4 ss3", "\x1bOP\x1bOQ\x1bOR\x1bOS", keys_of({k::f(1), k::f(2), k::f(3), k::f(4)})},
        Case{"f1-f5 vt220", "\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~", keys_of({k::f(1), k::f(2), k::f(3), k::f(4), k::f(5)})},
        Case{"f6-f12", "\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~\x1b[23~\x1b[24~",
             keys_of({k::f(6), k::f(7), k::f(8), k::f(9), k::f(10), k::f(11), k::f(12)})},
        Case{"f1-f5 linux console", "\x1b[[A\x1b[[E", keys_of({k::f(1), k::f(5)})},
        Case{"shift f keys", "\x1b[1;2P\x1b[1;2S\x1b[15;2~\x1b[24;2~\x1bO2Q",
             keys_of({k::shift_f(1), k::shift_f(4), k::shift_f(5), k::shift_f(12), k::shift_f(2)})},
        Case{"ctrl f keys", "\x1b[1;5P\x1b[15;5~\x1b[24;5~\x1b[11^", keys_of({k::ctrl_f(1), k::ctrl_f(5), k::ctrl_f(12), k::ctrl_f(1)})},
        Case{"alt f keys", "\x1b[1;3Q\x1b[17;3~\x1b[21;3~", keys_of({k::alt_f(2), k::alt_f(6), k::alt_f(10)})},
        Case{"rxvt shift f key", "\x1b[23$", one(k::shift_f(11))},
        Case{"ctrl enter", "\x1b[27;5;13~\x1b[13;5u", keys_of({k::CTRL_ENTER, k::CTRL_ENTER})},
        Case{"ctrl esc", "\x1b[27;5;27~\x1b[27;5u", keys_of({k::CTRL_ESC, k::CTRL_ESC})},
        Case{"csi u plain keys", "\x1b[27u\x1b[13u\x1b[9;2u\x1b[57413u",
             keys_of({k::ESC, k::ENTER, k::SHIFT_TAB, k::GREY_PLUS})},
        Case{"sgr mouse", "\x1b[<0;10;5M\x1b[<0;10;5m\x1b[<2;80;25M\x1b[<5;1;1M",
             "mouse1down@5,10 mouse1up@5,10 mouse2down@25,80 mouse3down@1,1+shift"},
        Case{"mouse motion sideways wheel and off screen dropped", "\x1b[<35;3;3M\x1b[<66;3;3M\x1b[<0;81;3M" "a", "97"},
        Case{"wheel", "\x1b[<64;10;5M\x1b[<65;80;25M\x1b[M\x60\x2a\x25", "wheelup@5,10 wheeldown@25,80 wheelup@5,10"},
        Case{"x10 mouse", "\x1b[M\x20\x2a\x25\x1b[M\x23\x2a\x25", "mouse1down@5,10 mouse1up@5,10"},
        Case{"unknown sequences swallowed", "\x1b[?1;2c\x1b[201~\x1b[1;5X\x1bO5z\x1b[>0;95;0c" "b", "98"},
        Case{"overlong sequence swallowed", "\x1b[" + std::string(100, '1') + "~c", "99"},
        Case{"sequence cut by esc", "\x1b[1;\x1b[A", one(k::UP)},
        Case{"sub-parameters", "\x1b[97;5:1u", one(k::ctrl('A'))}));

// An Esc byte can be the Esc key or the beginning of a sequence, and only more bytes or the end of
// the wait can tell. Until then pending is true and there is no event.
TEST(KeyDecoder, EscWaitsForWhatFollows) {
  KeyDecoder d;
  d.feed("\x1b");
  EXPECT_TRUE(d.pending());
  EXPECT_FALSE(d.has_event());
  // The sequence arrives in three pieces and must come out as one key: the 5 before the semicolon
  // is PgUp, the 5 after it Ctrl.
  d.feed("[");
  d.feed("5;5~");
  EXPECT_FALSE(d.pending());
  EXPECT_EQ(d.next()->key, k::CTRL_PGUP);
  // What flush does depends on what is held: the lone Esc becomes a key, while the begun sequence
  // further down gives nothing.
  d.feed("\x1b");
  d.flush();
  EXPECT_EQ(d.next()->key, k::ESC);
  d.feed("\x1b[1;");
  d.flush();
  EXPECT_FALSE(d.has_event()) << "an incomplete sequence is dropped, not typed";
}

// The first paste is cut inside é, between the carriage return and the line feed, and inside the
// end marker. The pieces have to be joined before they are checked and normalised, or é would
// count as broken bytes and the one line break as two.
TEST(KeyDecoder, APasteComesWholeHoweverItIsCutAndEndsWhenNothingMoreComes) {
  KeyDecoder d;
  d.feed("\x1b[200~ab\xc3");
  EXPECT_TRUE(d.in_paste());
  d.feed("\xa9\r");
  // The last four bytes may be text or the start of the end marker, so they are held until the
  // next piece settles it.
  d.feed("\ncd\x1b[20");
  EXPECT_FALSE(d.has_event()) << "nothing until the paste ends";
  d.feed("1~x");
  EXPECT_EQ(describe(drain(d)), "paste[abé\ncd] 120");
  EXPECT_FALSE(d.pending());
  // A paste whose end never comes is what came once the wait is over.
  d.feed("\x1b[200~lost end");
  d.flush();
  EXPECT_EQ(describe(drain(d)), "paste[lost end]");
  EXPECT_FALSE(d.pending());
}

// The text is cut at MAX_PASTE bytes, but the decoder still has to look for the end marker behind
// the part it drops; otherwise the remaining letters would arrive as typed keys. A Refused event
// after the paste tells of the loss.
TEST(KeyDecoder, APasteLongerThanItKeepsEndsWhereItEndsAndSaysWhatWasLeftOut) {
  KeyDecoder d;
  d.feed("\x1b[200~" + std::string(KeyDecoder::MAX_PASTE + 100, 'a') + "\x1b[201~" + "z");
  const std::vector<InputEvent> events = drain(d);
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].kind, InputEvent::Kind::Paste);
  EXPECT_EQ(events[0].text, std::string(KeyDecoder::MAX_PASTE, 'a'));
  EXPECT_EQ(events[1].kind, InputEvent::Kind::Refused);
  EXPECT_EQ(events[2].key, 'z') << "what follows the paste is typed again";
}

// Terminals differ over which byte the Backspace key sends. Without the option 0x08 is
// Ctrl+Backspace, as in the table above; with it both bytes are plain Backspace.
TEST(KeyDecoder, CtrlHIsBackspaceWhereTheTerminalSendsIt) {
  KeyDecoder::Options o;
  o.ctrl_h_is_backspace = true;
  EXPECT_EQ(describe(decode_keys("\x08\x7f", o)), keys_of({k::BACKSPACE, k::BACKSPACE}));
}

TEST(KeyDecoder, TerminalDescriptionSequencesWin) {
  KeyDecoder d;
  // The decoder's own reading of these bytes is F1, so getting F5 shows that an added sequence
  // goes before the built-in ones.
  d.add_sequence("\x1b[11~", k::f(5));
  d.add_sequence("\x1b" "a", k::f(6));  // not an escape sequence: ignored
  d.feed("\x1b[11~\x1b" "a");
  EXPECT_EQ(d.next()->key, k::f(5));
  EXPECT_EQ(d.next()->key, k::alt('A'));
}

}  // namespace
}  // namespace inv::rt

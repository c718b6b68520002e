/*
 * Checks the numbering of keys and the one keyboard through which a program reads them. A headless
 * harness supplies typed keys, pauses, pastes and mouse events from a script, while press() queues
 * keys that are read ahead of the script. Waiting reads the script event by event and turns each
 * into a key code; what does not fit into a code, such as pasted text or the mouse position, is
 * kept beside it until a later event replaces it. An order to end overrides all of this: keys
 * still pending are dropped and waits return Esc.
 */
#include <gtest/gtest.h>

#include "platform/runtime/keyboard/keyboard.h"
#include "support/harness.h"

namespace inv::rt {
namespace {

using test::Headless;

// Each kind of key has a base to which the letter or number is added: Ctrl 512, Alt 1024, function
// keys 2048, with Ctrl 2560, with Alt 3072, with Shift 3584. Ctrl+A is 512 + 65 = 577. Lower-case
// letters count as capitals, so Ctrl+z is 512 + 90 = 602.
TEST(Keys, CodesOfTheKeyboard) {
  EXPECT_EQ(keys::ctrl('A'), 577);
  EXPECT_EQ(keys::ctrl('z'), 602);
  EXPECT_EQ(keys::alt('A'), 1089);
  EXPECT_EQ(keys::alt('Z'), 1114);
  EXPECT_EQ(keys::f(1), 2049);
  EXPECT_EQ(keys::f(12), 2060);
  EXPECT_EQ(keys::ctrl_f(1), 2561);
  EXPECT_EQ(keys::alt_f(12), 3084);
  EXPECT_EQ(keys::shift_f(1), 3585);
  EXPECT_EQ(keys::letter_of(keys::alt('S')), 'S');
  EXPECT_EQ(keys::letter_of(keys::ctrl('P')), 'P');
}

TEST(Keys, EveryCharacterIsAKeyAboveTheKeysOfTheKeyboard) {
  EXPECT_EQ(keys::character(U'a'), 'a');
  // Characters beyond ASCII are moved above the special keys, because their bare code points would
  // collide with them: U+0241 is 577, the code of Ctrl+A.
  EXPECT_GT(keys::character(U'é'), keys::HANDLED);
  EXPECT_EQ(keys::char_of(keys::character(U'\U0001F600')), U'\U0001F600');
  // Marks, joiners and the no-break space count as printable although they show nothing alone;
  // without them decomposed letters and joined pictures could not be typed.
  for (char32_t u : {U'é', U'東', U'\u0301', U'\u200D', U'ש', U'\U0001F600', U'\u00A0'})
    EXPECT_TRUE(keys::is_printable(keys::character(u))) << static_cast<unsigned>(u);
  // Controls, the separators and special keys type nothing.
  for (int k : {keys::character(U'\u0085'), keys::character(U'\u2028'), 127, 31, keys::ESC, keys::f(1), keys::PASTE})
    EXPECT_FALSE(keys::is_printable(k)) << k;
}

// The key code only says that a paste came; its text is fetched with pasted(). Two pastes in a row
// must each find their own text when their key is taken.
TEST(Keyboard, APasteKeyBringsItsTextInTheOrderTheyCameAndWhenQueuedAgain) {
  Headless h;
  h.script().paste("one").key('x').paste("two");
  EXPECT_EQ(keyboard().wait_key(), keys::PASTE);
  EXPECT_EQ(keyboard().pasted(), "one");
  EXPECT_EQ(keyboard().wait_key(), 'x');
  EXPECT_EQ(keyboard().pasted(), "one") << "until the next paste";
  EXPECT_TRUE(keyboard().key_waiting());
  EXPECT_EQ(keyboard().read_key_if_any(), keys::PASTE);
  EXPECT_EQ(keyboard().pasted(), "two");
  // Taken by a screen that leaves it to the next (the locator does).
  keyboard().press(keys::PASTE);
  // The queued key brings no text of its own, so the last text must still be there for the screen
  // that takes it now.
  EXPECT_EQ(keyboard().wait_key(), keys::PASTE);
  EXPECT_EQ(keyboard().pasted(), "two");
}

TEST(Keyboard, QueuedKeysComeBeforeTypedOnesAndTheKeyMapAppliesToTyped) {
  Headless h;
  h.script().keys({keys::f(2), 'a'});
  // The map is set after the script was written and still applies, since a typed key is translated
  // when it is read.
  keyboard().map_key(keys::f(2), keys::CTRL_ENTER);
  keyboard().press(keys::DOWN);
  EXPECT_EQ(keyboard().wait_key(), keys::DOWN);
  EXPECT_EQ(keyboard().wait_key(), keys::CTRL_ENTER);
  // The last key is the translated one, not the F2 that was typed.
  EXPECT_EQ(keyboard().last_key(), keys::CTRL_ENTER);
  EXPECT_EQ(keyboard().wait_key(), 'a');
}

TEST(Keyboard, IdleRunsEveryIntervalWhileWaiting) {
  Headless h;
  int ticks = 0;
  keyboard().set_idle([&] { ++ticks; }, 500);
  h.script().pause(1600).key('x');
  EXPECT_EQ(keyboard().wait_key(), 'x');
  // The pause of 1600 ms holds three full intervals, at 500, 1000 and 1500; the 100 ms left over
  // run nothing.
  EXPECT_EQ(ticks, 3);
}

TEST(Keyboard, WaitingTestDoesNotConsumeTheKey) {
  Headless h;
  EXPECT_FALSE(keyboard().key_waiting());
  h.script().key(keys::UP);
  EXPECT_TRUE(keyboard().key_waiting());
  EXPECT_TRUE(keyboard().key_waiting());
  EXPECT_EQ(keyboard().read_key_if_any(), keys::UP);
  // Zero stands for no key, and this call returns instead of waiting.
  EXPECT_EQ(keyboard().read_key_if_any(), 0);
}

TEST(Keyboard, WaitForKeyWithinADelay) {
  Headless h;
  h.script().pause(300).key('b');
  EXPECT_FALSE(keyboard().wait_for_key_ms(200));
  // The first wait used up 200 of the 300 ms, so the key comes 100 ms into this one. It is only
  // noticed here and still has to be read.
  EXPECT_TRUE(keyboard().wait_for_key_ms(200));
  EXPECT_EQ(keyboard().wait_key(), 'b');
}

TEST(Keyboard, MousePressesArriveAsKeysWithTheirPlace) {
  Headless h;
  // The same button pressed with Shift held, then let go. The release is a key of its own.
  h.script().mouse(3, 17, 1, true, true).mouse(3, 17, 1, false);
  EXPECT_EQ(keyboard().wait_key(), keys::MOUSE_LEFT);
  EXPECT_EQ(keyboard().mouse().row, 3);
  EXPECT_EQ(keyboard().mouse().col, 17);
  EXPECT_TRUE(keyboard().mouse().shift);
  EXPECT_TRUE(keyboard().mouse().present);
  EXPECT_EQ(keyboard().wait_key(), keys::MOUSE_LEFT_UP);
}

TEST(Keyboard, WheelNotchesArriveAsKeysWithTheMousePlace) {
  Headless h;
  InputEvent down;
  down.kind = InputEvent::Kind::Mouse;
  down.mouse.row = 8;
  down.mouse.col = 40;
  down.mouse.press = false;
  // A positive notch scrolls down, a negative one up. The event is marked as no press, so it must
  // not be read as a button.
  down.mouse.wheel = 1;
  InputEvent up = down;
  up.mouse.wheel = -1;
  h.script().mouse(3, 17, 1, true).event(down).event(up);
  EXPECT_EQ(keyboard().wait_key(), keys::MOUSE_LEFT);
  EXPECT_EQ(keyboard().wait_key(), keys::WHEEL_DOWN);
  EXPECT_EQ(keyboard().mouse().row, 8);
  EXPECT_EQ(keyboard().mouse().col, 40);
  EXPECT_EQ(keyboard().mouse().button, 1) << "a notch is no press: the last press stays";
  EXPECT_EQ(keyboard().wait_key(), keys::WHEEL_UP);
}

TEST(Keyboard, RefusedCharactersBeepAndAreSkipped) {
  Headless h;
  InputEvent refused;
  refused.kind = InputEvent::Kind::Refused;
  h.script().event(refused).key('k');
  // The refused event does not end the wait: it beeps once and the wait goes on to the next key.
  EXPECT_EQ(keyboard().wait_key(), 'k');
  EXPECT_EQ(h.display().beeps(), 1);
}

TEST(Keyboard, AnEndingProgramWaitsForNoKey) {
  Headless h;
  keyboard().set_ending();
  EXPECT_EQ(keyboard().wait_key(), keys::ESC);
}

// Keys can be pending in three places: read ahead ('a'), queued by the program (INS) and still
// unread in the script ('b' and Enter). All must go, or a program told to end would act on them.
// Esc is returned again and again, so that nested screens can each be left.
TEST(Keyboard, KeysTypedOrQueuedBeforeTheOrderToEndAreThrownAway) {
  Headless h;
  h.script().keys({'a', 'b', keys::ENTER});
  ASSERT_TRUE(keyboard().key_waiting());  // 'a' is read ahead
  keyboard().press(keys::INS);
  keyboard().set_ending();
  EXPECT_FALSE(keyboard().key_waiting());
  EXPECT_EQ(keyboard().read_key_if_any(), 0);
  EXPECT_FALSE(keyboard().wait_for_key_ms(100));
  EXPECT_EQ(keyboard().wait_key(), keys::ESC);
  EXPECT_EQ(keyboard().wait_key(), keys::ESC);
}

// The hook runs once for each wait, even when a key is already there to be read.
TEST(Keyboard, NothingIsHeldWhileWaiting) {
  Headless h;
  int released = 0;
  keyboard().set_before_wait([&] { ++released; });
  h.script().keys({'1', '2'});
  keyboard().wait_key();
  keyboard().wait_key();
  EXPECT_EQ(released, 2);
}

}  // namespace
}  // namespace inv::rt

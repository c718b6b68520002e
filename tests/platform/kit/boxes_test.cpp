/*
 * Drives the message and question boxes with scripted keys and looks at the screen, the answer and
 * the beeps. The script is filled before h.run starts the box, and its check steps look at the
 * screen while the box is still open.
 */
#include <gtest/gtest.h>

#include "platform/kit/boxes.h"
#include "platform/runtime/keyboard/keyboard.h"
#include "support/harness.h"

namespace inv::kit {
namespace {

using test::Headless;

// Finds text anywhere on the screen.
bool on_screen(const std::string& text) {
  for (int r = 1; r <= rt::SCREEN_ROWS; ++r)
    if (Headless::row_text(r).find(text) != std::string::npos) return true;
  return false;
}

TEST(Message, ShowsTextUntilEnterOrEsc) {
  for (int key : {keys::ENTER, keys::ESC}) {
    Headless h;
    bool seen = false;
    // The 'x' does not close the box and accounts for the one beep; the key after it closes the
    // box silently.
    h.script().check([&] { seen = on_screen("Disk is full"); }).key('x').key(key);
    EXPECT_TRUE(h.run([] { MESSAGE("Disk is full"); }));
    EXPECT_TRUE(seen);
    EXPECT_EQ(h.display().beeps(), 1) << "a key that does not close the box beeps";
    EXPECT_FALSE(on_screen("Disk is full")) << "the box is gone";
  }
}

TEST(Message, WrapsLongText) {
  Headless h;
  // 81 characters with a single space to break at. on_screen looks at one row at a time, so each
  // half has to be whole on its row.
  std::string text(40, 'a');
  text += " " + std::string(40, 'b');
  bool both = false;
  h.script().check([&] { both = on_screen(std::string(40, 'a')) && on_screen(std::string(40, 'b')); }).key(keys::ENTER);
  EXPECT_TRUE(h.run([&] { MESSAGE(text); }));
  EXPECT_TRUE(both);
}

struct BoxCase {
  int key;
  int confirm;  // CONFIRM's answer, -2: the key does not close it
  int ask;      // ASK's answer, -2: the key does not close it
};

TEST(Question, AnswersByKey) {
  // Ctrl+Esc is No to CONFIRM, but ASK tells it apart from No with -1.
  const BoxCase cases[] = {
      {keys::ENTER, 1, 1},  {keys::CTRL_ENTER, 1, -2}, {keys::ESC, 0, 0},
      {keys::CTRL_ESC, 0, -1}, {'y', -2, 1},            {'N', -2, 0},
  };
  for (const auto& c : cases) {
    for (bool ask : {false, true}) {
      int expected = ask ? c.ask : c.confirm;
      Headless h;
      h.script().key(c.key);
      // A key that does not close the box needs an Esc after it to end the run. 'y' in CONFIRM,
      // for example, beeps once, and the Esc then gives 0.
      if (expected == -2) h.script().key(keys::ESC);
      int answer = 99;
      EXPECT_TRUE(h.run([&] { answer = ask ? ASK("Include report detail") : CONFIRM("Delete it?"); }));
      EXPECT_EQ(answer, expected == -2 ? 0 : expected) << "key " << c.key << (ask ? " ASK" : " CONFIRM");
      EXPECT_EQ(h.display().beeps(), expected == -2 ? 1 : 0);
    }
  }
}

TEST(Question, ShowsTheQuestion) {
  Headless h;
  bool seen = false;
  h.script().check([&] { seen = on_screen("Include report detail") && on_screen("Ctrl+Esc=Cancel"); }).key(keys::ESC);
  h.run([] { ASK("Include report detail"); });
  EXPECT_TRUE(seen);
}

}  // namespace
}  // namespace inv::kit

/*
 * Checks the keys that end a field, the key aliases with their save and restore, the last-key
 * helpers and the reading of environment variables. Aliases act inside the keyboard, so they are
 * tested by what wait_key() returns for a scripted key.
 */
#include <gtest/gtest.h>

#include "platform/kit/key_aliases.h"
#include "platform/kit/programs.h"
#include "platform/kit/start_and_end.h"
#include "platform/runtime/fields/fields.h"
#include "platform/runtime/keyboard/keyboard.h"
#include "platform/runtime/screen/window.h"
#include "support/harness.h"

namespace inv::kit {
namespace {

using test::Headless;
using test::TempDir;

TEST(Alerts, StandardRanges) {
  Headless h;
  rt::Window w(1, 1, 3, 20, rt::make_attr(7, 0));
  rt::FieldSet fields(w);
  // Many of these numbers lie on the edges of ranges: 290 and 603 are alerts while 289 and 604 are
  // not, and 9999 is one while 10000 is not.
  const int always[] = {keys::PGUP, keys::PGDN, keys::CTRL_PGUP, keys::CTRL_PGDN, 277, 279, 280, 282,
                        290,        603,        605,             keys::f(1),      keys::alt('T'), 9999};
  const int never[] = {keys::ENTER, keys::TAB, keys::LEFT, keys::HOME, 276, 283, 287, 289, 604, 10000, 'a'};
  for (bool flag : {false, true}) {
    for (bool one_row : {false, true}) {
      STDALERTS(fields, flag, one_row);
      for (int k : always) EXPECT_TRUE(fields.is_alert(k)) << k;
      for (int k : never) EXPECT_FALSE(fields.is_alert(k)) << k;
      EXPECT_EQ(fields.is_alert(keys::ESC), flag);
      // Up needs both settings, whereas Esc follows the flag alone.
      EXPECT_EQ(fields.is_alert(keys::UP), flag && one_row);
    }
  }
}

TEST(Aliases, StartUpMapsTheFunctionKeysAndSavedAliasesComeBack) {
  TempDir dir;
  Headless h;
  set_break_procedure({});
  INIT_ZUV();
  // Saved before Alt+= is mapped, so restoring has to remove that alias and keep the ones set at
  // start-up.
  rt::KeyMap saved = SAVE_ALIAS();
  rt::keyboard().map_key(keys::ALT_EQUALS, keys::f(5));
  std::vector<int> got;
  h.script().keys({keys::f(2), keys::f(7), keys::f(9), keys::f(10), keys::ALT_EQUALS});
  h.run([&] {
    for (int i = 0; i < 5; ++i) got.push_back(rt::keyboard().wait_key());
  });
  EXPECT_EQ(got, (std::vector<int>{keys::CTRL_ENTER, keys::CTRL_ESC, keys::CTRL_HOME, keys::CTRL_END, keys::f(5)}));
  REST_ALIAS(saved);
  EXPECT_EQ(rt::keyboard().key_map().count(keys::ALT_EQUALS), 0u);
  EXPECT_EQ(rt::keyboard().key_map().at(keys::f(2)), keys::CTRL_ENTER);
  PROGEXIT();
}

TEST(Keys, LastKeyAndPressedKeys) {
  Headless h;
  SETKEYCODE(keys::ESC);
  EXPECT_EQ(rt::keyboard().last_key(), keys::ESC);
  SETKCD();
  EXPECT_EQ(rt::keyboard().last_key(), 0);
  // Queues a key without a script; the wait below must return it.
  PRESS(keys::f(5));
  int got = 0;
  h.run([&] { got = rt::keyboard().wait_key(); });
  EXPECT_EQ(got, keys::f(5));
}

TEST(Environment, ReadsVariables) {
  ::setenv("INV_KIT_TEST_VAR", "blue", 1);
  EXPECT_EQ(ENVIRONMENT("INV_KIT_TEST_VAR"), "blue");
  ::unsetenv("INV_KIT_TEST_VAR");
  // A variable that is not set reads as empty text, not as an error.
  EXPECT_EQ(ENVIRONMENT("INV_KIT_TEST_VAR"), "");
}

}  // namespace
}  // namespace inv::kit

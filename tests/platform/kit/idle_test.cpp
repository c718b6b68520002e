/*
 * Checks what ZUV_IDLE draws while the program waits: a message on row 22 in forms, and the date,
 * time and free memory on row 1. It is called directly for the message and through the keyboard's
 * wait for the rest.
 */
#include <gtest/gtest.h>

#include "platform/kit/help_context.h"
#include "platform/kit/idle.h"
#include "platform/runtime/keyboard/keyboard.h"
#include "platform/runtime/screen/window.h"
#include "support/harness.h"

namespace inv::kit {
namespace {

using test::Headless;

TEST(Idle, MessageLineOnlyInForms) {
  for (const std::string label : {"DididForm", "DididTable"}) {
    Headless h;
    help_context() = HelpContext{"INVFF", label};
    message_line() = "   Adding a new record";
    // Colours the row first, so the test can see that the message takes over the colours already
    // there.
    rt::screen().fill(rt::Rect{22, 1, 1, 80}, ' ', rt::make_attr(0, 3));
    ZUV_IDLE();
    if (label == "DididForm") {
      // The message has 22 characters and the field 30, so eight blanks must follow it.
      EXPECT_EQ(Headless::text(22, 51, 30), "   Adding a new record        ");
      EXPECT_EQ(Headless::attr(22, 54), rt::make_attr(0, 3)) << "in the line's own colours";
    } else {
      EXPECT_EQ(Headless::row_text(22), "");
    }
    EXPECT_EQ(Headless::text(22, 50, 1), " ");
  }
  help_context() = HelpContext{};
  message_line().clear();
}

TEST(Idle, DateTimeAndMemoryOnRowOneWhileAKeyIsAwaited) {
  Headless h;
  rt::screen().put(1, 1, "File: Sample", rt::make_attr(7, 0));
  // The pause of 600 passes the 500 set here, so the idle procedure runs between the two checks
  // and not before the first.
  rt::keyboard().set_idle(ZUV_IDLE, 500);
  std::string before, after;
  h.script()
      .check([&] { before = Headless::row_text(1); })
      .pause(600)
      .check([&] { after = Headless::row_text(1); })
      .key(keys::ESC);
  h.run([] { rt::keyboard().wait_key(); });
  EXPECT_EQ(before, "File: Sample") << "nothing before the first half second";
  ASSERT_GE(after.size(), 70u) << after;
  EXPECT_EQ(after.substr(0, 12), "File: Sample");
  // Offsets count from 0, so the date starts in column 53 and the time in column 63.
  EXPECT_EQ(after.substr(52, 8), "12/21/26");
  EXPECT_EQ(after.substr(62, 8), "12:00:00");
  EXPECT_EQ(after.back(), 'M') << "free memory";
}

}  // namespace
}  // namespace inv::kit

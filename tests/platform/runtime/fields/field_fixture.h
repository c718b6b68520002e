#pragma once
// A window with field editing on the headless screen: the window stands at
// screen row 5, column 10, so window position (r, c) is screen (r + 4, c + 9).
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/runtime/fields/fields.h"
#include "platform/runtime/keyboard/keys.h"
#include "support/harness.h"

namespace inv::test {

class FieldTest : public ::testing::Test {
 protected:
  static constexpr int WINDOW_ROW = 5, WINDOW_COL = 10;
  static constexpr rt::Attr SHOWN = rt::make_attr(0, 7), EDITED = rt::make_attr(15, 1),
                            SELECTED = rt::make_attr(1, 7);

  FieldTest() { rt::set_insert_mode(true); }
  ~FieldTest() override { rt::set_insert_mode(true); }

  rt::Field field(int row, int col, rt::Picture p, rt::VarRef v) {
    return rt::Field{row, col, std::move(p), v, SHOWN, EDITED};
  }

  // Runs accept once; fails the test when the script ran dry first.
  rt::AcceptResult accept_once() {
    rt::AcceptResult r;
    EXPECT_TRUE(h.run([&] { r = fields.accept(); })) << Headless::dump();
    return r;
  }
  Script& script() { return h.script(); }
  int beeps() { return h.display().beeps(); }

  static std::string at(int row, int col, int length) {
    return Headless::text(row + WINDOW_ROW - 1, col + WINDOW_COL - 1, length);
  }
  static rt::Attr attr_at(int row, int col) { return Headless::attr(row + WINDOW_ROW - 1, col + WINDOW_COL - 1); }
  static int cursor_row() { return rt::screen().cursor_row() - WINDOW_ROW + 1; }
  static int cursor_col() { return rt::screen().cursor_col() - WINDOW_COL + 1; }

  Headless h;
  rt::Window window{WINDOW_ROW, WINDOW_COL, 20, 70, rt::make_attr(7, 1)};
  rt::FieldSet fields{window};
};

}  // namespace inv::test

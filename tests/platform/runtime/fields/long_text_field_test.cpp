// A text field that shows fewer columns than it takes, and one that types
// control codes with Ctrl+V.
#include <gtest/gtest.h>

#include <optional>

#include "field_fixture.h"
#include "platform/runtime/fields/line_edit.h"

namespace inv::test {
namespace {

using namespace inv::keys;

class LongTextField : public FieldTest {};

TEST_F(LongTextField, ScrollsSidewaysToFollowTheCursorAndKeepsEveryCharacter) {
  rt::Str<30> text;
  fields.add(field(1, 1, rt::Picture::text(10, 30), text));
  script().text("abcdefghijklmnopqrstuvwxy").check([] {
    // Columns 1 to 10 show the text up to the cursor after the "y".
    EXPECT_EQ(at(1, 1, 10), "qrstuvwxy ");
    EXPECT_EQ(cursor_col(), 10);
    EXPECT_EQ(at(1, 11, 1), " ");  // nothing beyond the field
  });
  script().key(HOME).check([] {
    EXPECT_EQ(at(1, 1, 10), "abcdefghij");
    EXPECT_EQ(cursor_col(), 1);
  });
  script().key(END).check([] { EXPECT_EQ(cursor_col(), 10); });
  script().key(ENTER);
  accept_once();
  EXPECT_EQ(text.clip(), "abcdefghijklmnopqrstuvwxy");
  // Not edited, the field shows the start of the text.
  EXPECT_EQ(at(1, 1, 10), "abcdefghij");
}

TEST_F(LongTextField, TakesNoMoreThanItsLength) {
  rt::Str<30> text;
  fields.add(field(1, 1, rt::Picture::text(10, 12), text));
  script().text("abcdefghijklmn").key(ENTER);
  accept_once();
  EXPECT_EQ(text.clip(), "abcdefghijkl");
  EXPECT_EQ(beeps(), 2);
}

struct CodeCase {
  const char* name;
  int key;
  std::optional<uint8_t> code;
};

class ControlCodes : public ::testing::TestWithParam<CodeCase> {};

TEST_P(ControlCodes, TheKeyAfterCtrlVTypesItsCode) { EXPECT_EQ(rt::control_code(GetParam().key), GetParam().code); }

INSTANTIATE_TEST_SUITE_P(
    Keys, ControlCodes,
    ::testing::Values(CodeCase{"CtrlA", ctrl('A'), '\x01'}, CodeCase{"CtrlO", ctrl('O'), '\x0f'},
                      CodeCase{"CtrlZ", ctrl('Z'), '\x1a'}, CodeCase{"EscIsCtrlBracket", ESC, '\x1b'},
                      CodeCase{"BackspaceIsCtrlH", BACKSPACE, '\x08'},
                      CodeCase{"CtrlBackspace", CTRL_BACKSPACE, '\x08'},
                      CodeCase{"TabIsCtrlI", TAB, '\x09'}, CodeCase{"EnterIsCtrlM", ENTER, '\x0d'},
                      CodeCase{"PrintableItself", 'E', 'E'}, CodeCase{"CodePageCharacter", character(U'é'), 0x82},
                      CodeCase{"OutsideTheCodePageNone", character(U'€'), std::nullopt},
                      CodeCase{"FunctionKeyNone", f(1), std::nullopt}, CodeCase{"ArrowNone", UP, std::nullopt},
                      CodeCase{"AltLetterNone", alt('A'), std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

class ControlCodeField : public FieldTest {
 protected:
  void SetUp() override {
    rt::Picture p = rt::Picture::text(20);
    p.control_codes = true;
    fields.add(field(1, 1, p, text));
    // Ctrl+V is an alert key of every form; the field takes it first.
    fields.add_alert(CONTROL_V, CONTROL_V);
  }
  static constexpr int CONTROL_V = rt::CONTROL_CODE_KEY;
  rt::Str<20> text{"old"};
};

TEST_F(ControlCodeField, CtrlVThenAKeyOrThreeDigitsTypeACharacter) {
  script().key(CONTROL_V).check([] { EXPECT_EQ(at(1, 1, 1), "^"); });
  script().key(ESC).text("E");
  script().key(CONTROL_V).keys({'0', '1', '5'});
  script().key(CONTROL_V).key(ctrl('V'));
  script().key(CONTROL_V).keys({'2', '5', '5'});
  script().key(ENTER);
  accept_once();
  // The first code replaced the untouched text, as a typed character does.
  // Each code is its PC glyph: 27 ←, 15 ☼, 22 ▬, 255 a no-break space.
  EXPECT_EQ(text.clip(), "←E☼▬\u00A0");
  EXPECT_EQ(beeps(), 0);
}

TEST_F(ControlCodeField, WhatTypesNoCodeIsRefusedWithABeep) {
  script().key(END);
  script().key(CONTROL_V).key(f(1));
  script().key(CONTROL_V).keys({'2', '5', '6'});
  script().key(CONTROL_V).keys({'0', 'x'});
  script().key(ENTER);
  accept_once();
  EXPECT_EQ(text.clip(), "old");
  EXPECT_EQ(beeps(), 3);
}

TEST_F(ControlCodeField, WithoutControlCodesCtrlVIsAnAlertKey) {
  fields.field(1).picture.control_codes = false;
  script().key(CONTROL_V);
  EXPECT_EQ(accept_once().key, CONTROL_V);
}

}  // namespace
}  // namespace inv::test

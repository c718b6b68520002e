// The printer form: its texts and fields, decimal and ASCII entry (Alt+T),
// the code checks, the printer name as a unique key, and what is stored.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/records/prncfg.h"
#include "data/working_storage.h"
#include "platform/kit/idle.h"
#include "platform/runtime/fields/line_edit.h"
#include "platform/runtime/keyboard/keys.h"
#include "platform/runtime/screen/screen.h"
#include "platform/runtime/text/cp437.h"
#include "platform/runtime/values/strings.h"
#include "setup/printers.h"
#include "setup/printers_fixture.h"

namespace inv::test {
namespace {

// In ASCII mode this key makes the next one count as a code instead of a command, so Esc can be
// entered as 27.
constexpr int CTRL_V = rt::CONTROL_CODE_KEY;

// Twenty codes, the most a code field holds: 79 characters.
std::string twenty_codes() {
  std::string s;
  // The codes alternate 027 and 015, with a blank before each but the first: 20 x 3 digits + 19
  // blanks = 79 characters.
  for (int i = 0; i < 20; ++i) s += (i ? " " : "") + std::string(i % 2 ? "015" : "027");
  return s;
}

// One character too many: the field takes 80, and 80 are no whole codes.
const std::string EIGHTY_CHARACTERS = twenty_codes() + "0";

// Scripts are queued through s() first and played by run_form(), which works on the printer file
// directly, without the list. Each run replaces result, so written() speaks of the latest run
// only.
class PrinterForm : public Printers {
 protected:
  // The form over the stored printer of that name (change or delete), or a
  // new printer numbered 1.
  bool run_form(uint8_t action, const std::string& name = "") {
    rt::RecordFile& f = data::file::PRNCFG;
    // The file may still be open from an earlier run in the same test.
    if (!f.is_open()) f.open_or_create();
    // Clears the record buffer, so that a new printer does not start with the codes of the one
    // read before.
    f.clear();
    if (action == data::action::ADD) {
      data::PRN.PRNID = 1;
    } else {
      // The key field has to be filled before get(), which looks the printer up by name and loads
      // the rest of the record.
      data::PRN.PRINTER = name;
      f.get(data::PrncfgRecord::KPRINTER);
      // A failed lookup does not stop the test but is reported with the name, since the form would
      // then run over the wrong record.
      EXPECT_EQ(f.error(), 0) << name;
    }
    return h.run([&] { result = setup::PRNF({action, 0}); });
  }
  // A code field shows 66 characters at most, so a longer text comes back cut off.
  static std::string shown(int row) { return rt::clip(Headless::text(row, FIELD_COL, 66)); }
  // The code whose PC glyph a cell shows (a code typed in ASCII mode shows so).
  static int cell(int row, int col) { return rt::cp437_code_of(rt::screen().at(row, col).ch).value_or(-1); }
  static bool ascii_marked() { return Headless::text(ASCII_MARK_ROW, MARK_CELL, 1) == "x"; }
  static bool decimal_marked() { return Headless::text(DECIMAL_MARK_ROW, MARK_CELL, 1) == "x"; }
  engine::FormResult result;
};

TEST_F(PrinterForm, ShowsItsTextsAndTheStoredDecimalCodesInDecimalMode) {
  // The setup text is longer than its visible part and the other two are short, so both cut and
  // padded fields are covered.
  add_printer("Laser", 1, twenty_codes(), "027 038", "012");
  s().check([] {
    EXPECT_EQ(Headless::text(4, 34, 13), "Printer Codes");
    EXPECT_EQ(Headless::text(FORM_NAME_ROW, 3, 10), "Printer  :");
    EXPECT_EQ(Headless::text(SETUP_ROW, 3, 10), "Set Up   :");
    EXPECT_EQ(Headless::text(CONDENSE_ROW, 3, 10), "Condensed:");
    EXPECT_EQ(Headless::text(FINISH_ROW, 3, 10), "Finish Up:");
    EXPECT_EQ(rt::clip(Headless::text(FORM_NAME_ROW, FIELD_COL, 20)), "Laser");
    // 66 of the 79 characters show; the frame follows.
    EXPECT_EQ(Headless::text(SETUP_ROW, FIELD_COL, 66), twenty_codes().substr(0, 66));
    // 186 is the double vertical line of code page 437: the frame stands right after the field,
    // and the hidden 13 characters have not run over it.
    EXPECT_EQ(cell(SETUP_ROW, 80), 186);
    EXPECT_EQ(shown(CONDENSE_ROW), "027 038");
    EXPECT_EQ(shown(FINISH_ROW), "012");
    EXPECT_EQ(Headless::text(12, 3, 10), "Entry Mode");
    EXPECT_EQ(Headless::text(ASCII_MARK_ROW, 3, 11), "[ ] ASCII. ");
    EXPECT_NE(Headless::row_text(ASCII_MARK_ROW).find("Ctrl+V"), std::string::npos);
    EXPECT_EQ(Headless::dump().find("Hold ALT"), std::string::npos);
    EXPECT_EQ(Headless::text(DECIMAL_MARK_ROW, 3, 66),
              "[x] Decimal.  Enter three digit decimal printer codes separated by");
    EXPECT_EQ(Headless::text(DECIMAL_MARK_ROW + 1, 7, 7), "spaces.");
    EXPECT_EQ(Headless::text(DECIMAL_MARK_ROW + 2, 7, 16), "Example: 027 015");
    EXPECT_EQ(Headless::text(19, 3, 35), "Toggle ASCII and decimal entry mode");
    EXPECT_EQ(kit::message_line(), rt::centre("Editing an existing record", 30));
  });
  // CTRL_ESC leaves the form without storing.
  s().key(keys::CTRL_ESC);
  EXPECT_TRUE(run_form(data::action::CHANGE, "Laser"));
}

// A printer without a name would stand in no list: a blank name is refused,
// with a message, whether the name is left or the form stored.
TEST_F(PrinterForm, ABlankNameIsRefused) {
  add_printer("Laser", 1);
  // Enter leaves the field and CTRL_ENTER stores the form. Each pass queues its own script and
  // runs the form anew.
  for (int key : {keys::ENTER, keys::CTRL_ENTER}) {
    clear_field(s());
    s().key(key).check([] { EXPECT_TRUE(Headless::screen_has("A printer needs a name.")) << Headless::dump(); });
    // Enter closes the message; the form is still open and has to be abandoned.
    s().key(keys::ENTER).key(keys::CTRL_ESC);
    EXPECT_TRUE(run_form(data::action::CHANGE, "Laser"));
    EXPECT_FALSE(result.written());
  }
  // Fatal, because the next line reads element 0.
  ASSERT_EQ(stored_printers().size(), 1u);
  EXPECT_EQ(stored_printers()[0].name, "Laser");
  // There is no clear_field() here: text typed on entering the field replaces the old name, so the
  // result is "Draft" and not "DraftLaser".
  s().text("Draft").key(keys::CTRL_ENTER);
  EXPECT_TRUE(run_form(data::action::CHANGE, "Laser"));
  EXPECT_TRUE(result.written());
  EXPECT_EQ(stored_printers()[0].name, "Draft");
}

TEST_F(PrinterForm, AltTConvertsAllThreeCodeFieldsOneWayAndBack) {
  add_printer("Laser", 1, "027 120", "015", "027 069 012");
  s().key(keys::alt('T'));
  s().check([] {
    EXPECT_TRUE(ascii_marked());
    EXPECT_FALSE(decimal_marked());
    // Each three-digit code becomes one character and the separating blanks disappear: "027 120"
    // fills two cells and the third is empty.
    EXPECT_EQ(cell(SETUP_ROW, FIELD_COL), 27);
    EXPECT_EQ(cell(SETUP_ROW, FIELD_COL + 1), 120);
    EXPECT_EQ(cell(SETUP_ROW, FIELD_COL + 2), ' ');
    EXPECT_EQ(cell(CONDENSE_ROW, FIELD_COL), 15);
    EXPECT_EQ(cell(FINISH_ROW, FIELD_COL), 27);
    // 069 is the letter E.
    EXPECT_EQ(cell(FINISH_ROW, FIELD_COL + 1), 'E');
    EXPECT_EQ(cell(FINISH_ROW, FIELD_COL + 2), 12);
    // The cursor stays where it was.
    EXPECT_EQ(rt::screen().cursor_row(), FORM_NAME_ROW);
  });
  // The second Alt+T must give back exactly the stored texts, leading zeros included.
  s().key(keys::alt('T'));
  s().check([] {
    EXPECT_TRUE(decimal_marked());
    EXPECT_EQ(shown(SETUP_ROW), "027 120");
    EXPECT_EQ(shown(CONDENSE_ROW), "015");
    EXPECT_EQ(shown(FINISH_ROW), "027 069 012");
  });
  s().key(keys::CTRL_ESC);
  EXPECT_TRUE(run_form(data::action::CHANGE, "Laser"));
  // Converting changes only what the form shows; leaving with CTRL_ESC stores none of it.
  EXPECT_FALSE(result.written());
}

TEST_F(PrinterForm, TwentyCodesAreTheMostAFieldHoldsInEitherMode) {
  add_printer("Laser", 1, twenty_codes());
  s().key(keys::alt('T'));
  s().check([] {
    // All twenty codes fit the visible part in ASCII mode, with 27 at even places and 15 at odd
    // ones.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(cell(SETUP_ROW, FIELD_COL + i), i % 2 ? 15 : 27) << i;
  });
  // The full field goes to ASCII and back before it is saved, so a code lost at the limit in
  // either direction would show in the stored text.
  s().key(keys::alt('T')).key(keys::CTRL_ENTER);
  EXPECT_TRUE(run_form(data::action::CHANGE, "Laser"));
  ASSERT_TRUE(result.written());
  EXPECT_EQ(stored_printers()[0].setup, twenty_codes());
  EXPECT_EQ(stored_printers()[0].setup.size(), 79u);
}

TEST_F(PrinterForm, ASaveInAsciiModeStoresAllThreeFieldsInDecimalForm) {
  s().text("Laser").key(keys::alt('T'));
  s().check([] { EXPECT_TRUE(ascii_marked()); });
  // Enter moves on to Set Up. After Ctrl+V, Esc is taken as code 27 instead of leaving the form,
  // and E adds 69: "027 069".
  s().key(keys::ENTER).key(CTRL_V).key(keys::ESC).text("E");
  // Ctrl+O is control code 15, stored as "015".
  s().key(keys::ENTER).key(CTRL_V).key(keys::ctrl('O'));
  // After Ctrl+V three digits also make one code, here 27. The plain characters & l 1 O follow as
  // 38, 108, 49 and 79.
  s().key(keys::ENTER).key(CTRL_V).keys({'0', '2', '7'}).text("&l1O").key(keys::CTRL_ENTER);
  EXPECT_TRUE(run_form(data::action::ADD));
  ASSERT_TRUE(result.written());
  const auto p = stored_printers();
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0].name, "Laser");
  EXPECT_EQ(p[0].setup, "027 069");
  EXPECT_EQ(p[0].condense, "015");
  EXPECT_EQ(p[0].finish, "027 038 108 049 079");
}

struct Refusal {
  const char* name;
  bool ascii;
  // Serves as the offset from SETUP_ROW too, so it must follow the order of the fields on the
  // form.
  int field;  // 0 set up, 1 condensed, 2 finish up
  const char* typed;
  const char* message;
};

class CodeRefusals : public PrinterForm, public ::testing::WithParamInterface<Refusal> {};

// Each refused text shows its message and keeps the cursor in its field;
// nothing is stored.
TEST_P(CodeRefusals, ShowTheirMessageAndKeepTheCursorInTheField) {
  const Refusal& r = GetParam();
  add_printer("Laser", 1);
  if (r.ascii) s().key(keys::alt('T'));
  // One Enter leaves the name and each further one passes a code field: field 2 takes three.
  for (int i = 0; i <= r.field; ++i) s().key(keys::ENTER);
  s().text(r.typed).key(keys::ENTER);
  // The check runs later, inside run_form(). Capturing r by reference is fine because the
  // parameter outlives the test body.
  s().check([&r] { EXPECT_TRUE(Headless::screen_has(r.message)) << Headless::dump(); });
  s().key(keys::ENTER);
  s().check([&r] { EXPECT_EQ(rt::screen().cursor_row(), SETUP_ROW + r.field); });
  // Saving checks the field again.
  s().key(keys::CTRL_ENTER);
  s().check([&r] { EXPECT_TRUE(Headless::screen_has(r.message)); });
  s().key(keys::ENTER);
  s().check([&r] { EXPECT_EQ(rt::screen().cursor_row(), SETUP_ROW + r.field); });
  // The form cannot be stored while the refused text stands in it, so it is abandoned.
  s().key(keys::CTRL_ESC);
  EXPECT_TRUE(run_form(data::action::CHANGE, "Laser"));
  EXPECT_FALSE(result.written());
  const StoredPrinter p = stored_printers()[0];
  // The printer started without codes, and the joined text is empty only if all three fields still
  // are.
  EXPECT_EQ(p.setup + p.condense + p.finish, "");
}

// EIGHTY_CHARACTERS is twenty whole codes and a stray digit. The pointer taken from it stays valid
// because the string lives as long as the program. The euro sign is not in code page 437, so it
// has no code to convert to.
INSTANTIATE_TEST_SUITE_P(
    Texts, CodeRefusals,
    ::testing::Values(Refusal{"NoLeadingZeros", false, 0, "27 15", "Enter three numbers separated by blanks."},
                      Refusal{"Comma", false, 1, "027,015", "Non Blank separator found.  Please reenter."},
                      Refusal{"Above255", false, 2, "300", "Code greater than 255 found. Please reenter."},
                      Refusal{"NotANumber", false, 0, "027 0x7", "Non numberic entry found.  Please reenter."},
                      Refusal{"EightyCharacters", false, 1, EIGHTY_CHARACTERS.c_str(),
                              "Enter three numbers separated by blanks."},
                      Refusal{"AsciiBlank", true, 2, "A B", "Blank entry found.  Please reenter."},
                      Refusal{"AsciiCharacterWithoutACode", true, 0, "€",
                              "Each character must be one of the PC's 256 codes."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrinterForm, AnotherPrintersNameIsRefusedAsTheNameFieldIsLeft) {
  add_printer("Laser", 1);
  add_printer("Inkjet", 2);
  // End moves the cursor without replacing the text, so the six letters of "Inkjet" have to be
  // removed one by one.
  s().key(keys::END);
  for (int i = 0; i < 6; ++i) s().key(keys::BACKSPACE);
  // Only the case differs from the stored "Laser": names that differ in nothing else count as the
  // same key.
  s().text("LASER").key(keys::ENTER);
  s().check([this] {
    // This refusal uses the message line and a beep, not a box, so no Enter is needed before the
    // next key.
    EXPECT_EQ(kit::message_line(), rt::centre("This key already exists", 30));
    EXPECT_EQ(rt::screen().cursor_row(), FORM_NAME_ROW);
    EXPECT_GE(h.display().beeps(), 1);
  });
  s().key(keys::CTRL_ESC);
  EXPECT_TRUE(run_form(data::action::CHANGE, "Inkjet"));
  EXPECT_FALSE(result.written());
  EXPECT_EQ(stored_printers()[0].name, "Inkjet");
}

// Converting text that does not read in its mode would drop codes; a blank
// code has no place in ASCII entry. Alt+T then converts nothing.
TEST_F(PrinterForm, AltTLeavesEveryFieldAsItIsWhileOneCannotBeConverted) {
  // Setup can be converted; the 032 in Finish Up is valid in decimal form but would be a blank in
  // ASCII.
  add_printer("Laser", 1, "027 069", "", "027 032 069");
  s().key(keys::ENTER).key(keys::ENTER).text("27 15").key(keys::alt('T'));
  s().check([] { EXPECT_TRUE(Headless::screen_has("Enter three numbers separated by blanks.")); });
  s().key(keys::ENTER);
  s().check([] {
    EXPECT_TRUE(decimal_marked());
    // Setup comes first and could have been converted, yet it is still decimal: no field is
    // changed until all three are known to convert.
    EXPECT_EQ(shown(SETUP_ROW), "027 069");
    EXPECT_EQ(rt::screen().cursor_row(), CONDENSE_ROW);
  });
  // With Condensed emptied, the 032 in Finish Up is the only obstacle left.
  clear_field(s());
  s().key(keys::alt('T'));
  s().check([] { EXPECT_TRUE(Headless::screen_has("Code 032 is a blank")); });
  s().key(keys::ENTER);
  s().check([] {
    EXPECT_TRUE(decimal_marked());
    EXPECT_EQ(shown(SETUP_ROW), "027 069");
    EXPECT_EQ(shown(FINISH_ROW), "027 032 069");
    // The cursor was in Condensed when Alt+T was pressed; it is moved to the field that stops the
    // conversion.
    EXPECT_EQ(rt::screen().cursor_row(), FINISH_ROW);
  });
  // In decimal mode a blank code is allowed, so the same text that blocked Alt+T can be saved.
  s().key(keys::CTRL_ENTER);
  EXPECT_TRUE(run_form(data::action::CHANGE, "Laser"));
  ASSERT_TRUE(result.written());
  EXPECT_EQ(stored_printers()[0].finish, "027 032 069");
}

TEST_F(PrinterForm, CtrlVTypesNothingInDecimalMode) {
  add_printer("Laser", 1, "027");
  // In ASCII mode Ctrl+V and Esc would enter code 27. Here the pair must add nothing to the field,
  // and a beep answers it.
  s().key(keys::ENTER).key(keys::END).key(CTRL_V).key(keys::ESC).key(keys::CTRL_ENTER);
  EXPECT_TRUE(run_form(data::action::CHANGE, "Laser"));
  EXPECT_EQ(stored_printers()[0].setup, "027");
  EXPECT_GE(h.display().beeps(), 1);
}

}  // namespace
}  // namespace inv::test

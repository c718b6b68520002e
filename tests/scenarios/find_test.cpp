// Find as the user drives it: typing fills the list once typing pauses;
// substrings in any letter case and without their accents are found, every
// word must be there, a quoted phrase as typed; each row says what was
// found, where and in which part; Enter opens the record's own form (a
// note's owner), Esc goes back.
#include <gtest/gtest.h>

#include "data/records/records.h"
#include "find/find_table.h"
#include "inventory/items.h"
#include "platform/runtime/keyboard/keys.h"
#include "platform/runtime/values/strings.h"
#include "scenarios/inventory_fixture.h"
#include "shell/shell.h"

namespace inv::test {
namespace {

// Screen rows: the search line on row 4 from column 10, the message on row
// 5, the list from row 7: what was found at column 3, where at 18, the
// part at 41.
constexpr int LINE = 4, MESSAGE = 5, LIST = 7;

// One line of the result list as three trimmed texts. The defaulted comparison lets whole lists be
// compared with EXPECT_EQ, and the stream operator makes a failed comparison readable.
struct Row {
  std::string kind, where, what;
  bool operator==(const Row&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Row& r) { return o << r.kind << " | " << r.where << " | " << r.what; }

// Reads the list off the screen from row 7, at most 12 rows, and stops at the first row whose
// first column is blank: two hits on rows 7 and 8 end the loop at row 9. It sees what is shown at
// that moment, so it belongs inside a check of the script.
std::vector<Row> rows_shown() {
  std::vector<Row> out;
  for (int r = LIST; r < LIST + 12; ++r) {
    Row row{shown(r, 3, 14), shown(r, 18, 22), shown(r, 41, 39)};
    if (row.kind.empty()) break;
    out.push_back(row);
  }
  return out;
}

class Find : public InventorySet {
 protected:
  Find() {
    shell::hand_in_pickers();
    add_rooms({"Küche", "Study"});
    add_types({"Furniture", "Electronics"});
    Item desk{"Writing desk, oak", "Study", "Furniture"};
    desk_ = add_item(desk);
    Item camera{"Camera", "Küche", "Electronics"};
    camera_ = add_item(camera);
    // add_item takes no serial number, so the camera is read back into the INVEN buffer, changed
    // there and rewritten with put(). The read must come first, as put() stores what the buffer
    // holds.
    EXPECT_TRUE(item(camera_));
    data::INV.SERIAL = "SN-4471";
    data::file::INVEN.put();
    add_note("INVEN", camera_, "Bought at the flea market in Lyon");
  }
  // Types the text and waits for the list.
  void find(const std::string& text) { s().text(text).pause(200); }
  // Identifiers given by add_item; in the empty set the desk becomes 1 and the camera 2.
  int32_t desk_ = 0, camera_ = 0;
};

TEST_F(Find, SubstringsInAnyCaseWithoutAccentsAndEveryWord) {
  std::vector<Row> kuche, plain_kuche, typed_kuche, serial, two_words, phrase, not_in_order, nothing;
  std::string said_nothing;
  // Makes a check that copies the rows shown into the given vector. It keeps a reference, so the
  // vector must live until h.run has played the script; the vectors are still empty while the keys
  // are being queued.
  auto grab = [](std::vector<Row>& into) { return [&into] { into = rows_shown(); }; };
  find("KUCHE");
  s().check(grab(kuche)).key(keys::CTRL_BACKSPACE);
  // Each search is typed after what the line still holds, so the old text is removed first, one
  // Backspace a character. The counts follow the text: 5 for KUCHE, 8 for "OAK writ", 11 for the
  // quoted "desk, oak" with its two quotes.
  for (int i = 0; i < 5; ++i) s().key(keys::BACKSPACE);
  find("kuche");
  s().check(grab(plain_kuche));
  for (int i = 0; i < 5; ++i) s().key(keys::BACKSPACE);
  find("küche");  // the ü typed as the character it is
  s().check(grab(typed_kuche));
  // Five again: the ü counts as one character for Backspace, however many bytes it takes in the
  // string.
  for (int i = 0; i < 5; ++i) s().key(keys::BACKSPACE);
  find("sn-44");
  s().check(grab(serial));
  for (int i = 0; i < 5; ++i) s().key(keys::BACKSPACE);
  // Both words are in "Writing desk, oak", but in the other order and other letter case, and
  // "writ" is just the start of a word.
  find("OAK writ");
  s().check(grab(two_words));
  for (int i = 0; i < 8; ++i) s().key(keys::BACKSPACE);
  find("\"desk, oak\"");
  s().check(grab(phrase));
  for (int i = 0; i < 11; ++i) s().key(keys::BACKSPACE);
  // The same words as in the record but in another order: without quotes they would match, as a
  // phrase they must not.
  find("\"oak desk\"");
  s().check(grab(not_in_order));
  for (int i = 0; i < 10; ++i) s().key(keys::BACKSPACE);
  find("zebra");
  s().check(grab(nothing)).check([&] { said_nothing = shown(MESSAGE, 3, 76); }).key(keys::ESC);
  EXPECT_TRUE(h.run(find::FINDTU));

  // The camera is found through its location, so the third column names the field that matched and
  // not the description.
  EXPECT_EQ(kuche, (std::vector<Row>{{"Item", "Camera", "Location: Küche"}}));
  EXPECT_EQ(plain_kuche, kuche);
  EXPECT_EQ(typed_kuche, kuche);
  EXPECT_EQ(serial, (std::vector<Row>{{"Item", "Camera", "Serial No.: SN-4471"}}));
  EXPECT_EQ(two_words, (std::vector<Row>{{"Item", "Writing desk, oak", "Item: Writing desk, oak"}}));
  EXPECT_EQ(phrase, two_words);
  EXPECT_TRUE(not_in_order.empty());
  EXPECT_TRUE(nothing.empty());
  EXPECT_EQ(said_nothing, "No item, note, task, business or policy holds that.");
}

TEST_F(Find, ANoteIsFoundWithItsOwnerAndEnterOpensTheOwnersForm) {
  std::vector<Row> found, after;
  std::string form_title, form_item;
  // "flea" stands in the camera's note alone. Enter must open the item form, the first Esc closes
  // that form and the second one leaves Find.
  find("flea");
  s().check([&] { found = rows_shown(); })
      .key(keys::ENTER)
      .check([&] {
        form_title = shown(3, 34, 14);
        form_item = shown(5, 16, 25);
      })
      .key(keys::ESC)
      .check([&] { after = rows_shown(); })
      .key(keys::ESC);
  EXPECT_TRUE(h.run(find::FINDTU));
  EXPECT_EQ(found, (std::vector<Row>{{"Item note", "Camera", "Note: Bought at the flea market in Lyon"}}));
  EXPECT_EQ(form_title, "Inventory Item");
  EXPECT_EQ(form_item, "Camera");
  EXPECT_EQ(after, found) << "back in the list, the text kept";
}

TEST_F(Find, TypingIsLookedUpOnceItPausesAndAShortWordAsksForMore) {
  std::vector<Row> while_typing, typed;
  std::string line, short_said;
  // The check between "came" and "ra" comes with no pause before it, so a lookup made at each key
  // would already show the camera there.
  s().text("came").check([&] { while_typing = rows_shown(); }).text("ra").pause(200);
  s().check([&] {
    typed = rows_shown();
    line = shown(LINE, 10, 60);
  });
  // Four Backspaces leave "ca" of "camera", two letters and so one short of the three a word
  // needs.
  for (int i = 0; i < 4; ++i) s().key(keys::BACKSPACE);
  s().pause(200).check([&] { short_said = shown(MESSAGE, 3, 76); }).key(keys::ESC);
  EXPECT_TRUE(h.run(find::FINDTU));
  EXPECT_TRUE(while_typing.empty()) << "nothing is looked up while keys keep coming";
  EXPECT_EQ(typed, (std::vector<Row>{{"Item", "Camera", "Item: Camera"}}));
  EXPECT_EQ(line, "camera");
  EXPECT_EQ(short_said, "Type at least 3 letters of a word.");
}

TEST_F(Find, CtrlFInAnItemTableFindsAndEscGoesBackToTheTable) {
  std::vector<Row> found;
  std::string title_after;
  // The script starts in the table that h.run opens below. The first Esc closes Find, and the
  // title is read before the second Esc closes the table, which proves where the user came back
  // to.
  s().key(find::FIND_KEY);
  find("writing");
  s().check([&] { found = rows_shown(); })
      .key(keys::ESC)
      .check([&] { title_after = shown(3, 28, 26); })
      .key(keys::ESC);
  EXPECT_TRUE(h.run(inventory::INRMTU));
  EXPECT_EQ(found.size(), 1u);
  EXPECT_EQ(title_after, "Inventory List By Location");
}

TEST_F(Find, TasksBusinessesAndPoliciesAreFoundAndOpenTheirOwnScreens) {
  // The business comes first because the policy stores its identifier and a copy of its name; that
  // copy is what lets "optics" find the policy too.
  const int32_t acme = add_business("Acme Optics");
  const int32_t home = add_policy("Home contents", 0, 0, 0, acme, "Acme Optics");
  add_task(camera_, 0, "Sensor cleaning due");
  add_note("INS", home, "Covers the sensor too");
  std::vector<Row> sensor, optics;
  std::string tasks_title, policy_title, business_title;
  find("sensor");
  s().check([&] { sensor = rows_shown(); })
      .key(keys::ENTER)  // the policy's note: the policy's form
      .check([&] { policy_title = shown(3, 37, 9); })
      .key(keys::CTRL_ESC)
      .key(keys::DOWN)
      .key(keys::ENTER)  // the task: its item's dated tasks
      .check([&] { tasks_title = shown(3, 39, 5); })
      .key(keys::ESC);
  // Six Backspaces clear "sensor". Both forms opened from the list have been left by now, so the
  // keys reach the search line again.
  for (int i = 0; i < 6; ++i) s().key(keys::BACKSPACE);
  find("optics");
  s().check([&] { optics = rows_shown(); })
      .key(keys::ENTER)  // the business
      .check([&] { business_title = shown(4, 16, 20); })
      .key(keys::CTRL_ESC)
      .key(keys::ESC);
  EXPECT_TRUE(h.run(find::FINDTU));
  // Notes come before dated tasks in the index's order.
  EXPECT_EQ(sensor, (std::vector<Row>{{"Policy note", "Home contents", "Note: Covers the sensor too"},
                                      {"Task", "Camera", "Task: Sensor cleaning due"}}));
  EXPECT_EQ(tasks_title, "Dates");
  EXPECT_EQ(policy_title, "Insurance");
  EXPECT_EQ(optics, (std::vector<Row>{{"Business", "Acme Optics", "Name: Acme Optics"},
                                      {"Policy", "Home contents", "Carrier: Acme Optics"}}));
  EXPECT_EQ(business_title, "Business Information");
}

TEST_F(Find, ARecordChangedThroughItsFormIsFoundAsItStandsNow) {
  std::vector<Row> before, after;
  find("camera");
  s().check([&] { before = rows_shown(); }).key(keys::ENTER);
  // The item form: the description typed over, stored with F2.
  s().text("Tripod").key(keys::CTRL_ENTER).check([&] { after = rows_shown(); }).key(keys::ESC);
  EXPECT_TRUE(h.run(find::FINDTU));
  EXPECT_EQ(before.size(), 1u);
  // The text after << is evaluated just when the check fails, so after[0] is not touched while the
  // list is empty.
  EXPECT_TRUE(after.empty()) << after[0];
  ASSERT_TRUE(item(camera_));
  EXPECT_EQ(rt::clip(data::INV.DESCRIP()), "Tripod");
}

}  // namespace
}  // namespace inv::test

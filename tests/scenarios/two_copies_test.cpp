// Two copies of the whole program on one folder, side by side (the second a
// process of its own, support/second_copy.h): adds at the same time in every
// numbered list, the same record changed in both, a change against a delete,
// a rename against an open item, Select File and Esc, a set in use that the
// other cannot delete, a busy database waited for.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/runtime/keyboard/keys.h"
#include "platform/runtime/procedures/procedures.h"
#include "platform/runtime/records/record_file.h"
#include "scenarios/shell_program.h"
#include "scenarios/two_copies_seed.h"
#include "shell/shell.h"
#include "support/harness.h"
#include "support/plain_sql.h"
#include "support/second_copy.h"
#include "support/tmux.h"

namespace inv::test {
namespace {

// One copy: the whole program on its own script; true when it ended as a
// program ends.
bool run_copy(Headless& h) {
  return h.run([] { rt::run_program(rt::Procedure{"INV", shell::INV}); });
}

// A script step that tells the other copy a word, then waits for its word.
void meet(Script& s, Channel& ch, Faults& faults, const std::string& say, const std::string& hear) {
  s.check([&ch, &faults, say, hear] {
    if (!say.empty()) ch.say(say);
    if (hear.empty()) return;
    const bool heard = ch.hear(hear);
    faults.expect(heard, "waited for \"" + hear + "\", heard " + ch.last_heard());
  });
}

void expect_screen(Script& s, Faults& faults, const std::string& text, bool shown = true) {
  s.check([&faults, text, shown] {
    faults.expect(screen_has(text) == shown,
                  (shown ? "the screen lacks \"" : "the screen shows \"") + text + "\":\n" + Headless::dump());
  });
}

// A name of the program's as SQL names it on either database.
std::string quoted(const std::string& name) { return "\"" + name + "\""; }

// Rows another program reads.
std::vector<std::vector<std::string>> query(const std::string& db, const std::string& sql) { return plain_rows(db, sql); }

// The folder of the test, seeded, with no database of it open here.
class TwoCopies : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(in_own_process(seed_shared_folder), "");
    ASSERT_EQ(open_databases(), "");
  }
  TempDir dir;
};

// A numbered list: how each copy adds a record named `name` to it, stores
// it, and goes back to the menu bar; where the records are.
struct NumberedAdd {
  const char* list;
  std::function<void(Script&, int copy)> open;  // from the menu bar to the form, the record typed
  std::function<void(Script&)> store;
  std::function<void(Script&)> back;
  std::filesystem::path db;
  std::string table, id, named_by;
  // What tells the two new records apart, for copy 0 and copy 1.
  std::string names[2];
};

void PrintTo(const NumberedAdd& a, std::ostream* os) { *os << a.list; }

void F2(Script& s) { s.key(keys::CTRL_ENTER); }
void esc(Script& s, int n) {
  for (int i = 0; i < n; ++i) s.key(keys::ESC);
}

const NumberedAdd NUMBERED_ADDS[] = {
    {"Items",
     [](Script& s, int c) {
       s.keys({'F', 'I', 'L', keys::INS}).text(c ? "Lamp B" : "Lamp A");
       s.key(keys::TAB).text("Attic").key(keys::TAB).text("Misc");
     },
     F2, [](Script& s) { esc(s, 3); }, SET1, "INVEN", "INVID", "DESCRIP_A", {"Lamp A", "Lamp B"}},
    {"Policies", [](Script& s, int c) { s.keys({'F', 'P', keys::INS}).text(c ? "Flood B" : "Flood A"); }, F2,
     [](Script& s) { esc(s, 2); }, SET1, "INS", "SYSID", "TYPE", {"Flood A", "Flood B"}},
    {"Businesses", [](Script& s, int c) { s.keys({'F', 'B', keys::INS}).text(c ? "Bolt B" : "Bolt A"); }, F2,
     [](Script& s) { esc(s, 2); }, SET1, "COMPANY", "COMID", "COMPANY", {"Bolt A", "Bolt B"}},
    // The claim's policy is picked first; once stored, its empty line list
    // starts an add with the item lookup, left at once.
    {"Claims", [](Script& s, int c) { s.keys({'F', 'C', keys::INS, keys::ENTER}).text(c ? "Hail B" : "Hail A"); }, F2,
     [](Script& s) { esc(s, 4); }, SET1, "CLAIMS", "CLAID", "DESCRIPA", {"Hail A", "Hail B"}},
    // Claim 1's heading stored as it is, a line for an item of its own each.
    {"Claim lines",
     [](Script& s, int c) {
       s.keys({'F', 'C', keys::ENTER}).key(keys::CTRL_ENTER).key(keys::INS).key(keys::DOWN);
       if (c) s.key(keys::DOWN);
       s.key(keys::ENTER);
     },
     F2, [](Script& s) { esc(s, 3); }, SET1, "ITEMLIST", "ITEID", "INVID", {"3", "2"}},
    {"Dated tasks",
     [](Script& s, int c) { s.keys({'F', 'I', 'L', keys::ENTER, keys::alt('D'), keys::TAB}).text(c ? "Oil B" : "Oil A"); },
     F2, [](Script& s) { s.keys({keys::ESC, keys::CTRL_ESC, keys::ESC, keys::ESC, keys::ESC}); }, SET1, "DATES",
     "DATID", "DESCRIPTION", {"Oil A", "Oil B"}},
    {"Printers", [](Script& s, int c) { s.keys({'S', 'E', keys::INS}).text(c ? "Inkjet B" : "Inkjet A"); }, F2,
     [](Script& s) { esc(s, 2); }, SHARED, "PRNCFG", "PRNID", "PRINTER", {"Inkjet A", "Inkjet B"}},
    {"File sets", [](Script& s, int c) { s.keys({'F', 'S', keys::INS}).text(c ? "Barn B" : "Barn A"); },
     [](Script& s) { s.key(keys::ENTER); }, [](Script& s) { esc(s, 2); }, SHARED, "FIL", "FILID", "NAME",
     {"Barn A", "Barn B"}},
};

class NumberedLists : public TwoCopies, public ::testing::WithParamInterface<NumberedAdd> {};

// Both copies open the add form before either stores: each record gets a
// number of its own when it is stored, and neither hears of a key taken.
TEST_P(NumberedLists, AddsAtTheSameTimeGetNumbersOfTheirOwn) {
  const NumberedAdd& a = GetParam();
  const std::string highest_before =
      stored_text(a.db, "SELECT max(" + quoted(a.id) + ") FROM " + quoted(a.table));
  auto copy = [&a](Script& s, Channel& ch, Faults& f, int me) {
    a.open(s, me);
    // Both forms are open; copy 0 stores first.
    if (me == 0) {
      meet(s, ch, f, "", "open");
      a.store(s);
      meet(s, ch, f, "stored", "");
    } else {
      meet(s, ch, f, "open", "stored");
      a.store(s);
    }
    expect_screen(s, f, "This key already exists", false);
    a.back(s);
    s.key(keys::ESC).key('x');
  };
  SecondCopy other([&](Channel& ch) {
    Faults f;
    Headless h;
    copy(h.script(), ch, f, 1);
    f.expect(run_copy(h), "the second copy did not end:\n" + Headless::dump());
    return f.text();
  });
  Faults f;
  {
    Headless h;
    copy(h.script(), other.channel(), f, 0);
    f.expect(run_copy(h), "the first copy did not end:\n" + Headless::dump());
  }
  EXPECT_EQ(f.text(), "");
  EXPECT_EQ(other.finish(), "");
  const std::string id = "SELECT " + quoted(a.id) + " FROM " + quoted(a.table) + " WHERE " + quoted(a.named_by) + " = ";
  const std::string first = stored_text(a.db, id + "'" + a.names[0] + "'");
  const std::string second = stored_text(a.db, id + "'" + a.names[1] + "'");
  ASSERT_NE(first, "") << "the first copy's record is stored";
  ASSERT_NE(second, "") << "the second copy's record is stored";
  EXPECT_EQ(std::stoi(first), std::stoi(highest_before) + 1);
  EXPECT_EQ(std::stoi(second), std::stoi(highest_before) + 2);
}

INSTANTIATE_TEST_SUITE_P(Every, NumberedLists, ::testing::ValuesIn(NUMBERED_ADDS),
                         [](const auto& info) {
                           std::string n;
                           for (char c : std::string(info.param.list))
                             if (c != ' ') n += c;
                           return n;
                         });

// The two copies' runs: the second in its own process, the first here.
// Each writes its script with the channel to the other and its faults.
using CopyScript = std::function<void(Script&, Channel&, Faults&)>;

void run_side_by_side(const CopyScript& first, const CopyScript& second) {
  SecondCopy other([&](Channel& ch) {
    Faults f;
    Headless h;
    second(h.script(), ch, f);
    f.expect(run_copy(h), "the second copy did not end:\n" + Headless::dump());
    return f.text();
  });
  Faults f;
  {
    Headless h;
    first(h.script(), other.channel(), f);
    f.expect(run_copy(h), "the first copy did not end:\n" + Headless::dump());
  }
  EXPECT_EQ(f.text(), "") << "in the first copy";
  EXPECT_EQ(other.finish(), "") << "in the second copy";
}

const std::string ITEM1 =
    "SELECT \"DESCRIP_A\" || '|' || \"ROOM\" || '|' || \"SERIAL\" || '|' || \"MODEL\" FROM \"INVEN\" WHERE \"INVID\" = 1";
const std::string CHANGED_ELSEWHERE = "This record was changed by another user";

// Item 1's form from the menu bar, the cursor on its maker.
void open_item_1(Script& s) { s.keys({'F', 'I', 'L', keys::ENTER, keys::alt_digit(4)}); }
// Back from an items table to the menu bar, then the end of the program.
void leave_items(Script& s) { s.keys({keys::ESC, keys::ESC, keys::ESC, keys::ESC, 'x'}); }

// The first copy: item 1's model M-7, stored once the second has the item
// open too.
void first_stores_model_m7(Script& s, Channel& ch, Faults& f) {
  open_item_1(s);
  s.keys({keys::TAB, keys::TAB}).text("M-7");
  meet(s, ch, f, "", "open");
  s.key(keys::CTRL_ENTER);
  meet(s, ch, f, "stored", "");
  leave_items(s);
}

TEST_F(TwoCopies, TheSameRecordChangedInBothKeepsBothChangesOnceTheSecondIsTold) {
  run_side_by_side(
      first_stores_model_m7,
      [](Script& s, Channel& ch, Faults& f) {
        open_item_1(s);
        s.key(keys::TAB).text("S-9");  // the serial number
        meet(s, ch, f, "open", "stored");
        s.key(keys::CTRL_ENTER);
        expect_screen(s, f, CHANGED_ELSEWHERE);
        // The stored record with this copy's change over it, then stored.
        s.key(keys::ENTER);
        expect_screen(s, f, "M-7");
        expect_screen(s, f, "S-9");
        s.key(keys::CTRL_ENTER);
        expect_screen(s, f, "Inventory List By Location");
        leave_items(s);
      });
  EXPECT_EQ(stored_text(SET1, ITEM1), "Chair, o|Attic|S-9|M-7");
}

TEST_F(TwoCopies, TheSecondMayLeaveAndTheFirstChangeStays) {
  run_side_by_side(
      first_stores_model_m7,
      [](Script& s, Channel& ch, Faults& f) {
        open_item_1(s);
        s.keys({keys::TAB, keys::TAB}).text("M-8");
        meet(s, ch, f, "open", "stored");
        s.key(keys::CTRL_ENTER);
        expect_screen(s, f, CHANGED_ELSEWHERE);
        s.key(keys::ESC);  // leaves: nothing of this copy's is stored
        expect_screen(s, f, "Inventory List By Location");
        leave_items(s);
      });
  EXPECT_EQ(stored_text(SET1, ITEM1), "Chair, o|Attic||M-7");
}

TEST_F(TwoCopies, AChangeOfARecordTheOtherDeletedIsToldAndNothingComesBack) {
  run_side_by_side(
      [](Script& s, Channel& ch, Faults& f) {
        // Item 3, "Desk", second in the list by location.
        s.keys({'F', 'I', 'L', keys::DOWN});
        meet(s, ch, f, "", "open");
        s.keys({keys::DEL, keys::ENTER});
        meet(s, ch, f, "deleted", "");
        leave_items(s);
      },
      [](Script& s, Channel& ch, Faults& f) {
        s.keys({'F', 'I', 'L', keys::DOWN, keys::ENTER, keys::alt_digit(4), keys::TAB, keys::TAB}).text("M-1");
        meet(s, ch, f, "open", "deleted");
        s.key(keys::CTRL_ENTER);
        expect_screen(s, f, CHANGED_ELSEWHERE);
        expect_screen(s, f, "deleted it");
        s.key(keys::ENTER);
        expect_screen(s, f, "Inventory List By Location");
        expect_screen(s, f, "Desk", false);
        leave_items(s);
      });
  EXPECT_EQ(stored_text(SET1, "SELECT count(*) FROM \"INVEN\" WHERE \"INVID\" = 3"), "0");
}

TEST_F(TwoCopies, ALocationRenamedWhileAnItemOfItIsOpenKeepsTheNewNameAndTheEdit) {
  run_side_by_side(
      [](Script& s, Channel& ch, Faults& f) {
        meet(s, ch, f, "", "open");
        // Set Up, Locations: the Attic (first) becomes the Loft.
        s.keys({'S', 'L', keys::ENTER}).text("Loft").key(keys::ENTER);
        meet(s, ch, f, "renamed", "");
        s.keys({keys::ESC, keys::ESC, keys::ESC, 'x'});
      },
      [](Script& s, Channel& ch, Faults& f) {
        open_item_1(s);
        s.keys({keys::TAB, keys::TAB}).text("M-3");
        meet(s, ch, f, "open", "renamed");
        s.key(keys::CTRL_ENTER);
        expect_screen(s, f, CHANGED_ELSEWHERE);
        s.key(keys::ENTER);
        expect_screen(s, f, "Loft");
        s.key(keys::CTRL_ENTER);
        expect_screen(s, f, "Inventory List By Location");
        leave_items(s);
      });
  EXPECT_EQ(stored_text(SET1, ITEM1), "Chair, o|Loft||M-3");
  EXPECT_EQ(stored_text(SET1, "SELECT count(*) FROM \"INVEN\" WHERE \"ROOM\" = 'Attic'"), "0");
}

TEST_F(TwoCopies, SelectFileAndEscKeepTheInventoryThisCopyWorksIn) {
  run_side_by_side(
      [](Script& s, Channel& ch, Faults& f) {
        // Started (its set read from the configuration) before the other selects.
        meet(s, ch, f, "started", "selected");
        s.keys({'F', 'S', keys::ESC});
        expect_screen(s, f, "File: Sample");
        s.keys({keys::ESC, 'F', 'I', 'L'});
        expect_screen(s, f, "Chair, oak");
        leave_items(s);
      },
      [](Script& s, Channel& ch, Faults& f) {
        meet(s, ch, f, "", "started");
        s.keys({'F', 'S', keys::UP, keys::ENTER});
        expect_screen(s, f, "File: Cottage");
        meet(s, ch, f, "selected", "");
        s.keys({keys::ESC, keys::ESC, 'x'});
      });
  // The next start opens the set selected last.
  EXPECT_EQ(stored_text(SHARED, "SELECT \"FILID\" FROM \"invcfg\""), "2");
}

TEST_F(TwoCopies, ASetInUseByTheOtherCopyIsNotDeletedUntilItLetsGo) {
  run_side_by_side(
      [](Script& s, Channel& ch, Faults& f) {
        meet(s, ch, f, "started", "selected");
        // Enter deletes, and the two questions are answered yes.
        s.keys({'F', 'S', keys::UP, keys::DEL, keys::ENTER, keys::ENTER, keys::ENTER});
        expect_screen(s, f, "This inventory is open in another copy of inv.");
        s.key(keys::ENTER);
        expect_screen(s, f, "Cottage");
        meet(s, ch, f, "refused", "");
        s.check([&ch, &f] { f.expect(ch.hear_end(), "the other copy did not end: " + ch.last_heard()); });
        // The other copy has ended: now it goes, with its files.
        s.keys({keys::UP, keys::DEL, keys::ENTER, keys::ENTER, keys::ENTER});
        expect_screen(s, f, "Cottage", false);
        s.keys({keys::ESC, keys::ESC, keys::ESC, 'x'});
      },
      [](Script& s, Channel& ch, Faults& f) {
        meet(s, ch, f, "", "started");
        // Its locations list makes the set's database.
        s.keys({'F', 'S', keys::UP, keys::ENTER, keys::ESC, 'S', 'L'}).text("Barn").key(keys::ENTER);
        s.keys({keys::ESC, keys::ESC});
        meet(s, ch, f, "selected", "refused");
        s.keys({keys::ESC, 'x'});
      });
  EXPECT_EQ(stored_text(SHARED, "SELECT count(*) FROM \"FIL\" WHERE \"FILID\" = 2"), "0");
  EXPECT_FALSE(std::filesystem::exists("DATA/SET00002.db"));
  EXPECT_FALSE(std::filesystem::exists("DATA/SET00002.lock"));
  // The next start opens a set that is still there.
  EXPECT_EQ(stored_text(SHARED, "SELECT \"FILID\" FROM \"invcfg\""), "1");
}

TEST_F(TwoCopies, ATableShowsWhatTheOtherCopyStoredWithItsTotalsWhileItWaits) {
  run_side_by_side(
      [](Script& s, Channel& ch, Faults& f) {
        // Value by Type, of the type Misc.
        s.keys({'F', 'I', 'V'}).text("Misc").key(keys::CTRL_ENTER);
        expect_screen(s, f, "Total Items    3");
        meet(s, ch, f, "shown", "stored");
        // No key: the list shows it while it waits (within half a second).
        s.pause(600);
        expect_screen(s, f, "Vase");
        expect_screen(s, f, "Total Items    4");
        expect_screen(s, f, "Total Value       $25");
        s.keys({keys::ESC, keys::ESC, keys::ESC, keys::ESC, keys::ESC, 'x'});
      },
      [](Script& s, Channel& ch, Faults& f) {
        meet(s, ch, f, "", "shown");
        s.keys({'F', 'I', 'L', keys::INS}).text("Vase").key(keys::TAB).text("Attic").key(keys::TAB).text("Misc");
        s.keys({keys::alt_digit(3), keys::TAB}).text("25").key(keys::CTRL_ENTER);
        meet(s, ch, f, "stored", "");
        leave_items(s);
      });
}

TEST_F(TwoCopies, ADeleteOfARecordTheOtherChangedShowsItAndEscKeepsIt) {
  run_side_by_side(
      [](Script& s, Channel& ch, Faults& f) {
        s.keys({'F', 'I', 'L', keys::DOWN, keys::DEL});
        meet(s, ch, f, "asking", "stored");
        s.key(keys::ENTER);
        expect_screen(s, f, CHANGED_ELSEWHERE);
        s.key(keys::ENTER);  // the message
        expect_screen(s, f, "M-2");
        s.key(keys::ESC);  // keeps it
        expect_screen(s, f, "Desk");
        leave_items(s);
      },
      [](Script& s, Channel& ch, Faults& f) {
        s.keys({'F', 'I', 'L', keys::DOWN, keys::ENTER, keys::alt_digit(4), keys::TAB, keys::TAB}).text("M-2");
        meet(s, ch, f, "", "asking");
        s.key(keys::CTRL_ENTER);
        meet(s, ch, f, "stored", "");
        leave_items(s);
      });
  EXPECT_EQ(stored_text(SET1, "SELECT \"MODEL\" FROM \"INVEN\" WHERE \"INVID\" = 3"), "M-2");
}

TEST_F(TwoCopies, TheLastSetNumberGoesToOneCopyAndTheOtherIsTold) {
  ASSERT_EQ(run_sql(SHARED, "INSERT INTO \"FIL\" SELECT 9998, 9998, 9998, 'Far', \"K_NAME\" FROM \"FIL\" WHERE \"FILID\" = 2"), "");
  run_side_by_side(
      [](Script& s, Channel& ch, Faults& f) {
        s.keys({'F', 'S', keys::INS}).text("Last A");
        meet(s, ch, f, "", "open");
        s.key(keys::ENTER);
        meet(s, ch, f, "stored", "");
        s.keys({keys::ESC, keys::ESC, keys::ESC, 'x'});
      },
      [](Script& s, Channel& ch, Faults& f) {
        s.keys({'F', 'S', keys::INS}).text("Last B");
        meet(s, ch, f, "open", "stored");
        s.key(keys::ENTER);
        expect_screen(s, f, "No more file sets can be added");
        s.keys({keys::ENTER, keys::ESC, keys::ESC, keys::ESC, 'x'});
      });
  EXPECT_EQ(query(SHARED, "SELECT \"FILID\" || ' ' || \"NAME\" FROM \"FIL\" WHERE \"FILID\" > 9997 ORDER BY \"FILID\""),
            (std::vector<std::vector<std::string>>{{"9998 Far"}, {"9999 Last A"}}));
}

// The other program holds the set's write lock, as a copy in the middle of a
// long change does.
TEST_F(TwoCopies, WhileTheOtherWritesTheBusyBoxWaitsOrCancelsAndTheEditStays) {
  SecondCopy other([](Channel& ch) {
    Faults f;
    OtherWriter writer(SET1);
    // Once the form is open (its files made).
    f.expect(ch.hear("open"), "heard " + ch.last_heard());
    f.expect(writer.begin(), "no write lock");
    ch.say("holding");
    f.expect(ch.hear("asked again"), "heard " + ch.last_heard());
    writer.end();
    ch.say("released");
    return f.text();
  });
  Faults f;
  Channel& ch = other.channel();
  {
    Headless h;
    Script& s = h.script();
    // The program's wait before the box, shortened for the test.
    s.check([] { rt::RecordFile::set_busy_timeout(100); });
    open_item_1(s);
    s.keys({keys::TAB, keys::TAB}).text("M-5");
    meet(s, ch, f, "open", "holding");
    s.key(keys::CTRL_ENTER);
    expect_screen(s, f, "Another copy of inv is writing");
    s.key(keys::ESC);  // Cancel: the form stays with the edit
    expect_screen(s, f, "Inventory Item");
    expect_screen(s, f, "M-5");
    s.key(keys::CTRL_ENTER);
    expect_screen(s, f, "Another copy of inv is writing");
    meet(s, ch, f, "asked again", "released");
    s.key(keys::ENTER);  // Retry
    expect_screen(s, f, "Inventory List By Location");
    leave_items(s);
    f.expect(run_copy(h), "the copy did not end:\n" + Headless::dump());
    rt::RecordFile::set_busy_timeout(5000);
  }
  EXPECT_EQ(f.text(), "");
  EXPECT_EQ(other.finish(), "");
  EXPECT_EQ(stored_text(SET1, ITEM1), "Chair, o|Attic||M-5");
}

}  // namespace
}  // namespace inv::test

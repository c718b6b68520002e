// Text of every script through the real table, its field editor and the
// database, and back: typed, pasted, decomposed, wide, emoji, right to left.
// What the user typed is stored in NFC as UTF-8, listed as typed, and read
// back unchanged.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "data/records/room.h"
#include "inventory/rooms_types.h"
#include "platform/runtime/keyboard/keys.h"
#include "platform/runtime/records/record_file.h"
#include "platform/runtime/screen/screen.h"
#include "scenarios/rooms_types_fixture.h"
#include "support/plain_sql.h"

namespace inv::test {
namespace {

struct RoundTrip {
  const char* name;
  std::string typed;   // one key a code point
  std::string pasted;  // or this, pasted
  std::string stored;  // UTF-8 in NFC, as the column holds it
};

void PrintTo(const RoundTrip& c, std::ostream* os) { *os << c.name; }

// The locations as the database holds them, read without the program.
std::vector<std::string> stored_rooms() {
  std::vector<std::string> out;
  for (const auto& row : plain_rows(data::file::ROOM.path(), "SELECT \"ROOM\" FROM \"ROOM\" ORDER BY \"RECNO\""))
    out.push_back(row.at(0));
  return out;
}

class UnicodeRoundTrip : public ::testing::TestWithParam<RoundTrip>, public RoomsTypes {
 protected:
  bool run() { return h.run([] { inventory::RMTU(); }); }
  Script& s() { return h.script(); }
};

TEST_P(UnicodeRoundTrip, IsStoredInNfcListedAsTypedAndReadBackUnchanged) {
  const RoundTrip& c = GetParam();
  // An empty table starts an add on its first row.
  if (!c.pasted.empty())
    s().paste(c.pasted);
  else
    s().text(c.typed);
  s().key(keys::ENTER).check([&c] { EXPECT_EQ(listed(1), c.stored) << Headless::dump(); });
  s().key(keys::ESC);
  ASSERT_TRUE(run());
  EXPECT_EQ(h.display().beeps(), 0);
  EXPECT_EQ(stored_rooms(), std::vector<std::string>{c.stored});
  EXPECT_EQ(rooms(), std::vector<std::string>{c.stored}) << "read back through the record service";

  // Shown again from the database, and stored again unchanged when the
  // record is written back as it is.
  s().check([&c] { EXPECT_EQ(listed(1), c.stored); });
  s().key(keys::ENTER).key(keys::ENTER).key(keys::ESC);
  ASSERT_TRUE(run());
  EXPECT_EQ(stored_rooms(), std::vector<std::string>{c.stored});
}

class UnicodeLocator : public ::testing::Test, public RoomsTypes {
 protected:
  bool run() { return h.run([] { inventory::RMTU(); }); }
  Script& s() { return h.script(); }
};

TEST_F(UnicodeLocator, TypingOrPastingAnyCharacterFindsTheLocationAndBackspaceTakesAGrapheme) {
  add_rooms({"Attic", "Küche", "Łódź", "東京", "Zimmer"});
  // "o" and a combining acute typed one after the other are one "ó".
  s().text("Ło\u0301").pause(600).check([] {
    EXPECT_EQ(listed(1), "Łódź");
    EXPECT_EQ(Headless::text(5, 61, 3), "Łó ");
    EXPECT_EQ(rt::screen().cursor_col(), 63);
  });
  s().key(keys::BACKSPACE).pause(600).check([] {
    EXPECT_EQ(Headless::text(5, 61, 2), "Ł ");
    EXPECT_EQ(listed(1), "Łódź");
  });
  // Another key empties the locator; a paste is typed into it whole.
  s().key(keys::HOME).paste("東").pause(600).check([] {
    EXPECT_EQ(listed(1), "東京");
    EXPECT_EQ(Headless::text(5, 61, 3), "東 ");
  });
  s().key(keys::ESC);
  EXPECT_TRUE(run());
  EXPECT_EQ(h.display().beeps(), 0);
}

const std::string FAMILY = "\U0001F468\u200D\U0001F469\u200D\U0001F467";

INSTANTIATE_TEST_SUITE_P(
    Texts, UnicodeRoundTrip,
    ::testing::Values(RoundTrip{"TypedLatin", "Küche Łódź", "", "Küche Łódź"},
                      RoundTrip{"TypedDecomposed", "Cafe\u0301 cre\u0300me", "", "Café crème"},
                      RoundTrip{"TypedGreekAndCyrillic", "Σαλόνι Кухня", "", "Σαλόνι Кухня"},
                      RoundTrip{"TypedWide", "東京の台所", "", "東京の台所"},
                      RoundTrip{"TypedRightToLeft", "מטבח مطبخ", "", "מטבח مطبخ"},
                      RoundTrip{"TypedEmoji", FAMILY + " room \U0001F3E0", "", FAMILY + " room \U0001F3E0"},
                      RoundTrip{"PastedLatin", "", "Ærø Ålborg", "Ærø Ålborg"},
                      RoundTrip{"PastedDecomposed", "", "Cafe\u0301\nupstairs", "Café upstairs"},
                      RoundTrip{"PastedWideAndMarks", "", "台所 e\u0323\u0302", "台所 ệ"}),
    [](const ::testing::TestParamInfo<RoundTrip>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace inv::test

// Several inventories side by side, driven through the whole program: a
// second set is added and selected, the main window follows, the lists open
// the selected set's files and the first set's data stay as they were.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/kit/colour_sets.h"
#include "platform/runtime/keyboard/keys.h"
#include "platform/runtime/screen/screen.h"
#include "platform/runtime/screen/window.h"
#include "platform/runtime/values/strings.h"
#include "scenarios/shell_program.h"

namespace inv::test {
namespace {

std::string file_line() { return rt::clip(Headless::text(1, 1, 25)); }
// The name on row n of the location list.
std::string location(int n) { return rt::clip(Headless::text(6 + n, 52, 25)); }
// A pull-down is still open over the main window.
bool pull_down_open() { return rt::top_window() && rt::top_window()->rows() < 20; }

TEST(FileSetSwitch, EachSetKeepsItsOwnFilesAndTheMainWindowFollowsTheSwitch) {
  ShellProgram p;
  Script& s = p.script();
  s.key(keys::ESC);  // the welcome page
  s.check([] {
    EXPECT_EQ(file_line(), "File: Sample");
    EXPECT_FALSE(std::filesystem::exists("DATA/SET00001.db")) << "the first set's files wait for their first use";
  });
  // A location in set 1.
  s.keys({'S', 'L'}).text("Kitchen").key(keys::ENTER).keys({keys::ESC, keys::ESC});
  // A second set, added and selected.
  s.keys({'F', 'S', keys::INS}).text("Cottage").key(keys::ENTER);
  s.check([] { EXPECT_FALSE(std::filesystem::exists("DATA/SET00002.db")) << "made on first use"; });
  s.key(keys::ENTER).check([] {
    EXPECT_EQ(file_line(), "File: Cottage") << Headless::dump();
    EXPECT_TRUE(pull_down_open());
  });
  s.key(keys::ESC);
  // Its location list starts empty: an add at once.
  s.keys({'S', 'L'}).check([] { EXPECT_EQ(location(1), "") << Headless::dump(); });
  s.text("Barn").key(keys::ENTER).keys({keys::ESC, keys::ESC});
  s.check([] { EXPECT_TRUE(std::filesystem::exists("DATA/SET00002.db")); });
  // Back to set 1: the list opens on the current set, Sample follows it by name.
  s.keys({'F', 'S', keys::DOWN, keys::ENTER}).check([] { EXPECT_EQ(file_line(), "File: Sample") << Headless::dump(); });
  s.keys({keys::ESC, 'S', 'L'}).check([] {
    EXPECT_EQ(location(1), "Kitchen") << Headless::dump();
    EXPECT_EQ(location(2), "");
  });
  s.keys({keys::ESC, keys::ESC, keys::ESC}).key('x');
  EXPECT_EQ(p.run(), 0);
  EXPECT_TRUE(s.done());
  StoredConfiguration c = read_configuration();
  EXPECT_EQ(c.filid, 1);
  EXPECT_EQ(c.set_name, "Sample");
}

TEST(FileSetSwitch, TheChosenColourSetShowsOnTheTopLineWhileTheMenuIsOpen) {
  ShellProgram p;
  Script& s = p.script();
  s.key(keys::ESC).keys({'S', 'S', keys::END, keys::ENTER}).check([] {
    EXPECT_EQ(rt::clip(Headless::text(1, 27, 14)), "USER3 Color") << Headless::dump();
    EXPECT_TRUE(pull_down_open());
  });
  s.keys({keys::ESC, keys::ESC}).key('x');
  EXPECT_EQ(p.run(), 0);
  EXPECT_EQ(read_configuration().colour_set, "USER3");
  // The next start applies it.
  s.check([] {
    EXPECT_EQ(rt::clip(Headless::text(1, 27, 14)), "USER3 Color");
    EXPECT_EQ(rt::screen().palette(), kit::default_colour_sets()[3].palette);
  });
  s.key(keys::ESC).key('x');
  EXPECT_EQ(p.run(), 0);
}

TEST(FileSetSwitch, TheSetUpMenuOffersTheOwnerName) {
  ShellProgram p;
  Script& s = p.script();
  s.key(keys::ESC).keys({'S'}).check([] {
    EXPECT_EQ(Headless::text(10, 29, 15), " Owner Name    ") << Headless::dump();
  });
  s.key('O').text("The Smiths").key(keys::ENTER).keys({keys::ESC, keys::ESC}).key('x');
  EXPECT_EQ(p.run(), 0);
  EXPECT_TRUE(s.done());
  EXPECT_EQ(read_configuration().owner, "The Smiths");
}

}  // namespace
}  // namespace inv::test

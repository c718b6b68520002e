// Every way out of the program passes CKBREAK or PROGEXIT and the closing
// window, and leaves a cleared white-on-black screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <stdexcept>

#include "data/records/invcfg.h"
#include "platform/runtime/keyboard/keys.h"
#include "platform/runtime/procedures/procedures.h"
#include "platform/runtime/screen/window.h"
#include "scenarios/shell_program.h"
#include "shell/shell.h"

namespace inv::test {
namespace {

rt::InputEvent event_of(rt::InputEvent::Kind kind) {
  rt::InputEvent e;
  e.kind = kind;
  return e;
}

struct WayOut {
  const char* name;
  std::function<void(ShellProgram&)> prepare;  // before the run
  std::function<void(Script&)> leave;          // from the menu bar (after the welcome page)
  int ended_from_inside;
  int status;
};

void no_preparation(ShellProgram&) {}

// A configuration file that is no database: opening it is a fatal record error.
void foreign_configuration_file(ShellProgram&) {
  std::filesystem::path path = data::file::invcfg.path();
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << "this is not a record file, just text that fills a page. "
                                        << std::string(2000, 'x');
}

const WayOut WAYS_OUT[] = {
    {"EscOnTheBar", no_preparation, [](Script& s) { s.key(keys::ESC); }, 0, 0},
    {"ExitThisProgram", no_preparation, [](Script& s) { s.keys({'E', keys::ENTER}); }, 1, 0},
    {"ExitThisProgramByHotLetters", no_preparation, [](Script& s) { s.keys({keys::alt('E'), 'E'}); }, 1, 0},
    {"CtrlBreakThenEsc", no_preparation,
     [](Script& s) {
       s.event(event_of(rt::InputEvent::Kind::Break))
           .check([] { EXPECT_TRUE(screen_has("Program Stop  \"Ctrl-Break\"")) << Headless::dump(); })
           .key(keys::ESC);
     },
     1, 0},
    {"RunTimeError", no_preparation,
     [](Script& s) { s.check([] { throw std::runtime_error("the disk went away"); }).key(keys::ENTER); }, 1, 1},
};

void PrintTo(const WayOut& way, std::ostream* os) { *os << way.name; }

class ShellExit : public ::testing::TestWithParam<WayOut> {};

TEST_P(ShellExit, ShowsTheClosingWindowAndClearsTheScreen) {
  const WayOut& way = GetParam();
  ShellProgram p;
  way.prepare(p);
  bool closing_seen = false;
  p.script().key(keys::ESC);  // the welcome page
  way.leave(p.script());
  p.script()
      .check([&] {
        closing_seen = true;
        expect_closing_window();
        EXPECT_EQ(rt::window_stack().size(), 1u) << "only the closing window is open";
      })
      .key('q');
  EXPECT_EQ(p.run(), way.status);
  EXPECT_TRUE(closing_seen);
  EXPECT_TRUE(p.script().done());
  EXPECT_EQ(shell::ended_from_inside(), way.ended_from_inside);
  EXPECT_TRUE(rt::window_stack().empty());
  expect_cleared_screen();
}

INSTANTIATE_TEST_SUITE_P(EveryWay, ShellExit, ::testing::ValuesIn(WAYS_OUT),
                         [](const auto& info) { return std::string(info.param.name); });

// A fatal record error's stop box: Esc ends through CKBREAK (ended from
// inside), Enter goes straight to PROGEXIT; both show the closing window.
TEST(ShellExitFatal, RecordErrorThroughWarnfsShowsTheClosingWindow) {
  struct Case {
    int key;
    int ended_from_inside;
  };
  for (const Case c : {Case{keys::ESC, 1}, Case{keys::ENTER, 0}}) {
    ShellProgram p;
    foreign_configuration_file(p);
    bool closing_seen = false;
    p.script()
        .check([] { EXPECT_TRUE(screen_has("Program Stop")) << Headless::dump(); })
        .key(c.key)
        .check([&] {
          closing_seen = true;
          expect_closing_window();
        })
        .key('q');
    p.run();
    EXPECT_TRUE(closing_seen) << c.key;
    EXPECT_EQ(shell::ended_from_inside(), c.ended_from_inside) << c.key;
    expect_cleared_screen();
  }
}

TEST(ShellExitSignal, AnOrderToEndShowsTheClosingWindowWithoutWaiting) {
  ShellProgram p;
  p.script().key(keys::ESC).event(event_of(rt::InputEvent::Kind::Terminate));
  EXPECT_EQ(p.run(), 0);
  // Nothing was left to press: every wait after the order answered at once.
  EXPECT_TRUE(p.script().done());
  EXPECT_TRUE(rt::ending_without_keys());
  EXPECT_EQ(shell::ended_from_inside(), 1);
  expect_cleared_screen();
}

}  // namespace
}  // namespace inv::test

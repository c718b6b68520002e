/*
 * Takes the program through its start and its end: INIT_ZUV sets up the colour map, work file,
 * data folder and end procedure, and PROGEXIT shows the closing screen and cleans up. The ways out
 * are tested too, by a stop message and by a break during the closing screen. The hooks for the
 * closing screen, the break procedure and the file table are shared by the program and often
 * capture a test's own variables, so they are taken out before those variables go.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/kit/boxes.h"
#include "platform/kit/colours.h"
#include "platform/kit/help.h"
#include "platform/kit/mouse.h"
#include "platform/kit/start_and_end.h"
#include "platform/kit/work_file.h"
#include "platform/runtime/keyboard/keyboard.h"
#include "platform/runtime/procedures/procedures.h"
#include "platform/runtime/screen/screen.h"
#include "support/harness.h"

namespace inv::kit {
namespace {

using test::Headless;
using test::file_bytes;
using test::TempDir;

TEST(WorkFile, NeverAnExistingFile) {
  TempDir dir;
  Headless h;
  // Fills every name from ZUV1000.TMP to ZUV9999.TMP except one, so whatever order the names are
  // tried in, 4321 is the one that can be claimed.
  for (int n = 1000; n <= 9999; ++n)
    if (n != 4321) std::ofstream("ZUV" + std::to_string(n) + ".TMP") << "report " << n;
  report_work_file() = "ZUV1000.TMP";  // taken: a new name is chosen
  EXPECT_EQ(claim_work_file(), "ZUV4321.TMP");
  EXPECT_TRUE(std::filesystem::exists("ZUV4321.TMP"));
  EXPECT_EQ(std::filesystem::file_size("ZUV4321.TMP"), 0u);
  EXPECT_EQ(file_bytes("ZUV1000.TMP"), "report 1000") << "nothing else was touched";
  report_work_file() = "ZUV1000.TMP";
  // The first claim created the file for 4321, so now no name is free and the result is empty
  // instead of a file that belongs to someone else.
  EXPECT_EQ(claim_work_file(), "") << "every name taken";
  report_work_file().clear();
}

TEST(StartUp, InitZuvSetsUpTheProgram) {
  TempDir dir;
  Headless h;
  std::vector<std::pair<int, int>> table_calls;
  set_file_table([&](int op, int n) { table_calls.emplace_back(op, n); });
  bool ckbreak_ran = false;
  // Start-up should register this procedure as the end procedure without running it; the flag
  // would show a run.
  set_break_procedure(rt::Procedure{"CKBREAK", [&] { ckbreak_ran = true; }});
  ::setenv("LPMVID", "MONO", 1);
  INIT_ZUV();
  ::unsetenv("LPMVID");
  EXPECT_EQ(table_calls, (std::vector<std::pair<int, int>>{{0, 0}}));
  ASSERT_TRUE(rt::end_procedure().has_value());
  EXPECT_EQ(rt::end_procedure()->name, "CKBREAK");
  EXPECT_EQ(colour(14, 2), colour(15, 0)) << "the monochrome map";
  EXPECT_TRUE(FFMSEPRESENT());
  const std::string work = report_work_file();
  // The name is "ZUV", four digits and ".TMP", so 3 + 4 + 4 = 11 characters.
  ASSERT_EQ(work.size(), 11u);
  EXPECT_EQ(work.substr(0, 3), "ZUV");
  EXPECT_EQ(work.substr(7), ".TMP");
  int n = std::stoi(work.substr(3, 4));
  EXPECT_GE(n, 1000);
  EXPECT_LE(n, 9999);
  EXPECT_TRUE(std::filesystem::exists(work));
  EXPECT_TRUE(std::filesystem::exists("ZUL.HLP")) << "a newcomer's folder gets the help window text";

  int exits = 0;
  set_exit_screen([&] { ++exits; });
  open_base_screen();
  EXPECT_TRUE(base_screen_open());
  PROGEXIT();
  EXPECT_EQ(exits, 1);
  EXPECT_FALSE(base_screen_open());
  EXPECT_FALSE(std::filesystem::exists(work)) << "the unused work file is removed at the end";
  EXPECT_FALSE(ckbreak_ran);
  // These hooks refer to local variables of this test, so they must be gone before it returns and
  // before the second start-up below.
  set_file_table(nullptr);
  set_break_procedure({});
  set_exit_screen(nullptr);
  // Without LPMVID the colour map is the colour one again.
  INIT_ZUV();
  EXPECT_EQ(colour(14, 2), rt::make_attr(14, 2));
  PROGEXIT();
}

TEST(StartUp, ANewFolderGetsItsDataFolderAsDATAAndAnExistingOneIsKept) {
  // The first round starts without a data folder, the second with one in small letters. That one
  // must be used as it is, with no DATA made beside it.
  for (const char* existing : {"", "data"}) {
    TempDir dir;
    Headless h;
    if (*existing) std::filesystem::create_directory(existing);
    INIT_ZUV();
    PROGEXIT();
    const std::string expected = *existing ? existing : "DATA";
    std::vector<std::string> folders;
    for (const auto& e : std::filesystem::directory_iterator("."))
      if (e.is_directory()) folders.push_back(e.path().filename().string());
    EXPECT_EQ(folders, std::vector<std::string>{expected});
    if (!*existing) {
      // The new folder is open to its owner alone; group and others get no rights.
      EXPECT_EQ(std::filesystem::status("DATA").permissions() & std::filesystem::perms::all,
                std::filesystem::perms::owner_all);
    }
  }
}

TEST(StartUp, LpmvidChoosesTheColourMap) {
  TempDir dir;
  Headless h;
  set_break_procedure({});
  const struct {
    const char* value;
    bool mono;
  } cases[] = {{"MONO", true}, {"mono ", true}, {"RMVGA", false}, {"", false}, {"MONOCHROME", false}};
  for (const auto& c : cases) {
    ::setenv("LPMVID", c.value, 1);
    INIT_ZUV();
    EXPECT_EQ(colour(14, 2) == colour(15, 0), c.mono) << c.value;
    PROGEXIT();
  }
  ::unsetenv("LPMVID");
}

TEST(StartUp, BaseScreenCoversTheFootAndGivesItBack) {
  Headless h;
  rt::screen().put(23, 1, "under", rt::make_attr(7, 0));
  open_base_screen();
  EXPECT_EQ(Headless::text(23, 1, 5), "     ");
  // A second open must not save the screen again, or it would keep the blank rows. One close
  // therefore brings "under" back.
  open_base_screen();
  close_base_screen();
  EXPECT_EQ(Headless::text(23, 1, 5), "under");
}

// Sets up the end-of-program chain by hand, without INIT_ZUV: the end procedure is CKBREAK, which
// puts PROGEXIT in its own place when it runs. The counters show which steps ran and how often.
class Stop : public ::testing::Test {
 protected:
  void SetUp() override {
    set_exit_screen([this] { ++exits; });
    set_break_procedure(rt::Procedure{"CKBREAK", [this] {
                                        ++breaks;
                                        rt::set_end_procedure(rt::Procedure{"PROGEXIT", [] { PROGEXIT(); }});
                                      }});
    rt::set_end_procedure(rt::Procedure{"CKBREAK", [this] {
                                          ++breaks;
                                          rt::set_end_procedure(rt::Procedure{"PROGEXIT", [] { PROGEXIT(); }});
                                        }});
  }
  void TearDown() override {
    // Both hooks capture the fixture, so they must not outlive it.
    set_exit_screen(nullptr);
    set_break_procedure({});
  }
  void run_warnfs() {
    h.run([this] {
      rt::run_program(rt::Procedure{"MAIN", [this] {
                                      WARNFS("Disk Full");
                                      // Counts only if WARNFS returns to its caller, which neither
                                      // answer to its message may cause.
                                      ++after_warnfs;
                                    }});
    });
  }
  TempDir dir;
  Headless h;
  int exits = 0, breaks = 0, after_warnfs = 0;
};

TEST_F(Stop, EscEndsThroughTheEndOfProgramChain) {
  bool shown = false;
  h.script().check([&] { shown = Headless::dump().find("Disk Full") != std::string::npos; }).key(keys::ESC);
  run_warnfs();
  EXPECT_TRUE(shown);
  // Esc ends the program, so CKBREAK runs once, hands over to PROGEXIT, and that shows the closing
  // screen once.
  EXPECT_EQ(breaks, 1);
  EXPECT_EQ(exits, 1);
  EXPECT_EQ(after_warnfs, 0);
}

TEST_F(Stop, EnterRestartsIntoProgexitOnce) {
  // Enter takes the other way out: PROGEXIT runs without CKBREAK, so breaks stays at 0.
  h.script().key(keys::ENTER);
  run_warnfs();
  EXPECT_EQ(breaks, 0) << "straight to PROGEXIT";
  EXPECT_EQ(exits, 1) << "the closing screen shows once";
  EXPECT_EQ(after_warnfs, 0);
}

TEST(ProgramEnd, QuitWhileTheClosingScreenWaitsStillClosesTheFiles) {
  TempDir dir;
  Headless h;
  set_break_procedure({});
  INIT_ZUV();
  const std::string work = report_work_file();
  ASSERT_TRUE(std::filesystem::exists(work));
  // Left open on purpose, so that closing it is up to PROGEXIT.
  help_pages_file().open();
  ASSERT_TRUE(help_pages_file().is_open());
  // The closing screen waits for a key, which gives the break event a place to interrupt PROGEXIT
  // before it has finished.
  set_exit_screen([] { rt::keyboard().wait_key(); });
  rt::InputEvent brk;
  brk.kind = rt::InputEvent::Kind::Break;
  h.script().event(brk).key(keys::ESC);
  h.run([] {
    rt::run_program(rt::Procedure{"MAIN", [] {
                                    rt::set_end_procedure(rt::Procedure{"PROGEXIT", [] { PROGEXIT(); }});
                                  }});
  });
  set_exit_screen(nullptr);
  // The clean-up must not depend on the closing screen returning normally; a break there still has
  // to close the files and remove the work file.
  EXPECT_FALSE(help_pages_file().is_open());
  EXPECT_FALSE(std::filesystem::exists(work)) << "the work file goes however the closing screen ends";
}

}  // namespace
}  // namespace inv::kit

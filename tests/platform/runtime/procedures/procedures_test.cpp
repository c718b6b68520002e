/*
 * Checks how a program's procedures start, are abandoned and end. Each test runs a MAIN through
 * run_program(), and every procedure writes its name into a shared trace, so the order of the
 * trace shows the path control took. MAIN may restart with another procedure, stop in a box, fail
 * or be told to end; the end procedure set by then runs next and may set another, which forms the
 * chain. The harness script must be filled before the run, since it answers the key waits inside.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/runtime/keyboard/keyboard.h"
#include "platform/runtime/procedures/procedures.h"
#include "platform/runtime/screen/window.h"
#include "support/harness.h"

namespace inv::rt {
namespace {

using test::Headless;

std::vector<std::string> trace;

// The name is recorded before the body runs, so a procedure that is abandoned midway still shows
// in the trace.
Procedure named(const std::string& name, std::function<void()> body = {}) {
  return Procedure{name, [name, body] {
                     trace.push_back(name);
                     if (body) body();
                   }};
}

class Procedures : public ::testing::Test {
 protected:
  // The trace is global and would otherwise carry the names of the test before.
  void SetUp() override { trace.clear(); }
  Headless h;
};

TEST_F(Procedures, RestartAbandonsOpenProceduresAndScreens) {
  screen().put(10, 10, "base", make_attr(7, 0));
  int status = run_program(named("MAIN", [] {
    Window w(9, 9, 5, 20, make_attr(1, 2));
    w.show(2, 2, "menu");
    // Control does not come back from here. The window is still open and covers the cell where
    // "base" stands, so the text is readable afterwards only if the window was taken down on the
    // way out.
    restart(named("EXIT_DOS"));
  }));
  EXPECT_EQ(status, 0);
  EXPECT_EQ(trace, (std::vector<std::string>{"MAIN", "EXIT_DOS"}));
  EXPECT_EQ(Headless::text(10, 10, 4), "base");
  EXPECT_TRUE(window_stack().empty());
}

TEST_F(Procedures, TheEndChainRunsEachEndProcedureOnceAsOutermost) {
  run_program(named("MAIN", [] {
    // CKBREAK sets its successor while it is itself running as the end procedure. Each must
    // therefore be taken out of its place before it runs, or it would overwrite the next one or
    // run twice.
    set_end_procedure(named("CKBREAK", [] { set_end_procedure(named("PROGEXIT")); }));
  }));
  EXPECT_EQ(trace, (std::vector<std::string>{"MAIN", "CKBREAK", "PROGEXIT"}));
  EXPECT_FALSE(end_procedure().has_value());
}

TEST_F(Procedures, AnEndProcedureMayRestart) {
  // A restart works inside the chain as it does in MAIN: the new procedure takes over and the
  // program then ends normally.
  run_program(named("MAIN", [] { set_end_procedure(named("CKBREAK", [] { restart(named("PROGEXIT")); })); }));
  EXPECT_EQ(trace, (std::vector<std::string>{"MAIN", "CKBREAK", "PROGEXIT"}));
}

TEST_F(Procedures, StopBoxShowsTheQuotedReasonAndEnterContinues) {
  h.script()
      .check([] {
        // This runs while the box waits for its key, the only time it is on the screen.
        bool found = false;
        for (int r = 1; r <= SCREEN_ROWS; ++r)
          if (Headless::row_text(r).find("Program Stop  \"Ctrl-Break\"") != std::string::npos) found = true;
        EXPECT_TRUE(found) << Headless::dump();
      })
      .key(keys::ENTER);
  bool continued = false;
  run_program(named("MAIN", [&] {
    stop_box("Ctrl-Break");
    continued = true;
  }));
  EXPECT_TRUE(continued);
}

TEST_F(Procedures, TheCursorComesBackAfterTheStopBox) {
  // A field was being edited when Ctrl-Break came.
  screen().place_cursor(12, 30);
  screen().set_cursor_shape(CursorShape::Block);
  // The box hides the cursor while it waits; its place, shape and visibility must all be back once
  // Enter has closed it.
  h.script().check([] { EXPECT_FALSE(screen().cursor_visible()) << "no cursor in the box"; }).key(keys::ENTER);
  run_program(named("MAIN", [] { stop_box("Ctrl-Break"); }));
  EXPECT_TRUE(screen().cursor_visible());
  EXPECT_EQ(screen().cursor_row(), 12);
  EXPECT_EQ(screen().cursor_col(), 30);
  EXPECT_EQ(screen().cursor_shape(), CursorShape::Block);
}

TEST_F(Procedures, StopBoxWrapsALongReasonAtBlanks) {
  // The blank after the 41 letters falls just past the box's line width.
  const std::string reason = std::string(41, 'A') + " tail";
  std::vector<std::string> rows;
  h.script()
      .check([&] {
        // The rows are copied while the box is up and searched after the run, when it has gone.
        for (int r = 1; r <= SCREEN_ROWS; ++r) rows.push_back(Headless::row_text(r));
      })
      .key(keys::ENTER);
  run_program(named("MAIN", [&] { stop_box(reason); }));
  // Box text starts two columns right of the frame.
  bool first = false, second = false;
  for (const auto& row : rows) {
    first = first || row.find("║ Program Stop  \"" + std::string(41, 'A')) != std::string::npos;
    second = second || row.find("║ tail\"") != std::string::npos;
  }
  EXPECT_TRUE(first);
  EXPECT_TRUE(second) << "the next line starts with the next word, not a blank";
}

TEST_F(Procedures, StopBoxEscEndsThroughTheChain) {
  h.script().key(keys::ESC);
  bool continued = false;
  run_program(named("MAIN", [&] {
    set_end_procedure(named("CKBREAK"));
    // Esc abandons the rest of MAIN, so the line after this is not reached, but the end procedure
    // still runs.
    stop_box("Ctrl-Break");
    continued = true;
  }));
  EXPECT_FALSE(continued);
  EXPECT_EQ(trace, (std::vector<std::string>{"MAIN", "CKBREAK"}));
}

TEST_F(Procedures, CtrlBreakAtAKeyWaitOpensTheStopBox) {
  InputEvent brk;
  brk.kind = InputEvent::Kind::Break;
  // The break is not handed to the program as a key. It opens the box inside the wait, and the Esc
  // that follows answers the box.
  h.script().event(brk).key(keys::ESC);
  int status = run_program(named("MAIN", [] {
    set_end_procedure(named("CKBREAK"));
    keyboard().wait_key();
    trace.push_back("not reached");
  }));
  EXPECT_EQ(trace, (std::vector<std::string>{"MAIN", "CKBREAK"}));
  EXPECT_EQ(status, 0) << "the user chose to end it";
}

TEST_F(Procedures, AStopBoxThatEndsTheProgramEndsItWithStatusOne) {
  h.script().key(keys::ESC);
  // Esc at a box that reports an error ends with status 1, unlike a break by the user, which ends
  // with 0. After Enter the program goes on and its normal end gives 0.
  EXPECT_EQ(run_program(named("MAIN", [] { stop_box("46 Key File Must Be Rebuilt"); })), 1);
  h.script().key(keys::ENTER);
  EXPECT_EQ(run_program(named("MAIN", [] { stop_box("46 Key File Must Be Rebuilt"); })), 0) << "continued, then ended";
}

TEST_F(Procedures, ARunTimeErrorIsShownAndEndsThroughTheChain) {
  std::string shown;
  h.script()
      .check([&] {
        for (int r = 1; r <= SCREEN_ROWS; ++r)
          if (Headless::row_text(r).find("Run-time error") != std::string::npos) shown = Headless::row_text(r);
      })
      .key('x');
  // The exception leaves MAIN and is caught by run_program(), which shows its text and waits for a
  // key. The end procedure still runs, so closing work is done even after an error, and the status
  // is 1.
  int status = run_program(named("MAIN", [] {
    set_end_procedure(named("CKBREAK"));
    throw std::runtime_error("disk on fire");
  }));
  EXPECT_EQ(status, 1);
  EXPECT_NE(shown.find("disk on fire"), std::string::npos);
  EXPECT_EQ(trace, (std::vector<std::string>{"MAIN", "CKBREAK"}));
}

TEST_F(Procedures, AnOrderToEndWaitsForNoKeyAndRunsTheChain) {
  InputEvent term;
  term.kind = InputEvent::Kind::Terminate;
  h.script().event(term);
  int keys_seen = 0;
  run_program(named("MAIN", [&] {
    set_end_procedure(named("CKBREAK", [&] {
      // No key is scripted, yet this wait returns: after the order to end, closing procedures that
      // ask for a key must not hang.
      keyboard().wait_key();
      ++keys_seen;
    }));
    keyboard().wait_key();
  }));
  EXPECT_TRUE(ending_without_keys());
  EXPECT_EQ(keys_seen, 1);
  EXPECT_EQ(trace, (std::vector<std::string>{"MAIN", "CKBREAK"}));
}

TEST_F(Procedures, AnEndlessChainStillStops) {
  std::function<void()> again;
  // Each end procedure sets itself again, so the chain would never run out. It has to be cut off
  // after a limited number of rounds, checked here only as fewer than 40 names, MAIN included.
  again = [&] { set_end_procedure(named("AGAIN", again)); };
  run_program(named("MAIN", again));
  EXPECT_LT(trace.size(), 40u);
}

}  // namespace
}  // namespace inv::rt

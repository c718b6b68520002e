#pragma once
// Procedures, restart and the end of the program.
//
// A procedure is a function. Restart abandons every open procedure and screen
// (by unwinding: windows are RAII objects) and runs a named procedure as the
// new outermost one. One end-of-program procedure can be named; whenever the
// program ends it runs once in that restarted way and may name a further one.
#include <functional>
#include <optional>
#include <string>

namespace inv::rt {

struct Procedure {
  std::string name;
  std::function<void()> run;
  explicit operator bool() const { return static_cast<bool>(run); }
};

// Thrown to unwind into the outer loop; not an std::exception, so that no
// handler for errors takes it.
struct RestartRequest {
  Procedure next;
};
// Thrown to end the program (quit from the stop box, an order to end).
struct EndRequest {};

[[noreturn]] void restart(Procedure p);
[[noreturn]] void end_program();

void set_end_procedure(Procedure p);
void clear_end_procedure();
const std::optional<Procedure>& end_procedure();

// Runs main as the outermost procedure, following restarts, then the chain of
// end-of-program procedures. An exception that escapes a procedure is a
// run-time error: it is shown in the stop box and the program ends through
// the chain. Returns the program's exit status: 0 for a normal end, 1 after
// a run-time error, or what the stop box that ended it says.
int run_program(Procedure main);

// The stop box: "Program Stop  " and the quoted reason; Esc ends the program
// with the exit status `status` (1: a fault stopped it), Enter continues (the
// call returns).
void stop_box(const std::string& reason, int status = 1);

// True once the program has been told to end by a signal (SIGTERM, SIGHUP) or
// has lost its terminal: from then on nothing waits for a key.
bool ending_without_keys();
void set_ending_without_keys();

}  // namespace inv::rt

// inv: reads the command line, then starts the terminal and runs the program
// from its main procedure INV in the working directory.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "platform/runtime/procedures/procedures.h"
#include "platform/runtime/terminal/terminal.h"
#include "platform/runtime/terminal/terminal_signals.h"
#include "shell/data_tools/folder_lock.h"
#include "shell/data_tools/safety_copy.h"
#include "shell/shell.h"
#include "shell/subcommands.h"

namespace {

constexpr int RESTORE_WAIT_MS = 30000;

int run_full_screen() {
  // Held while the program runs: a restore refuses to replace the files
  // under it. A restore under way is waited for, while the terminal is there.
  inv::shell::FolderLock lock =
      inv::shell::lock_for_program(".", RESTORE_WAIT_MS, [] { return inv::rt::terminal_gone(); });
  if (lock.busy()) {
    std::fprintf(stderr, "inv: a restore of this folder is under way; start inv again when it has ended.\n");
    return inv::shell::EXIT_SET_UP;
  }
  // Before anything opens a database: the copy is taken by a process of its own.
  inv::shell::start_safety_copy(".");
  std::string error;
  if (!inv::rt::start_terminal(&error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return inv::shell::EXIT_SET_UP;
  }
  int status = inv::rt::run_program(inv::rt::Procedure{"INV", inv::shell::INV});
  // Read before the terminal is given back, which takes the handlers away.
  const int signal = inv::rt::terminal_signals::ending_signal();
  inv::rt::stop_terminal();
  // Ended by a signal: 128 + its number, as a shell reports it.
  return signal != 0 ? 128 + signal : status;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return inv::shell::run_command_line(args, inv::shell::subcommands(), run_full_screen, std::cout, std::cerr);
}

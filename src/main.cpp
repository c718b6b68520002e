// inv: reads the command line, then starts the terminal and runs the program
// from its main procedure INV in the working directory.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "platform/runtime/procedures/procedures.h"
#include "platform/runtime/terminal/terminal.h"
#include "shell/shell.h"
#include "shell/subcommands.h"

namespace {

int run_full_screen() {
  std::string error;
  if (!inv::rt::start_terminal(&error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return inv::shell::EXIT_SET_UP;
  }
  int status = inv::rt::run_program(inv::rt::Procedure{"INV", inv::shell::INV});
  inv::rt::stop_terminal();
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return inv::shell::run_command_line(args, inv::shell::subcommands(), run_full_screen, std::cout, std::cerr);
}

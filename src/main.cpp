// inv: starts the terminal and runs the program from its main procedure INV.
#include <cstdio>
#include <string>

#include "platform/runtime/procedures/procedures.h"
#include "platform/runtime/terminal/terminal.h"
#include "shell/shell.h"

int main() {
  std::string error;
  if (!inv::rt::start_terminal(&error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  int status = inv::rt::run_program(inv::rt::Procedure{"INV", inv::shell::INV});
  inv::rt::stop_terminal();
  return status;
}

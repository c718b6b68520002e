#pragma once
// One run of the whole program from INV on the monkey's keys: it ends when
// the program ends, or when the keys are spent and the program is told to.
#include <string>
#include <vector>

#include "monkey/monkey_keys.h"

namespace inv::test {

// What went wrong in the run (an exit status other than 0, windows left
// open, stop boxes other than Ctrl-Break's), with the screen at its end;
// empty when nothing did.
std::vector<std::string> run_program_once(MonkeyKeys& keys);

}  // namespace inv::test

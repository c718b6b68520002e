/*
 * Runs the whole program once without a real terminal, fed by a MonkeyKeys, and returns what went
 * wrong as text, an empty list if nothing did.
 */
#include "monkey/monkey_run.h"

#include "platform/runtime/keyboard/keyboard.h"
#include "platform/runtime/procedures/procedures.h"
#include "platform/runtime/screen/window.h"
#include "shell/shell.h"
#include "support/harness.h"

namespace inv::test {

std::vector<std::string> run_program_once(MonkeyKeys& keys) {
  std::vector<std::string> faults;
  Headless h;
  rt::keyboard().set_source(&keys);
  keys.start_run(&h.clock());
  // The list of stop boxes grows over all runs of keys, so just those past this count are faults
  // of this run.
  const auto stop_boxes_before = keys.stop_boxes().size();
  int status = rt::run_program(rt::Procedure{"INV", shell::INV});
  if (status != 0) faults.push_back("the run ended with status " + std::to_string(status));
  if (!rt::window_stack().empty())
    faults.push_back(std::to_string(rt::window_stack().size()) + " windows were left open");
  for (auto i = stop_boxes_before; i < keys.stop_boxes().size(); ++i) faults.push_back("a stop box " + keys.stop_boxes()[i]);
  if (!faults.empty()) faults.push_back("the screen at the end:\n" + Headless::dump());
  return faults;
}

}  // namespace inv::test

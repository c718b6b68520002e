/*
 * Tries a key against the help and file monitor shortcuts: a match opens its window, sets the last
 * key to HANDLED and returns true, and another key gives false.
 */
#include "platform/kit/help.h"
#include "platform/kit/help_editor.h"
#include "platform/runtime/keyboard/keyboard.h"

namespace inv::kit {

bool AFTENT(int key) {
  if (key == keys::f(1))
    open_help_window("");
  else if (key == keys::alt_f(1) || key == keys::ctrl_f(1))
    edit_help_lines();
  else if (key == keys::f(8))
    show_file_monitor();
  else
    return false;
  rt::keyboard().set_last_key(keys::HANDLED);
  return true;
}

}  // namespace inv::kit

/*
 * Takes waiting keys until read_key_if_any gives 0; a cancelling key throws at once, leaving later
 * ones unread.
 */
#include "reports/family/keyboard_poll.h"

#include "platform/runtime/keyboard/keyboard.h"
#include "platform/runtime/keyboard/keys.h"

namespace inv::reports {

void poll_keyboard() {
  while (int key = rt::keyboard().read_key_if_any())
    if (key == keys::ESC || key == keys::CTRL_ESC) throw Interrupted{};
}

}  // namespace inv::reports

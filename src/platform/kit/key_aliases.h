#pragma once
// Alert keys of fields, the keystroke aliases, the last key and the keys
// the kit queues.
#include "platform/runtime/fields/fields.h"
#include "platform/runtime/keyboard/keyboard.h"

namespace inv::kit {

// Alert keys: PgUp, PgDn, Ctrl-PgUp, Ctrl-PgDn, 277-282, 290-603, 605-9999;
// with the flag also Esc and, in a one-row field, Up.
void STDALERTS(rt::FieldSet& fields, bool flag, bool one_row = true);
rt::KeyMap SAVE_ALIAS();
void REST_ALIAS(const rt::KeyMap& aliases);
void SETKCD(int code = 0);
void SETKEYCODE(int code);
void PRESS(int code);
int locator_delay_ms();              // the kit's locator delay (500 ms)

}  // namespace inv::kit

#pragma once
// The keyboard poll of the family's runs between records: every key waiting
// is read, and Esc or Ctrl+Esc interrupts the run.
namespace inv::reports {

struct Interrupted {};

// Throws Interrupted when Esc or Ctrl+Esc was among the keys waiting.
void poll_keyboard();

}  // namespace inv::reports

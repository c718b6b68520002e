/*
 * Thin services over the keyboard, a field set's alert keys and the process environment; the state
 * they change lives in those objects.
 */
#include "platform/kit/key_aliases.h"
#include "platform/kit/programs.h"
#include "platform/runtime/fields/fields.h"
#include "platform/runtime/keyboard/keyboard.h"

namespace inv::kit {

void STDALERTS(rt::FieldSet& fields, bool flag, bool one_row) {
  // Earlier alerts are dropped, so a caller's own additions must follow this call.
  fields.clear_alerts();
  fields.add_alert(keys::PGUP);
  fields.add_alert(keys::PGDN);
  fields.add_alert(keys::CTRL_PGUP);
  fields.add_alert(keys::CTRL_PGDN);
  fields.add_alert(277, 282);
  fields.add_alert(290, 603);
  // The ranges leave out 283 to 289 and 604, which therefore raise no alert from here.
  fields.add_alert(605, 9999);
  if (flag) {
    fields.add_alert(keys::ESC);
    if (one_row) fields.add_alert(keys::UP);
  }
}

// The map is returned by value, so later alias changes do not touch the saved copy.
rt::KeyMap SAVE_ALIAS() { return rt::keyboard().key_map(); }
void REST_ALIAS(const rt::KeyMap& aliases) { rt::keyboard().set_key_map(aliases); }

void SETKCD(int code) { rt::keyboard().set_last_key(code); }
void SETKEYCODE(int code) { rt::keyboard().set_last_key(code); }
void PRESS(int code) { rt::keyboard().press(code); }

std::string ENVIRONMENT(const std::string& name) {
  const char* v = std::getenv(name.c_str());
  // An unset variable and an empty one look the same to the caller.
  return v ? std::string(v) : std::string();
}

}  // namespace inv::kit

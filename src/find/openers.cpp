/*
 * Keeps one process-wide table of callbacks, which each hand_in replaces whole and open_record
 * searches by label, passing over empty callbacks.
 */
#include "find/openers.h"

namespace inv::find {

namespace {
Openers& handed_in() {
  static Openers o;
  return o;
}
}  // namespace

void hand_in(Openers openers) { handed_in() = std::move(openers); }

bool open_record(const std::string& file, int32_t id) {
  auto o = handed_in().find(file);
  if (o == handed_in().end() || !o->second) return false;
  o->second(id);
  return true;
}

}  // namespace inv::find

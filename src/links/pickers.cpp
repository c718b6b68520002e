/*
 * Keeps one program-wide set of callbacks, replaced whole by hand_in(); each picker runs its own
 * through run(), which turns an empty callback into a std::logic_error instead of
 * std::bad_function_call.
 */
#include "links/pickers.h"

#include <stdexcept>
#include <string>

namespace inv::links {

namespace {

Pickers& handed_in() {
  static Pickers p;
  return p;
}

void run(const std::function<void()>& table, const char* what) {
  if (!table) throw std::logic_error(std::string("no table to pick ") + what + " was handed in");
  table();
}

}  // namespace

void hand_in(Pickers pickers) { handed_in() = std::move(pickers); }

void item_table() { run(handed_in().item, "an item"); }
void policy_table() { run(handed_in().policy, "a policy"); }
void business_table() { run(handed_in().business, "a business"); }

}  // namespace inv::links

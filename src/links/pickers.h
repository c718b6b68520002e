#pragma once
// The tables that pick a record of the other side for a form: an item for a
// claim line, a policy for an item, a business for an item or a policy.
// Inventory and insurance do not call each other: each keeps its own tables,
// and the shell hands them in here before the first screen opens. Each runs
// its table; lookup mode is the caller's (engine::pick_with).
#include <functional>

namespace inv::links {

struct Pickers {
  std::function<void()> item;      // the items by type
  std::function<void()> policy;    // the policies by type
  std::function<void()> business;  // the businesses by name
};
void hand_in(Pickers pickers);

// Each throws std::logic_error when its table was not handed in.
void item_table();
void policy_table();
void business_table();

}  // namespace inv::links

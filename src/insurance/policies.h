#pragma once
// Insurance policies (INS): the policies that cover the inventory. Items
// refer to the policy that insures them by its identifier and keep a copy of
// its type.
#include <cstdint>
#include <string>

#include "engine/form/form_request.h"

namespace inv::insurance {

void INSTU();  // "Insurance List": the policies with their monthly cost and its total
engine::FormResult INSF(const engine::FormRequest& request);  // the policy form, called by INSTU
// "Insurance": picks a policy for a caller in lookup mode (G.ACTION 4); it
// adds, changes and deletes nothing.
void INSLU();

// Of the policy in the INS buffer: its premium spread over its term, per
// month (0 while a date is missing or the term is not positive), and whether
// it expired before today (a policy without an expiration date never does).
double monthly_cost();
bool expired();

// The write rule of a changed policy, in its transaction: every item the
// policy insures takes its type, with the progress shown; 0, a file error
// code, or kit::STOPPED when Esc stopped it.
int retype_policy_items(int32_t policy, const std::string& type);

}  // namespace inv::insurance

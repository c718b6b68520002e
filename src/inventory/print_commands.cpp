/*
 * Answers each print command with a message box that names the report as not available; no record
 * is read and nothing is printed.
 */
#include "inventory/print_commands.h"

#include "platform/kit/boxes.h"

namespace inv::inventory::print {

void INVTR() { kit::MESSAGE("The inventory report is not available yet."); }
void INVINSTR() { kit::MESSAGE("The insured items report is not available yet."); }
void COMRT() { kit::MESSAGE("The business list report is not available yet."); }
void DATRT() { kit::MESSAGE("The dated-task report is not available yet."); }

}  // namespace inv::inventory::print

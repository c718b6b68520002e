#pragma once
// Editing the help lines of the current procedure and label in place, and
// the monitor of the record files the kit knows.
namespace inv::kit {

void edit_help_lines();
void show_file_monitor();

}  // namespace inv::kit

#pragma once
// Help lines at the foot of the screen, the help pages file, the help
// window and the keys every procedure hands to the kit (F1, Alt-F1, F8).
#include <string>

#include "platform/runtime/records/record_file.h"

namespace inv::kit {

// Up to three help lines of the current procedure and the label, from the help
// pages file, at the foot of the screen.
void LOGIXHELP(const std::string& label);
int help_line_count();            // h: rows the help lines take (0..3)
void set_help_line_count(int h);
// The help pages file (logical name "DAD_Help").
rt::RecordFile& help_pages_file();
// The help window's text file ("ZUL.HLP") and the page to open (empty: the
// current procedure's page).
void set_help_window_file(const std::string& path);
const std::string& help_window_file();
void open_help_window(const std::string& page);
// A field or procedure may name the page F1 opens instead of its own.
void set_help_page_override(const std::string& page);
// F1 help window, Alt-F1 and Ctrl-F1 help line editing, F8 open-file monitor.
// Sets the last key to 9999 and returns true when it took the key.
bool AFTENT(int key);

}  // namespace inv::kit

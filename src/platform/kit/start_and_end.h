#pragma once
// The kit's start and end: what INIT_ZUV sets up, the end-of-program
// steps, the base screen and the report work-file name.
#include <functional>
#include <string>

#include "platform/runtime/procedures/procedures.h"

namespace inv::kit {

// Colour map, mouse, key aliases (F2, F7, F9, F10), the end-of-program
// procedure, the file table (through the registered C_FILMGR) and the report
// work-file name.
void INIT_ZUV();
// Closes the base screen, runs the closing screen, closes the kit's files.
void PROGEXIT();
// The program's own pieces the kit calls: its closing screen, its
// end-of-program procedure (CKBREAK) and its file table (C_FILMGR).
void set_exit_screen(std::function<void()> exit_scr);
void set_break_procedure(rt::Procedure ckbreak);
void set_file_table(std::function<void(int operation, int file_number)> c_filmgr);
// Runs the registered file table (C_FILMGR) for one file, or every file with 0.
void call_file_table(int operation, int file_number);
// The base screen that CALLBASE opens and PROGEXIT closes when still open.
void open_base_screen();
void close_base_screen();
bool base_screen_open();

// A file that comes with the program (resource: its path under resources/),
// written to path unless a file of that name exists; readable by its owner
// only, and never left half written.
void write_missing_resource(const std::string& resource, const std::string& path);

// Report work file: "ZUV" + 1000..9999 + ".TMP", created empty and exclusively
// at start-up so that no other file is ever overwritten.
std::string& report_work_file();  // the global 30-character name (trailing blanks allowed)

}  // namespace inv::kit

#pragma once
// The application kit: the services every procedure stands on (start and end,
// file manager, help lines and help window, pop-ups, buttons and mouse, colour
// sets, key aliases, idle display). Names are the kit's own service names.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/runtime/fields/fields.h"
#include "platform/runtime/keyboard/keyboard.h"
#include "platform/runtime/procedures/procedures.h"
#include "platform/runtime/records/record_file.h"
#include "platform/runtime/screen/window.h"

namespace inv::kit {

// ---- Help context: the current procedure name and help label -------------
struct HelpContext {
  std::string procedure;
  std::string label;
};
HelpContext& help_context();

// ---- Start and end ---------------------------------------------------------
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

// Report work file: "ZUV" + 1000..9999 + ".TMP", created empty and exclusively
// at start-up so that no other file is ever overwritten.
std::string& report_work_file();  // the global 30-character name (trailing blanks allowed)

// ---- File manager -----------------------------------------------------------
// A handle per procedure; a file opened once however many procedures ask;
// CFM_EXIT closes what a handle opened; CFM_SAVE and CFM_REOPEN close every
// open file around a child program and bring each back to its position.
int CFM_INIT(const std::string& procedure);
// Opens the file unless it is open (creating it when missing where its layout
// says so). A failure goes to WARNFS.
void CFM_CHECK(rt::RecordFile& file, const std::string& logical_name, int handle, const std::string& procedure);
void CFM_EXIT(const std::string& procedure, int handle);
void CFM_SAVE();
void CFM_REOPEN();
// The service's operation on one file of the table (C_FILMGR calls it):
// 0 make known, 1 reopen at the remembered position, 2 remember position and
// count, 3 close, 4 deliver the disk name.
std::string CFM_FILE(rt::RecordFile& file, const std::string& label, int operation, int file_number);
// The files the service knows, by number (for the F8 monitor).
struct KnownFile {
  int number;
  std::string label;
  rt::RecordFile* file;
};
const std::vector<KnownFile>& known_files();

// ---- Help lines and help window --------------------------------------------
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

// ---- Keys --------------------------------------------------------------------
// Alert keys: PgUp, PgDn, Ctrl-PgUp, Ctrl-PgDn, 277-282, 290-603, 605-9999;
// with the flag also Esc and, in a one-row field, Up.
void STDALERTS(rt::FieldSet& fields, bool flag, bool one_row = true);
rt::KeyMap SAVE_ALIAS();
void REST_ALIAS(const rt::KeyMap& aliases);
void SETKCD(int code = 0);
void SETKEYCODE(int code);
void PRESS(int code);

// ---- Pop-ups -------------------------------------------------------------------
void MESSAGE(const std::string& text);          // waits for Enter (or Esc)
int CONFIRM(const std::string& question);       // 1 Enter / Ctrl-Enter, 0 Esc / Ctrl-Esc
// A yes/no box: 1 yes (Enter), 0 no (Esc), -1 cancelled (Ctrl-Esc).
int ASK(const std::string& question);
// Month calendar: arrows by day and week, PgUp/PgDn by month, Enter picks,
// Esc leaves. Dates from 1 January 1801 to 31 December 2099. True if picked.
bool POPDATE(int32_t& date);
// The date-field service of forms: Grey + and Grey - move the date by one day
// within the calendar's range, F5 opens the calendar. True when it took key.
bool date_field_key(int key, int32_t& date);
// Stop box with a file error's text, then the end of the program (Esc: through
// CKBREAK, Enter: straight to PROGEXIT).
[[noreturn]] void WARNFS(const std::string& text);

// ---- Buttons and mouse --------------------------------------------------------
void set_button_row(int row);   // screen row DRAWBUTTON draws on
int button_row();
// Draws a button and moves column past it (leftwards: column is its right end).
// "~" marks the hot letter; captions joined by "\xB3" (│) draw as one group of
// buttons. key: the key a press stands for, 0 to take it from the caption.
void DRAWBUTTON(const std::string& caption, int& column, bool leftwards = false, int key = 0);
void clear_buttons();
// The buttons a screen drew, kept while another screen draws its own over
// them: a ButtonLayer saves them on opening (starting with none) and puts
// them back when it goes. Meanwhile a button of a screen below still works
// where it can still be seen (the main window's Quit and Help under a table).
struct DrawnButton {
  std::string caption;  // as given, "~" before the hot letter
  int row = 0, col = 0, width = 0;
  int key = 0;          // given when drawn; 0: by caption
};
class ButtonLayer {
 public:
  ButtonLayer();
  ~ButtonLayer();
  ButtonLayer(const ButtonLayer&) = delete;
  ButtonLayer& operator=(const ButtonLayer&) = delete;

 private:
  std::vector<DrawnButton> saved_;
};
// The first column at or after col on row where a button begins (81: none),
// and the column after the last button that ends before col (1: none).
int button_start_after(int row, int col);
int button_end_before(int row, int col);
// "F" forms, "T" tables, "M" menus: the key a left press on a button stands
// for, 0 none. action: the caller's request code (G.ACTION at entry): 4 makes
// a table's "Done" Enter, 3 makes a form's "OK" Enter.
int GETICONS(const std::string& mode, int action = 0);
// Radio buttons: the options one a row from (row, col) of the window, option
// `chosen` (from 1) marked.
void RADIOB(const rt::Window& w, int row, int col, const std::vector<std::string>& options, int chosen);

bool FFMSEPRESENT();
int FFBTNPRS();                       // button of the last press, 0 none
int FLBTNPRSROW();                    // row of the last press
int FLBTNPRSCOL();
bool FFBTNPRSIN(int row, int col, int rows, int cols, int button = 1);
std::string FSBTNPRSICON(int button = 1);  // caption of the button pressed
void CLEARBTNPRS();
void SHOWMSEPTR();
void HIDEMSEPTR();
void POSMSEPTR(int row, int col);
void SETPTRLIMIT(int row, int col, int rows, int cols);
int FLMSEPTRROW();
int FLMSEPTRCOL();
bool FFSHIFTSTATE(int mask = 1);
int double_click_ms();               // the kit's double-click interval (200 ms)
int locator_delay_ms();              // the kit's locator delay (500 ms)

// ---- Menus -----------------------------------------------------------------------
struct MenuItem {
  char hot = ' ';
  // Colours as colour(fg, bg) gives them.
  rt::Attr hot_attr = 0, text_attr = 0;                  // not current
  rt::Attr current_hot_attr = 0, current_text_attr = 0;  // current
  int row = 1, col = 1;  // screen coordinates of its first character
  int width = 0;
  std::string text;
};
// Paints the items, item `current` (1-based) as current.
void SHOWOPTIONS(const std::vector<MenuItem>& items, int count, int current);

// ---- Colours, environment, programs ----------------------------------------------
// Loads the named set from the colour file and applies it; a name the file
// does not hold (such as "DOS") leaves the display's standard colours.
void LPMCOLOR(int mode, const std::string& set_name);
void SETPAL(int colour, int red, int green, int blue);
// The colour map chosen at start ("MONO" or "RMVGA" in LPMVID): every colour
// the program asks for goes through it.
rt::Attr colour(int fg, int bg);
std::string ENVIRONMENT(const std::string& name);
// Runs a command with the kit's files closed, the screen saved and restored.
int LPMRUN(const std::vector<std::string>& argv);

// ---- Idle display -------------------------------------------------------------------
// The form message line (30 characters at row 22, column 51) while the help
// label is "DididForm"; date, time and free memory on row 1.
void ZUV_IDLE();
std::string& message_line();

}  // namespace inv::kit

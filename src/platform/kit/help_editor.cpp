/*
 * Lets the user edit the three help lines at the foot of the screen, and shows a table of the
 * record files the kit knows. The editor copies the stored page into local variables, works on
 * those, and calls store_page only if a storing key ended the editing. store_page then reads the
 * record afresh to choose between changing and adding. Both ways out finish by drawing the help
 * lines again.
 */
#include "platform/kit/help_editor.h"

#include <algorithm>
#include <cstdio>

#include "platform/kit/boxes.h"
#include "platform/kit/colours.h"
#include "platform/kit/file_manager.h"
#include "platform/kit/help.h"
#include "platform/kit/help_context.h"
#include "platform/kit/help_lines.h"
#include "platform/kit/kit_files.h"
#include "platform/kit/kit_help.h"
#include "platform/kit/open_for_now.h"
#include "platform/runtime/fields/fields.h"
#include "platform/runtime/keyboard/keyboard.h"
#include "platform/runtime/records/record_file.h"
#include "platform/runtime/screen/window.h"
#include "platform/runtime/values/clock.h"

namespace inv::kit {

namespace {
// Stores the three lines as the page of procedure and label: 0 or the file's error.
int store_page(const std::string& procedure, const std::string& label, const rt::Str<79>& l1,
               const rt::Str<79>& l2, const rt::Str<77>& l3) {
  rt::RecordFile& file = help_pages_file();
  OpenForNow help(file, true);
  if (!help.ok()) return file.error();
  LDH.PROCNAME = procedure;
  LDH.LABELNAME = label;
  // The keyed read fills LDH with the stored page, so fields not set below, such as its colours,
  // keep their values when it is put back.
  file.get(HelpPageRecord::K_HELP);
  bool exists = file.error() == 0;
  if (!exists) {
    // Clearing empties the whole record, so both key fields are filled in again; a new page also
    // needs its colours.
    file.clear();
    LDH.PROCNAME = procedure;
    LDH.LABELNAME = label;
    LDH.COLORFG = HELP_FG;
    LDH.COLORBG = HELP_BG;
  }
  LDH.LINE1 = l1;
  LDH.LINE2 = l2;
  LDH.LINE3 = l3;
  LDH.UPDATED = rt::clock().today();
  if (exists)
    file.put();
  else
    file.add();
  return file.error();
}
}  // namespace

void edit_help_lines() {
  const std::string procedure = help_context().procedure;
  // The page edited is the one whose lines are on screen; the context's label serves only when no
  // shown label is known.
  const std::string label = shown_help_label().empty() ? help_context().label : shown_help_label();
  rt::Str<79> line1, line2;
  rt::Str<77> line3;
  {
    // The file is held only for this read, not while the user types. The texts are copied out of
    // the shared LDH buffer; without a stored page the three lines start blank.
    OpenForNow help(help_pages_file(), false);
    if (help.ok()) {
      LDH.PROCNAME = procedure;
      LDH.LABELNAME = label;
      help_pages_file().get(HelpPageRecord::K_HELP);
      if (help_pages_file().error() == 0) {
        line1 = LDH.LINE1;
        line2 = LDH.LINE2;
        line3 = LDH.LINE3;
      }
    }
  }
  bool store = false;
  {
    // The line above says what editing is and how it ends.
    rt::Window hint(rt::SCREEN_ROWS - 3, 1, 1, rt::SCREEN_COLS, colour(0, 3));
    hint.show(1, 2, "Editing the help lines:  Ctrl+Enter or F2 stores them,  Esc leaves them as they were");
    rt::Window w(rt::SCREEN_ROWS - 2, 1, 3, rt::SCREEN_COLS, colour(15, 1));
    rt::FieldSet fields(w);
    const rt::Attr shown = colour(15, 1), edited = colour(14, 4);
    fields.add(rt::Field{1, 1, rt::Picture::text(79), rt::VarRef(line1), shown, edited});
    fields.add(rt::Field{2, 1, rt::Picture::text(79), rt::VarRef(line2), shown, edited});
    fields.add(rt::Field{3, 1, rt::Picture::text(77), rt::VarRef(line3), shown, edited});
    fields.add_alert(keys::CTRL_ENTER);
    fields.add_alert(keys::CTRL_ESC);
    fields.display();
    fields.select(1);
    for (;;) {
      rt::AcceptResult r = fields.accept();
      int n = r.field;
      // Enter stores only from the third line; on the first two it moves down like the other keys.
      if (r.key == keys::CTRL_ENTER || (r.key == keys::ENTER && n == 3)) {
        // Must come before the block ends, while the field set still exists, so that line1 to
        // line3 hold what was typed.
        fields.update();
        store = true;
        break;
      }
      if (r.key == keys::ESC || r.key == keys::CTRL_ESC) break;
      if (r.key == keys::UP || r.key == keys::SHIFT_TAB)
        fields.select(n > 1 ? n - 1 : 1);
      else
        fields.select(n < 3 ? n + 1 : 3);
    }
  }
  // Stored after the editing windows have gone, so an error message does not open over them.
  if (store) {
    int error = store_page(procedure, label, line1, line2, line3);
    if (error) MESSAGE("The help lines could not be stored: " + rt::error_text(error));
  }
  LOGIXHELP(label);
}

void show_file_monitor() {
  const auto& files = known_files();
  KitHelp help("Monitor");
  // Three files give 8 rows, with the files on rows 3 to 5. From 17 files on the window stays at
  // 22 rows.
  const int rows = std::min(static_cast<int>(files.size()), 17) + 5;
  rt::Window w(2, 12, rows, 56, colour(0, 3), rt::Frame::Double);
  w.show(1, 3, " Record files ", colour(15, 3));
  w.show(2, 3, "No. File         Open      Records  Error", colour(1, 3));
  int row = 3;
  for (const auto& f : files) {
    // Keeps the list clear of the last two rows; in the largest window it ends on row 20, so 18
    // files show and the rest are left out.
    if (row > rows - 2) break;
    char line[64];
    bool open = f.file && f.file->is_open();
    int error = f.file ? f.file->error() : 0;
    // Only an open file is asked for its record count; a closed or null one shows a dash.
    std::string records = open ? std::to_string(f.file->records()) : std::string("-");
    // Labels are padded or cut to 12 characters so that the columns stay under their headings.
    std::snprintf(line, sizeof line, "%3d %-12.12s %-5s %12s  %5d", f.number, f.label.c_str(), open ? "yes" : "no",
                  records.c_str(), error);
    w.show(row++, 3, line);
  }
  if (files.empty()) w.show(3, 3, "No record files are known.");
  w.show(rows, 3, " Esc=close ", colour(15, 3));
  rt::screen().hide_cursor();
  for (;;) {
    int key = rt::keyboard().wait_key();
    if (key == keys::ESC || key == keys::CTRL_ESC || key == keys::ENTER) return;
  }
}

}  // namespace inv::kit

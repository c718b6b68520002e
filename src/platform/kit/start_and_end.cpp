#include <filesystem>
#include <memory>

#include "platform/kit/boxes.h"
#include "platform/kit/colour_sets.h"
#include "platform/kit/colours.h"
#include "platform/kit/damaged_kit_files.h"
#include "platform/kit/file_manager.h"
#include "platform/kit/help.h"
#include "platform/kit/help_lines.h"
#include "platform/kit/kit_files.h"
#include "platform/kit/programs.h"
#include "platform/kit/rebuild_progress_line.h"
#include "platform/kit/start_and_end.h"
#include "platform/kit/work_file.h"
#include "platform/runtime/os/new_files.h"
#include "platform/runtime/os/paths.h"
#include "platform/runtime/keyboard/keyboard.h"
#include "platform/runtime/procedures/procedures.h"
#include "platform/runtime/records/reconnect_question.h"
#include "platform/runtime/records/record_file.h"
#include "platform/runtime/screen/window.h"
#include "platform/runtime/values/strings.h"
#include "resources/resources.h"

namespace inv::kit {

namespace {

// How long a write waits for another copy of the program before the box
// that offers to wait on.
constexpr int BUSY_WAIT_MS = 2000;
std::function<void()> exit_screen;
rt::Procedure break_procedure;
std::function<void(int, int)> file_table;
std::unique_ptr<rt::Window> base_screen;

// The record files name their folder DATA, Data or data, which are one
// folder; a new working directory gets it as DATA, the way people look for it.
void make_data_folder() {
  std::error_code ec;
  if (std::filesystem::exists(rt::dos_path("DATA"), ec)) return;
  rt::make_private_folders("DATA");
}

// A missing colour file is made from the default sets, so a new folder works.
void write_missing_colour_file() {
  rt::RecordFile& file = colour_file();
  if (file.is_open()) return;
  file.open();
  if (file.error() == 0) {
    file.close();
    return;
  }
  if (file.error() != rt::error_code::FILE_NOT_FOUND) return;
  file.create();
  if (file.error() != 0) return;
  file.open();
  if (file.error() != 0) return;
  for (const auto& set : default_colour_sets()) {
    file.clear();
    YCM.SETNAME = set.name;
    for (std::size_t i = 0; i < 16; ++i)
      YCM.G_COLOR[i] = ColourSetRecord::Colour{set.palette[i].r, set.palette[i].g, set.palette[i].b};
    file.add();
  }
  file.close();
}
}  // namespace

void write_missing_resource(const std::string& resource, const std::string& path) {
  std::error_code ec;
  if (path.empty() || std::filesystem::exists(path, ec)) return;
  for (const auto& r : resources::all())
    if (r.path == resource) {
      // A file that cannot be written is missed where it is used (the help window shows none).
      rt::write_private_file(path, r.data);
      return;
    }
}

void set_exit_screen(std::function<void()> exit_scr) { exit_screen = std::move(exit_scr); }
void set_break_procedure(rt::Procedure ckbreak) { break_procedure = std::move(ckbreak); }
void set_file_table(std::function<void(int operation, int file_number)> c_filmgr) { file_table = std::move(c_filmgr); }
void call_file_table(int operation, int file_number) {
  if (file_table) file_table(operation, file_number);
}

void open_base_screen() {
  if (!base_screen) base_screen = std::make_unique<rt::Window>(22, 1, 4, rt::SCREEN_COLS, colour(7, 0));
}
void close_base_screen() { base_screen.reset(); }
bool base_screen_open() { return base_screen != nullptr; }

std::string& report_work_file() {
  static std::string name;
  return name;
}

void INIT_ZUV() {
  // The first file opened may have its keys made again: a large one shows how far.
  show_rebuilds_on_screen();
  set_monochrome(rt::upper(rt::clip(ENVIRONMENT("LPMVID"))) == "MONO");
  rt::keyboard().set_mouse_present(true);
  rt::keyboard().map_key(keys::f(2), keys::CTRL_ENTER);
  rt::keyboard().map_key(keys::f(7), keys::CTRL_ESC);
  rt::keyboard().map_key(keys::f(9), keys::CTRL_HOME);
  rt::keyboard().map_key(keys::f(10), keys::CTRL_END);
  if (break_procedure) rt::set_end_procedure(break_procedure);
  rt::keyboard().set_before_wait([] { rt::RecordFile::release_all_reads(); });
  // Another copy writing for longer than a moment never ends the program:
  // the user is asked whether to wait on.
  rt::RecordFile::set_busy_timeout(BUSY_WAIT_MS);
  rt::RecordFile::set_busy_prompt(BUSY);
  // A lost server connection waits in a box for the server, over whatever
  // form the user is in, and its edit stays there.
  rt::set_reconnect_question([](const std::string& why) {
    return CONFIRM(why + ". Enter: connect again. Esc: give up") == 1;
  });
  make_data_folder();
  const std::vector<std::string> set_aside = set_aside_damaged_kit_files();
  write_missing_colour_file();
  write_missing_resource("ZUL.HLP", help_window_file());
  seed_help_pages();
  for (const std::string& line : set_aside) MESSAGE(line);
  call_file_table(0, 0);
  // A name of its own for this run, held until the end.
  report_work_file().clear();
  claim_work_file();
}

void PROGEXIT() {
  // However PROGEXIT was reached (the end chain, or WARNFS restarting into
  // it), the program stops when it returns: nothing may run it a second time.
  rt::clear_end_procedure();
  close_base_screen();
  // The program is ending already: a quit from the stop box (Ctrl-Break) or
  // an order to end while the closing screen waits must still close the files.
  try {
    if (exit_screen) exit_screen();
  } catch (const rt::EndRequest&) {
  }
  CFM_EXIT("C_FilMgr", 1);
  for (const auto& f : known_files())
    if (f.file && f.file->is_open()) f.file->close();
  for (rt::RecordFile* f : {&help_pages_file(), &colour_file()})
    if (f->is_open()) f->close();
  release_work_file();
}

}  // namespace inv::kit

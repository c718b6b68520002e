/*
 * Starts the program, runs it through MAIN and arranges what happens at its end. INV gives the kit
 * its procedures and tables before INIT_ZUV, then CALLBASE opens the base screen and runs MAIN on
 * it. A return from MAIN and a break both name the same end procedure, and a shared flag tells it
 * whether there was a break.
 */
#include "data/file_table.h"
#include "platform/kit/file_manager.h"
#include "platform/kit/help.h"
#include "platform/kit/help_context.h"
#include "platform/kit/idle.h"
#include "platform/kit/mouse.h"
#include "platform/kit/start_and_end.h"
#include "platform/kit/kit_files.h"
#include "platform/runtime/keyboard/keyboard.h"
#include "platform/runtime/procedures/procedures.h"
#include "shell/shell.h"

namespace inv::shell {

namespace {

constexpr int IDLE_INTERVAL_MS = 500;

}  // namespace

void name_idle_procedure() { rt::keyboard().set_idle(kit::ZUV_IDLE, IDLE_INTERVAL_MS); }

uint8_t& ended_from_inside() {
  static uint8_t flag = 0;
  return flag;
}

void INV() {
  ended_from_inside() = 0;
  kit::set_help_window_file("ZUL.HLP");
  kit::help_context() = kit::HelpContext{"", "Global"};
  name_idle_procedure();
  kit::set_break_procedure(rt::Procedure{"CKBREAK", CKBREAK});
  kit::set_exit_screen(EXIT_SCR);
  kit::set_file_table(data::C_FILMGR);
  hand_in_pickers();
  kit::INIT_ZUV();
  // Named again now that INIT_ZUV has run, so that the kit's idle procedure at 500 ms holds
  // whatever that call did.
  name_idle_procedure();
  CALLBASE();
  kit::help_context() = kit::HelpContext{"", "Global"};
}

void CALLBASE() {
  kit::open_base_screen();
  kit::help_pages_disk_name() = "DAD_HELP.dat";
  kit::CFM_CHECK(kit::help_pages_file(), "DAD_Help", kit::CFM_INIT("INV"), "INV");
  MAIN();
  rt::set_end_procedure(rt::Procedure{"PROGEXIT", PROGEXIT});
  kit::close_base_screen();
}

void CKBREAK() {
  ended_from_inside() = 1;
  rt::set_end_procedure(rt::Procedure{"PROGEXIT", PROGEXIT});
}

void PROGEXIT() {
  kit::PROGEXIT();
  // INV sets the flag to 0 and CKBREAK to 1, so the pointer is hidden here after a break but not
  // after a plain return from MAIN.
  if (kit::FFMSEPRESENT() && ended_from_inside() == 1) kit::HIDEMSEPTR();
}

void EXIT_DOS() {}

}  // namespace inv::shell

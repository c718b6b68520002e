#pragma once
// The application shell: start-up, the end-of-program chain and the menus.
#include <cstdint>

namespace inv::shell {

// The program's main procedure (the run time starts it).
void INV();
// Opens the base screen and the help pages file, then runs MAIN.
void CALLBASE();
// The menu bar, with the start-up set-up before its loop.
void MAIN();
// End-of-program procedures.
void CKBREAK();
void PROGEXIT();
// "Exit this Program?" restarts into it: the program has ended normally.
void EXIT_DOS();
// The closing window.
void EXIT_SCR();

// The pull-down menus.
void LISTM();
void INVM();
void RPTM();
void SETUPM();
void DOCM();
void QUIT2DOS();

// Set to 1 by CKBREAK: the program ended from inside (a stop box, a restart).
uint8_t& ended_from_inside();

// Names the kit's idle procedure to the keyboard, every half second.
void name_idle_procedure();
// Hands the tables that pick an item, a policy or a business to the forms of
// the other side (links/pickers.h).
void hand_in_pickers();

}  // namespace inv::shell

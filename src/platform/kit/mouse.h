#pragma once
// The mouse: where and how the last press came, and the pointer.
#include <string>

namespace inv::kit {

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

}  // namespace inv::kit

#pragma once
// Push buttons: drawn on a screen row, pressed with the mouse, layered
// under the screens that open over them.
#include <string>
#include <vector>

#include "platform/runtime/screen/window.h"

namespace inv::kit {

void set_button_row(int row);   // screen row DRAWBUTTON draws on
int button_row();
// Draws a button and moves column past it (leftwards: column is its right end).
// "~" marks the hot letter; captions joined by "│" draw as one group of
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

}  // namespace inv::kit

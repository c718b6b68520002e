#pragma once
// The window stack. Opening a window saves the cells it covers and paints its
// background and frame; closing restores them. Windows are RAII objects, so any
// way out of a procedure (return, restart, end of program) closes its screens
// in the right order.
#include <optional>
#include <string_view>
#include <vector>

#include "platform/runtime/screen/screen.h"

namespace inv::rt {

enum class Frame : uint8_t {
  None,
  Single,       // ┌─┐│└┘
  Double,       // ╔═╗║╚╝
  SingleDouble, // single lines at the top and left, double at the right and bottom
  Block,        // full blocks
};

// Draws a frame around the area (screen coordinates) in the given colours.
void draw_frame(Screen& s, const Rect& area, Frame frame, Attr attr);

class Window {
 public:
  // Screen position of the top left corner, size, colours; the area is filled
  // with blanks in attr unless fill is false, and framed along its edge.
  Window(int row, int col, int rows, int cols, Attr attr, Frame frame = Frame::None, bool fill = true);
  explicit Window(const Rect& area, Attr attr, Frame frame = Frame::None, bool fill = true);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // A window of rows x cols placed one row below the cursor at its column,
  // moved left or up where it would not fit on the screen.
  static Rect below_cursor(int rows, int cols);

  const Rect& area() const { return area_; }
  int row() const { return area_.row; }
  int col() const { return area_.col; }
  int rows() const { return area_.rows; }
  int cols() const { return area_.cols; }
  Attr attr() const { return attr_; }

  // All positions below are window coordinates: row 1, column 1 is the
  // window's top left corner. Text (UTF-8) is clipped to the window; a
  // character is a code page 437 byte.
  void show(int row, int col, std::string_view text) const;
  void show(int row, int col, std::string_view text, Attr attr) const;
  void put_char(int row, int col, uint8_t ch, Attr attr) const;
  void blank() const;
  void blank(int row, int col, int rows, int cols) const;
  void blank(int row, int col, int rows, int cols, Attr attr) const;
  void recolour(int row, int col, int rows, int cols, Attr attr) const;
  void scroll(int row, int col, int rows, int cols, int lines) const;
  void frame(int row, int col, int rows, int cols, Frame frame) const;
  void frame(int row, int col, int rows, int cols, Frame frame, Attr attr) const;
  void place_cursor(int row, int col) const;
  // Screen coordinates of a window position; an area is cut to the window.
  int screen_row(int row) const { return area_.row + row - 1; }
  int screen_col(int col) const { return area_.col + col - 1; }
  Rect to_screen(int row, int col, int rows, int cols) const;

 private:
  Rect area_;
  Attr attr_;
  std::vector<Cell> saved_;
};

// The open windows, bottom first.
const std::vector<const Window*>& window_stack();
const Window* top_window();

}  // namespace inv::rt

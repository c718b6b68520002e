/*
 * Draws push buttons and turns mouse presses on them into keys. DRAWBUTTON() paints on the row
 * kept in row_of_buttons and records the button in the current list, where GETICONS() and
 * FSBTNPRSICON() look up the mouse position. A ButtonLayer sets that list aside while another
 * screen draws its own, and lower_layers() keeps it searchable. Layers must therefore end in the
 * reverse order of their opening, and recorded buttons stay pressable until clear_buttons() or a
 * change of layer.
 */
#include <algorithm>
#include <cctype>

#include "platform/kit/buttons.h"
#include "platform/kit/colours.h"
#include "platform/kit/mouse.h"
#include "platform/runtime/keyboard/keyboard.h"
#include "platform/runtime/screen/window.h"
#include "platform/runtime/text/graphemes.h"
#include "platform/runtime/values/strings.h"

namespace inv::kit {

namespace {
using Button = DrawnButton;

std::vector<Button>& buttons() {
  static std::vector<Button> b;
  return b;
}
int row_of_buttons = 1;

// Between buttons drawn as one group.
constexpr std::string_view SEPARATOR = "│";

// Splits "~Tag all│~Untag all" into its captions.
std::vector<std::string> captions_of(const std::string& caption) {
  std::vector<std::string> parts;
  std::string_view rest = caption;
  for (std::size_t at; (at = rest.find(SEPARATOR)) != std::string_view::npos; rest.remove_prefix(at + SEPARATOR.size()))
    parts.emplace_back(rest.substr(0, at));
  parts.emplace_back(rest);
  return parts;
}

std::string shown_text(const std::string& caption) {
  std::string s;
  for (char c : caption)
    if (c != '~') s += c;
  return s;
}

// Position of the hot letter in the shown text, -1 none.
int hot_index(const std::string& caption) {
  // The offset of the first ~ is also the letter's offset in the shown text: "add ~Batch" gives 4,
  // the B of "add Batch". A ~ at the very end marks nothing.
  std::size_t t = caption.find('~');
  if (t == std::string::npos || t + 1 >= caption.size()) return -1;
  return static_cast<int>(t);
}

// Draws one button at col: " text " with the hot letter highlighted.
void paint(const std::string& caption, int row, int col) {
  std::string text = " " + shown_text(caption) + " ";
  rt::screen().put(row, col, text, colour(0, 7));
  int hot = hot_index(caption);
  if (hot >= 0) {
    // The hot letter is painted over the text already drawn, one column further right for the
    // leading blank, and as a whole grapheme so that a multi-byte letter is not cut.
    const std::string_view rest = std::string_view(caption).substr(static_cast<std::size_t>(hot) + 1);
    const int at = rt::len(shown_text(caption.substr(0, static_cast<std::size_t>(hot))));
    rt::screen().put(row, col + 1 + at, rest.substr(0, rt::text::next_grapheme(rest, 0)), colour(4, 7));
  }
}

int width_of(const std::string& caption) { return rt::len(shown_text(caption)) + 2; }

// The buttons of the screens below the current one, topmost last.
std::vector<const std::vector<Button>*>& lower_layers() {
  static std::vector<const std::vector<Button>*> l;
  return l;
}

// A button of a screen below still works where it can still be seen.
bool visible(const Button& b) {
  return rt::screen().text(b.row, b.col, b.width) == " " + shown_text(b.caption) + " ";
}

// Newest first, so where two buttons overlap the one drawn last wins. The right edge is exclusive:
// col 10 with width 6 covers 10 to 15.
const Button* hit(const std::vector<Button>& layer, int row, int col, bool must_be_visible) {
  for (auto it = layer.rbegin(); it != layer.rend(); ++it)
    if (row == it->row && col >= it->col && col < it->col + it->width && (!must_be_visible || visible(*it)))
      return &*it;
  return nullptr;
}

const Button* pressed_button() {
  const auto& m = rt::keyboard().mouse();
  if (m.button == 0) return nullptr;
  if (const Button* b = hit(buttons(), m.row, m.col, false)) return b;
  const auto& lower = lower_layers();
  for (auto it = lower.rbegin(); it != lower.rend(); ++it)
    if (const Button* b = hit(**it, m.row, m.col, true)) return b;
  return nullptr;
}
}  // namespace

void set_button_row(int row) { row_of_buttons = row; }
int button_row() { return row_of_buttons; }
void clear_buttons() { buttons().clear(); }

ButtonLayer::ButtonLayer() : saved_(std::move(buttons())) {
  buttons().clear();
  // The address stays in the list until the destructor runs, so a layer must not be copied or
  // moved.
  lower_layers().push_back(&saved_);
}

ButtonLayer::~ButtonLayer() {
  auto& lower = lower_layers();
  lower.erase(std::remove(lower.begin(), lower.end(), &saved_), lower.end());
  buttons() = std::move(saved_);
}

int button_start_after(int row, int col) {
  int first = rt::SCREEN_COLS + 1;
  for (const Button& b : buttons())
    if (b.row == row && b.col >= col && b.col < first) first = b.col;
  return first;
}

int button_end_before(int row, int col) {
  int end = 1;
  for (const Button& b : buttons())
    if (b.row == row && b.col + b.width <= col && b.col + b.width > end) end = b.col + b.width;
  return end;
}

void DRAWBUTTON(const std::string& caption, int& column, bool leftwards, int key) {
  std::vector<std::string> parts = captions_of(caption);
  int total = -1;
  for (const auto& p : parts) total += width_of(p) + 1;
  // The total holds the widths and the separators between them. "~Tag all│~Untag all" is 9 + 1 +
  // 11 = 21 wide: leftwards from column 80 it covers 60 to 80, and column becomes 58, which leaves
  // 59 blank before the next button.
  int col = leftwards ? column - total + 1 : column;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::string& p = parts[i];
    if (i > 0) {
      rt::screen().put(row_of_buttons, col, SEPARATOR, colour(0, 7));
      ++col;
    }
    paint(p, row_of_buttons, col);
    // The given key applies only to a lone button; those of a group get 0 and are told apart by
    // caption.
    buttons().push_back(Button{p, row_of_buttons, col, width_of(p), parts.size() == 1 ? key : 0});
    col += width_of(p);
  }
  column = leftwards ? column - total - 1 : column + total + 1;
}

int GETICONS(const std::string& mode, int action) {
  const Button* b = pressed_button();
  if (!b || rt::keyboard().mouse().button != 1) return 0;
  if (b->key) return b->key;
  // The ~ stays in the comparison: "Add" in a table gives Ins, while "~Add" matches no name here
  // and becomes Alt+A below.
  const std::string c = rt::upper(b->caption);
  const bool menu = mode == "M", table = mode == "T", form = mode == "F";
  if (c == "HELP") return keys::f(1);
  if (c == "QUIT") return keys::ESC;
  // In a menu, other buttons work only with a key given when drawn.
  if (menu) return 0;
  if (c == "DONE") return table ? (action == 4 ? keys::ENTER : keys::CTRL_ESC) : keys::CTRL_ENTER;
  if (c == "CANCEL") return keys::CTRL_ESC;
  if (c == "OK" && form) return action == 3 ? keys::ENTER : keys::CTRL_ENTER;
  if (table) {
    if (c == "ADD") return keys::INS;
    if (c == "EDIT" || c == "SELECT") return keys::ENTER;
    if (c == "DEL") return keys::DEL;
  }
  // "~Tag all", "~Copy", "add ~Batch": Alt with the hot letter.
  int hot = hot_index(b->caption);
  if (hot >= 0 && std::isalpha(static_cast<unsigned char>(b->caption[hot + 1])))
    return keys::alt(b->caption[hot + 1]);
  return 0;
}

std::string FSBTNPRSICON(int button) {
  const Button* b = pressed_button();
  if (!b || rt::keyboard().mouse().button != button) return {};
  return b->caption;
}

void RADIOB(const rt::Window& w, int row, int col, const std::vector<std::string>& options, int chosen) {
  for (std::size_t i = 0; i < options.size(); ++i) {
    int r = row + static_cast<int>(i);
    // Options count from 1, so a chosen of 0 marks none.
    bool on = static_cast<int>(i) + 1 == chosen;
    w.show(r, col, on ? "(•) " : "( ) ");
    w.show(r, col + 4, options[i]);
  }
}

}  // namespace inv::kit

// Starts the terminal layer and shows the code of every event it decodes, one
// token each, until the end key (argument 1, default Shift+F12) comes.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/runtime/keyboard/keys.h"
#include "platform/runtime/screen/display.h"
#include "platform/runtime/screen/screen.h"
#include "platform/runtime/terminal/terminal.h"

namespace {

using namespace inv;

// Key events give the bare decimal code, the same form argument 1 takes. A press of button 0 at
// row 5, column 10 with Shift gives "M0D5,10S".
std::string token_of(const rt::InputEvent& e) {
  switch (e.kind) {
    case rt::InputEvent::Kind::Key: return std::to_string(e.key);
    case rt::InputEvent::Kind::Break: return "BRK";
    case rt::InputEvent::Kind::Refused: return "REF";
    case rt::InputEvent::Kind::Terminate: return "END";
    case rt::InputEvent::Kind::Redraw: return "";
    case rt::InputEvent::Kind::Suspend: return "SUS";
    // Only the byte count is shown: pasting "hello" gives "P5".
    case rt::InputEvent::Kind::Paste: return "P" + std::to_string(e.text.size());
    case rt::InputEvent::Kind::Mouse:
      if (e.mouse.wheel) return std::string(e.mouse.wheel < 0 ? "WU" : "WD") + std::to_string(e.mouse.row) + "," +
                                std::to_string(e.mouse.col);
      return "M" + std::to_string(e.mouse.button) + (e.mouse.press ? "D" : "U") + std::to_string(e.mouse.row) + "," +
             std::to_string(e.mouse.col) + (e.mouse.shift ? "S" : "");
  }
  return "";
}

// Rows 2-25: the tokens so far, wrapped at word boundaries.
void show(const std::vector<std::string>& tokens) {
  rt::Screen& s = rt::screen();
  rt::Attr attr = rt::make_attr(7, 0);
  int row = 2, col = 1;
  for (const std::string& t : tokens) {
    // With 80 columns, a 3-character token at column 77 stays, but at 78 it wraps (78 + 3 > 80).
    if (col + static_cast<int>(t.size()) > rt::SCREEN_COLS) ++row, col = 1;
    s.put(row, col, t, attr);
    col += static_cast<int>(t.size()) + 1;
  }
  rt::refresh();
}

}  // namespace

int main(int argc, char** argv) {
  // Text that is not a number makes atoi return 0.
  int end_key = argc > 1 ? std::atoi(argv[1]) : keys::shift_f(12);
  std::string error;
  if (!rt::start_terminal(&error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  rt::screen().clear();
  rt::screen().put(1, 1, "key_echo ready", rt::make_attr(15, 1));
  rt::refresh();
  std::vector<std::string> tokens;
  for (;;) {
    auto e = rt::terminal().input()->poll(-1);
    if (!e) continue;
    // Repaints without adding a token, so the empty string from token_of never enters the list.
    if (e->kind == rt::InputEvent::Kind::Redraw) {
      rt::refresh();
      continue;
    }
    tokens.push_back(token_of(*e));
    show(tokens);
    // Tested after show, so the ending event's own token is drawn too.
    if (e->kind == rt::InputEvent::Kind::Terminate || (e->kind == rt::InputEvent::Kind::Key && e->key == end_key)) break;
  }
  // Stopped before the printf, so the closing line is written once the terminal layer has ended.
  rt::stop_terminal();
  std::printf("key_echo done\n");
  return 0;
}

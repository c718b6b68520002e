#include "platform/runtime/procedures/procedures.h"

#include <exception>
#include <vector>

#include "platform/runtime/keyboard/keyboard.h"
#include "platform/runtime/screen/display.h"
#include "platform/runtime/screen/window.h"
#include "platform/runtime/values/strings.h"

namespace inv::rt {

namespace {
std::optional<Procedure>& end_slot() {
  static std::optional<Procedure> p;
  return p;
}
// What a stop box that ended the program makes its exit status.
int& stop_status() {
  static int status = 0;
  return status;
}

// Shows the box and returns the key that closed it: Esc or Enter (or, when the
// program cannot go on, any key).
int show_stop_box(const std::string& reason, bool can_continue) {
  KeepCursor cursor;
  const int width = 56;
  std::vector<std::string> lines = wrap_text("Program Stop  \"" + reason + "\"", width);
  // With 12 lines the box has 17 rows: text on rows 2 to 13 and the hint on row 15.
  if (lines.size() > 12) lines.resize(12);
  int rows = static_cast<int>(lines.size()) + 5;
  int cols = width + 4;
  Window box((SCREEN_ROWS - rows) / 2 + 1, (SCREEN_COLS - cols) / 2 + 1, rows, cols, make_attr(15, 4),
             Frame::Double);
  for (std::size_t i = 0; i < lines.size(); ++i) box.show(2 + static_cast<int>(i), 3, lines[i]);
  box.show(rows - 2, 3,
           can_continue ? "Esc ends the program, Enter continues." : "Press any key to end the program.",
           make_attr(14, 4));
  screen().hide_cursor();
  for (;;) {
    int k = keyboard().wait_key();
    // Once the keyboard is ending, wait_key answers Esc at once, so the box does not hang without
    // a user.
    if (!can_continue || k == keys::ESC) return keys::ESC;
    if (k == keys::ENTER) return keys::ENTER;
    beep();
  }
}
}  // namespace

// A catch-all handler between the caller and run_program would swallow the request.
void restart(Procedure p) { throw RestartRequest{std::move(p)}; }
void end_program() { throw EndRequest{}; }

void set_end_procedure(Procedure p) { end_slot() = std::move(p); }
void clear_end_procedure() { end_slot().reset(); }
const std::optional<Procedure>& end_procedure() { return end_slot(); }

void stop_box(const std::string& reason, int status) {
  if (show_stop_box(reason, true) != keys::ESC) return;
  stop_status() = status;
  end_program();
}

bool ending_without_keys() { return keyboard().ending(); }
void set_ending_without_keys() { keyboard().set_ending(); }

int run_program(Procedure main) {
  // Ending at Ctrl-Break is the user's own choice: a normal end. Any other
  // stop box stops on a fault.
  keyboard().set_break_handler([] { stop_box("Ctrl-Break", 0); });
  keyboard().set_terminate_handler([] {
    set_ending_without_keys();
    end_program();
  });
  int status = 0;
  stop_status() = 0;
  Procedure p = std::move(main);
  // An end procedure that keeps naming further ones must still come to an end.
  int chain_left = 16;
  for (;;) {
    try {
      if (p.run) p.run();
    } catch (RestartRequest& r) {
      p = std::move(r.next);
      continue;
    } catch (EndRequest&) {
    } catch (const std::exception& e) {
      status = 1;
      try {
        show_stop_box(std::string("Run-time error: ") + e.what(), false);
      } catch (EndRequest&) {
      } catch (RestartRequest&) {
      }
    }
    if (!end_slot() || chain_left-- == 0) break;
    p = std::move(*end_slot());
    end_slot().reset();
  }
  return status != 0 ? status : stop_status();
}

}  // namespace inv::rt

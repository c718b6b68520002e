/*
 * Runs the full-screen viewer for one attachment. The content is read into memory once, then each
 * page is decoded from those bytes to the size of the picture area and drawn there. A key loop
 * turns pages, hands the file to the desktop or saves a copy, and mouse clicks are first
 * translated into the same key codes. Since the terminal may draw the picture over the cells, it
 * is taken away before a message or form appears and the whole screen is drawn again afterwards.
 */
#include "attachments/viewer.h"

#include <optional>
#include <vector>

#include "attachments/content.h"
#include "attachments/desktop_viewer.h"
#include "attachments/limits.h"
#include "attachments/picture_screen.h"
#include "attachments/save_as.h"
#include "engine/procedure_scope.h"
#include "platform/kit/boxes.h"
#include "platform/kit/buttons.h"
#include "platform/kit/colours.h"
#include "platform/kit/help.h"
#include "platform/kit/mouse.h"
#include "platform/media/decode.h"
#include "platform/runtime/keyboard/keyboard.h"
#include "platform/runtime/screen/display.h"
#include "platform/runtime/screen/window.h"
#include "platform/runtime/values/clock.h"
#include "platform/runtime/values/strings.h"

namespace inv::attachments {

namespace {

// The window: screen rows 2 to 20; its first row names the file, its last
// holds the command words, the picture lies between.
constexpr int TOP = 2, ROWS = 19, PICTURE_ROWS = ROWS - 2;
// A stop request is ignored until a read has lasted this long, so a short decode is never cut off.
constexpr int64_t STOP_AFTER_MS = 100;
const std::string V = "│";

// A command word in the window's last row: the column it starts at and the key that a click on it
// stands for. A key of 0 marks plain text, which gets no highlighted letter and ignores clicks.
struct Word {
  int col;
  std::string text;
  int key;
};
const std::vector<Word> WORDS = {{2, "PgUp PgDn page", 0},
                                 {19, "Open (Alt+O)", keys::alt('O')},
                                 {34, "Save as (Alt+S)", keys::alt('S')},
                                 {52, "Back (Esc)", keys::ESC}};

class Viewer {
 public:
  explicit Viewer(const data::AttachRecord& link)
      : link_(link),
        window_(TOP, 1, ROWS, rt::SCREEN_COLS, kit::colour(7, 0)),
        status_(rt::SCREEN_ROWS - kit::help_line_count(), 1, 1, rt::SCREEN_COLS, kit::colour(0, 3)),
        buttons_(1, 1, 1, rt::SCREEN_COLS, kit::colour(0, 3)),
        area_(rt::Rect{TOP + 1, 2, PICTURE_ROWS, rt::SCREEN_COLS - 2}) {}

  void run() {
    draw_frame();
    load();
    draw_page();
    for (;;) {
      kit::LOGIXHELP("View");
      rt::screen().hide_cursor();
      int key = rt::keyboard().wait_key();
      if (kit::AFTENT(key)) continue;
      // From here a click and a key press take the same path; 0 means the click hit nothing.
      if (keys::is_mouse(key)) key = mouse_key();
      switch (key) {
        case 0: break;
        case keys::ESC:
        case keys::CTRL_ESC: return;
        case keys::PGDN:
        case keys::PGUP: turn(key == keys::PGDN ? 1 : -1); break;
        case keys::alt('O'): tell(open_with_desktop(link_), "Handed to the desktop's viewer."); break;
        case keys::alt('S'):
          // The form would otherwise lie under a picture drawn by the terminal. The redraw follows
          // even when the form is left without saving.
          area_.clear();
          save_as(link_);
          redraw();
          break;
        default: rt::beep(); break;
      }
    }
  }

 private:
  void draw_frame() {
    buttons_.blank();
    kit::set_button_row(1);
    kit::clear_buttons();
    int right = rt::SCREEN_COLS - 1;
    kit::DRAWBUTTON("Help", right, true);
    kit::DRAWBUTTON("Done", right, true);
    status_.show(1, 1,
                 rt::pad(" F1=Help" + V + "PgUp/PgDn=page" + V + "Alt+O=open" + V + "Alt+S=save as" + V + "Esc=back",
                         rt::SCREEN_COLS));
    const rt::Attr hot = kit::colour(14, 0);
    for (const Word& w : WORDS) window_.show(ROWS, w.col, w.text, kit::colour(7, 0));
    for (const Word& w : WORDS)
      if (w.key) window_.show(ROWS, w.col, w.text.substr(0, 1), hot);
  }

  void draw_title() {
    std::string title = " " + link_.NAME.clip() + "  " + link_.KIND.clip() + ", " + size_text(link_.SIZE);
    if (pages_ > 1) title += "  page " + std::to_string(page_) + " of " + std::to_string(pages_);
    if (!link_.CAPTION.blank()) title += "  " + link_.CAPTION.clip();
    window_.show(1, 1, rt::pad(title, rt::SCREEN_COLS), kit::colour(15, 1));
  }

  void load() {
    // An empty text means the bytes were read. Any other text stays for the viewer's whole life:
    // draw_page shows it in place of decoding, and turn then refuses to change the page.
    failure_ = content_bytes(link_, bytes_);
    if (failure_.empty() && link_.KIND == "file")
      failure_ = "This file cannot be shown here. Alt+O opens it with the desktop's viewer, Alt+S saves a copy.";
  }

  // The page asked for, decoded to the area and shown; a failure in words.
  void draw_page() {
    // Must come before the cells are blanked and written, since a terminal picture lies over them.
    area_.clear();
    window_.blank(2, 1, PICTURE_ROWS, rt::SCREEN_COLS, kit::colour(7, 0));
    std::string why = failure_;
    if (why.empty()) {
      media::DecodeRequest request;
      request.fit = area_.box();
      request.page = page_;
      // Esc stops a long read; keys typed before it began are no answer to it.
      request.stop = [since = rt::clock().monotonic_ms()] {
        return rt::clock().monotonic_ms() - since >= STOP_AFTER_MS && rt::keyboard().stop_requested();
      };
      window_.show(PICTURE_ROWS / 2 + 1, 3, "Reading " + link_.NAME.clip() + " ...", kit::colour(7, 0));
      rt::refresh();
      media::Result<media::Decoded> decoded = media::decode(bytes_, request);
      // Wipes the "Reading" line, because the picture area needs blank cells under the picture.
      window_.blank(2, 1, PICTURE_ROWS, rt::SCREEN_COLS, kit::colour(7, 0));
      if (decoded) {
        // The number of pages is known only after a successful decode; until then pages_ is 1. The
        // title is drawn before the picture because show refreshes the screen before it lays
        // terminal graphics over it.
        pages_ = decoded.value().pages;
        draw_title();
        why = area_.show(decoded.value().image);
      } else {
        why = decoded.message();
      }
    }
    // Also covers the paths that never decoded a page, which still need a title.
    draw_title();
    if (!why.empty()) say(why);
    rt::refresh();
  }

  void say(const std::string& text) {
    const std::vector<std::string> lines = rt::wrap_text(text, rt::SCREEN_COLS - 8);
    // Centres the text in the 17 picture rows: three lines start at 2 + (17 - 3) / 2 = 9 and fill
    // window rows 9 to 11.
    int row = 2 + (PICTURE_ROWS - static_cast<int>(lines.size())) / 2;
    for (const std::string& line : lines)
      window_.show(row++, 5, line, kit::colour(15, 0));
  }

  void turn(int by) {
    const int to = page_ + by;
    // The page is checked before page_ changes, so it stays within 1 to pages_; on page 3 of 3,
    // PgDn only beeps.
    if (!failure_.empty() || to < 1 || to > pages_) {
      rt::beep();
      return;
    }
    page_ = to;
    draw_page();
  }

  // A message over the picture, which is drawn again afterwards.
  void tell(const std::string& why, const std::string& done) {
    // A terminal picture would cover the message box.
    area_.clear();
    kit::MESSAGE(why.empty() ? done : why);
    redraw();
  }

  void redraw() {
    draw_frame();
    draw_page();
  }

  // Turns a left click into the key it stands for, or 0 for other buttons and empty places. The
  // button row is answered by the kit, the window's last row by WORDS.
  int mouse_key() {
    if (rt::keyboard().last_key() != keys::MOUSE_LEFT) return 0;
    const int row = kit::FLBTNPRSROW(), col = kit::FLBTNPRSCOL();
    if (row == kit::button_row()) return kit::GETICONS("T");
    if (row != window_.screen_row(ROWS)) return 0;
    // The window starts at screen column 1, so its columns can be compared with the mouse's
    // directly. "Open (Alt+O)" has 12 characters from column 19 and so answers to columns 19 to
    // 30.
    for (const Word& w : WORDS)
      if (w.key && col >= w.col && col < w.col + static_cast<int>(w.text.size())) return w.key;
    return 0;
  }

  // A copy of the record, so later reads into the caller's buffer do not change what is shown or
  // saved.
  const data::AttachRecord link_;
  rt::Window window_, status_, buttons_;
  kit::ButtonLayer layer_;
  // Declared after the windows and therefore destroyed before them: a terminal picture is removed
  // while they still exist.
  PictureArea area_;
  std::vector<uint8_t> bytes_;
  std::string failure_;
  int page_ = 1, pages_ = 1;
};

}  // namespace

// The Viewer is a temporary that ends with its statement, so its windows and picture are gone
// before the procedure scope closes.
void ATTVIEW(const data::AttachRecord& link) {
  engine::ProcedureScope scope("AttView", "Viewer", {&data::file::ATTACH});
  Viewer(link).run();
}

}  // namespace inv::attachments

/*
 * Shows a text on the whole screen and lets the user scroll and search it. The constructor
 * flattens the pages from read_report_text into one list of rows, with a rule row between pages,
 * so that scrolling, page jumps and searching all work on row numbers. run then alternates between
 * draw and one key: act moves top_ and left_ or sets the match, and the next draw shows the
 * result. The search term lives outside the class, so the next viewer starts with it.
 */
#include "reports/viewer/viewer.h"

#include <algorithm>
#include <vector>

#include "platform/kit/boxes.h"
#include "platform/kit/colours.h"
#include "platform/kit/help.h"
#include "platform/runtime/fields/fields.h"
#include "platform/runtime/keyboard/keyboard.h"
#include "platform/runtime/screen/display.h"
#include "platform/runtime/screen/window.h"
#include "platform/runtime/values/strings.h"
#include "reports/routing/report_text.h"

namespace inv::reports {

namespace {

constexpr int TOP = 2, STATUS = rt::SCREEN_ROWS, COLS = rt::SCREEN_COLS;
constexpr int FIND_WIDTH = 40;
constexpr uint8_t RULE = 196;  // ─

// What the search looks for, kept for the run.
std::string& search_term() {
  static std::string term;
  return term;
}

class Viewer {
 public:
  Viewer(std::string title, std::string_view bytes)
      : title_(std::move(title)),
        text_(read_report_text(bytes)),
        window_(1, 1, rt::SCREEN_ROWS, COLS, kit::colour(7, 1)) {
    // Pages of two lines and one line give the rows (0,0), (0,1), (1,-1), (1,0). A text without
    // lines gives no rows, which the methods below allow for.
    for (std::size_t p = 0; p < text_.pages.size(); ++p) {
      if (p > 0) rows_.push_back({static_cast<int>(p), -1});
      for (std::size_t l = 0; l < text_.pages[p].size(); ++l) {
        rows_.push_back({static_cast<int>(p), static_cast<int>(l)});
        width_ = std::max(width_, static_cast<int>(text_.pages[p][l].size()));
      }
    }
  }

  void run() {
    for (;;) {
      draw();
      const int key = rt::keyboard().wait_key();
      // Cleared after the key and before act, so a note stays for one drawing unless the key sets
      // it again.
      note_.clear();
      if (!act(key)) return;
    }
  }

 private:
  struct Row {
    int page, line;  // line -1: the rule before the page
  };

  // The last row stops at the bottom of the view: 30 rows allow a top of 7, and 23 or fewer allow
  // only 0.
  int max_top() const { return std::max(0, static_cast<int>(rows_.size()) - VIEW_ROWS); }
  int max_left() const { return std::max(0, width_ - COLS); }
  void scroll(int rows) { top_ = std::clamp(top_ + rows, 0, max_top()); }
  void shift(int cols) { left_ = std::clamp(left_ + cols, 0, max_left()); }
  const std::string& text_of(const Row& r) const {
    return text_.pages[static_cast<std::size_t>(r.page)][static_cast<std::size_t>(r.line)];
  }
  int page_at(int row) const { return rows_.empty() ? 0 : rows_[static_cast<std::size_t>(row)].page; }
  // The first row of a page: its rule, or row 0 for the first page.
  int page_start(int page) const {
    for (std::size_t i = 0; i < rows_.size(); ++i)
      if (rows_[i].page == page) return static_cast<int>(i);
    // Reached for a page that has no row, such as an empty first page.
    return 0;
  }

  // False when the viewer is to close.
  bool act(int key) {
    const int last_page = static_cast<int>(text_.pages.size()) - 1;
    switch (key) {
      case keys::ESC:
      case keys::CTRL_ESC: return false;
      case keys::UP: scroll(-1); break;
      case keys::DOWN: scroll(1); break;
      case keys::WHEEL_UP: scroll(-keys::WHEEL_ROWS); break;
      case keys::WHEEL_DOWN: scroll(keys::WHEEL_ROWS); break;
      case keys::PGUP: scroll(-VIEW_ROWS); break;
      case keys::PGDN: scroll(VIEW_ROWS); break;
      case keys::HOME:
      case keys::CTRL_HOME: top_ = 0; break;
      case keys::END:
      case keys::CTRL_END: top_ = max_top(); break;
      case keys::CTRL_PGDN: {
        const int page = page_at(top_);
        // A short last page cannot reach the top of the screen, so the jump stops at the last full
        // view.
        top_ = page < last_page ? std::min(page_start(page + 1), max_top()) : max_top();
        break;
      }
      case keys::CTRL_PGUP: {
        const int page = page_at(top_);
        // Goes to the start of the current page first, and only from there to the page before. If
        // page 1 starts at row 50, row 60 leads to 50, and 50 leads to 0.
        top_ = top_ > page_start(page) || page == 0 ? page_start(page) : page_start(page - 1);
        break;
      }
      case keys::LEFT: shift(-1); break;
      case keys::RIGHT: shift(1); break;
      case keys::CTRL_LEFT: shift(-VIEW_WIDE_STEP); break;
      case keys::CTRL_RIGHT: shift(VIEW_WIDE_STEP); break;
      case keys::f(3):
        if (!search_term().empty() || ask_term()) find();
        break;
      case keys::alt('F'):
        if (ask_term()) {
          // Forgets the old match, so a newly entered term is looked for from the top row on the
          // screen.
          match_row_ = -1;
          find();
        }
        break;
      default:
        if (!kit::AFTENT(key) && !keys::is_mouse(key)) rt::beep();
        break;
    }
    return true;
  }

  // Works on a copy of the term. Esc or a blank entry returns false and leaves the old term in
  // place.
  bool ask_term() {
    rt::Window box(11, 15, 3, 52, kit::colour(0, 7), rt::Frame::Double);
    box.show(2, 3, "Find:");
    std::string term = search_term();
    rt::FieldSet fields(box);
    fields.add({2, 9, rt::Picture::text(FIND_WIDTH), rt::VarRef(term, FIND_WIDTH), kit::colour(15, 1),
                kit::colour(14, 1)});
    for (;;) {
      const rt::AcceptResult r = fields.accept();
      if (r.key == keys::ESC) return false;
      if (r.key == keys::ENTER) break;
    }
    fields.update();
    if (rt::clip(term).empty()) return false;
    search_term() = rt::clip(term);
    return true;
  }

  // The next place of the search term after the one found last (or from the
  // top row), going on from the top after the end.
  void find() {
    const std::string wanted = rt::upper(search_term());
    const int n = static_cast<int>(rows_.size());
    // A match scrolled out of view no longer counts, and the search starts from what the user
    // sees.
    const bool from_match = match_row_ >= top_ && match_row_ < top_ + VIEW_ROWS;
    const int start = from_match ? match_row_ : top_;
    // One column past the last hit, so overlapping places are found too: "aa" in "aaa" at 0, then
    // at 1.
    const std::size_t col = from_match ? static_cast<std::size_t>(match_col_) + 1 : 0;
    // The rows from the start to the end, then from the top back to the start
    // row, whose part before the starting column comes last.
    for (int step = 0; step <= n && n > 0; ++step) {
      const int row = (start + step) % n;
      const Row& r = rows_[static_cast<std::size_t>(row)];
      // A rule has no text, and text_of would index with -1.
      if (r.line < 0) continue;
      std::size_t at = rt::upper(text_of(r)).find(wanted, step == 0 ? col : 0);
      // The start row comes up a second time here, and its part from col on was searched in step
      // 0. A sole match is thus found again after a full round.
      if (step == n && at != std::string::npos && at >= col) at = std::string::npos;
      if (at == std::string::npos) continue;
      show_match(row, static_cast<int>(at));
      // With 10 rows and a start at 8, step 2 reaches row 0, which counts as going on from the
      // top.
      if (start + step >= n) note_ = "Went on from the top";
      return;
    }
    rt::beep();
    kit::MESSAGE("\"" + search_term() + "\" is not in this file.");
  }

  void show_match(int row, int col) {
    match_row_ = row;
    match_col_ = col;
    // The view stays put when the row is already visible.
    if (row < top_ || row >= top_ + VIEW_ROWS) top_ = std::min(row, max_top());
    const int end = col + static_cast<int>(search_term().size());
    // Puts the end of the match near the middle. On 80 columns, a match at 100 of length 6 ends at
    // 106, so left_ becomes 66 if the text is wide enough.
    if (col < left_ || end > left_ + COLS) left_ = std::clamp(end - COLS / 2, 0, max_left());
  }

  void draw() const {
    const rt::Attr bar = kit::colour(0, 3), text = kit::colour(7, 1), rule = kit::colour(11, 1),
                   found = kit::colour(14, 4);
    window_.show(1, 1, rt::pad(" View: " + title_, COLS), bar);
    for (int r = 0; r < VIEW_ROWS; ++r) {
      const int i = top_ + r;
      // Blanked first, so a shorter line leaves nothing of the previous drawing and rows past the
      // end stay empty.
      window_.blank(TOP + r, 1, 1, COLS, text);
      if (i >= static_cast<int>(rows_.size())) continue;
      const Row& row = rows_[static_cast<std::size_t>(i)];
      if (row.line < 0) {
        std::string line(COLS, static_cast<char>(RULE));
        const std::string label = " Page " + std::to_string(row.page + 1) + " ";
        line.replace(3, label.size(), label);
        window_.show(TOP + r, 1, line, rule);
        continue;
      }
      const std::string& t = text_of(row);
      // A line that ends left of the view is skipped, as substr throws when it starts beyond the
      // end.
      if (left_ < static_cast<int>(t.size())) window_.show(TOP + r, 1, t.substr(static_cast<std::size_t>(left_)), text);
      if (i == match_row_) {
        const int col = match_col_ - left_ + 1, len = static_cast<int>(search_term().size());
        // Colours only what is not scrolled off to the left. A match at 10 of length 5 with left_
        // at 12 gives col -1: two characters are hidden, and three are coloured from column 1.
        if (col + len > 1) window_.recolour(TOP + r, std::max(col, 1), 1, len - std::max(1 - col, 0), found);
      }
    }
    window_.show(STATUS, 1, rt::pad(status(), COLS), bar);
    rt::screen().hide_cursor();
  }

  std::string status() const {
    int line = 0, page = 0;
    for (int i = top_; i < static_cast<int>(rows_.size()); ++i) {
      const Row& r = rows_[static_cast<std::size_t>(i)];
      page = r.page;
      if (r.line >= 0) {
        line = r.line + 1;
        break;
      }
    }
    std::string s = " Page " + std::to_string(page + 1) + " of " + std::to_string(text_.pages.size()) +
                    "   Line " + std::to_string(std::max(line, 1)) + "   Column " + std::to_string(left_ + 1);
    s = rt::pad(s, 40);
    return s + (note_.empty() ? "F1=Help  Alt+F=Find  F3=Next  Esc=Leave" : note_);
  }

  std::string title_;
  // Holds its own copy of the text, so the bytes given to the constructor are not needed
  // afterwards.
  ReportText text_;
  rt::Window window_;
  std::vector<Row> rows_;
  int width_ = 0;
  int top_ = 0, left_ = 0;
  // Row -1 means nothing has been found yet, and no row is highlighted.
  int match_row_ = -1, match_col_ = 0;
  std::string note_;
};

}  // namespace

// Returns only when the user leaves the viewer.
void view_text(const std::string& title, std::string_view bytes) { Viewer(title, bytes).run(); }

}  // namespace inv::reports

/*
 * Shows a paged text file on the whole screen and lets the user scroll and search it. view_file
 * has a PageIndex count the file's rows, then hands both to a Viewer, which draws, waits for a key
 * and acts on it until a key closes it. Keys change only the view's position, the last match, the
 * search term and a note; the next draw turns these into the screen, reading rows from the file
 * again when the top row has moved. The search term outlives the viewer, so F3 in the next file
 * looks for it too.
 */
#include "reports/viewer/viewer.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/kit/boxes.h"
#include "platform/kit/colours.h"
#include "platform/kit/help.h"
#include "platform/runtime/fields/fields.h"
#include "platform/runtime/keyboard/keyboard.h"
#include "platform/runtime/screen/display.h"
#include "platform/runtime/screen/window.h"
#include "platform/runtime/text/graphemes.h"
#include "platform/runtime/text/utf8.h"
#include "platform/runtime/values/strings.h"
#include "reports/routing/output_blocks.h"
#include "reports/routing/route_progress.h"
#include "reports/viewer/page_index.h"

namespace inv::reports {

namespace {

// Window rows and columns count from 1: the title is on row 1 and text row r on TOP + r, so the
// last of the 23 is on 2 + 22 = 24. The status line takes the screen's last row.
constexpr int TOP = 2, STATUS = rt::SCREEN_ROWS, COLS = rt::SCREEN_COLS;
constexpr int FIND_WIDTH = 40;
// A search through this many rows without a match shows how far it has come.
constexpr int64_t SEARCH_STEP = 65536;

// The column (from 0) where `wanted` (upper-cased) first stands in text, at
// or after column `from`, letter case aside; -1 when it does not.
int find_nocase(std::string_view text, const std::string& wanted, int from) {
  // In ASCII text each byte is one column and upper case keeps the length, so the position found
  // is the column itself.
  if (rt::text::is_ascii(text)) {
    const std::size_t at = rt::upper(text).find(wanted, static_cast<std::size_t>(from));
    return at == std::string::npos ? -1 : static_cast<int>(at);
  }
  // Upper case may change a character's length ("ß" is "SS"): the columns of
  // the upper-cased text are kept grapheme by grapheme.
  std::string upper;
  std::vector<std::pair<std::size_t, int>> starts;  // where each grapheme begins in upper, and its column
  int col = 0;
  for (std::string_view g : rt::text::Graphemes(text)) {
    starts.emplace_back(upper.size(), col);
    upper += rt::upper(g);
    col += rt::len(g);
  }
  // A match must begin where a grapheme begins. In "ßa", upper-cased to "SSA", the "A" stands at
  // byte 2 but in column 1, and 1 is returned.
  for (const auto& [at, column] : starts)
    if (column >= from && upper.compare(at, wanted.size(), wanted) == 0) return column;
  return -1;
}

// What the search looks for, kept for the run.
std::string& search_term() {
  static std::string term;
  return term;
}

// Holds references to the file and its index, so both must outlive it. Its row numbers count from
// 0 through the whole file, rules included, and left_ and match_col_ count columns from 0.
class Viewer {
 public:
  Viewer(std::string title, OutputBlocks& file, const PageIndex& pages)
      : title_(std::move(title)), file_(file), pages_(pages), window_(1, 1, rt::SCREEN_ROWS, COLS, kit::colour(7, 1)) {}

  void run() {
    for (;;) {
      draw();
      const int key = rt::keyboard().wait_key();
      // Cleared before the key is acted on, so a note set by act shows in the next draw and is
      // gone after one more key.
      note_.clear();
      if (!act(key)) return;
    }
  }

 private:
  // The highest top row that still fills the screen: 100 rows give 77, and a file shorter than the
  // screen gives 0.
  int64_t max_top() const { return std::max<int64_t>(0, pages_.rows() - VIEW_ROWS); }
  int max_left() const { return std::max(0, pages_.width() - COLS); }
  void scroll(int64_t rows) { top_ = std::clamp<int64_t>(top_ + rows, 0, max_top()); }
  void shift(int cols) { left_ = std::clamp(left_ + cols, 0, max_left()); }

  // The rows on the screen, read again when the view has moved.
  const std::vector<ViewRow>& shown() {
    // shown_top_ starts at -1, a row top_ never takes, so the first draw always reads. Moving
    // sideways leaves the rows as they are.
    if (shown_top_ != top_) {
      shown_.clear();
      PageIndex::Cursor cursor(pages_, file_, top_);
      ViewRow row;
      while (static_cast<int>(shown_.size()) < VIEW_ROWS && cursor.next(row)) shown_.push_back(std::move(row));
      shown_top_ = top_;
    }
    return shown_;
  }

  // False when the viewer is to close.
  bool act(int key) {
    const int64_t last_page = pages_.pages() - 1;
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
        const int64_t page = pages_.page_of(top_);
        // The next page may start below max_top() near the end of the file; the view then stops at
        // the last full screen.
        top_ = page < last_page ? std::min(pages_.page_start(page + 1), max_top()) : max_top();
        break;
      }
      case keys::CTRL_PGUP: {
        const int64_t page = pages_.page_of(top_);
        // From inside a page this goes to its first row, and from that row to the page before.
        // Neither lies below top_, so no limit is needed.
        top_ = top_ > pages_.page_start(page) || page == 0 ? pages_.page_start(page) : pages_.page_start(page - 1);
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
          // A new term is looked for from the top row of the screen, not from behind the old
          // term's match.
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

  bool ask_term() {
    rt::Window box(11, 15, 3, 52, kit::colour(0, 7), rt::Frame::Double);
    box.show(2, 3, "Find:");
    // The fields edit a copy, so Esc or a blank entry leaves the kept term as it was.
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
    const int64_t n = pages_.rows();
    // The search goes on behind the last match only while that row is on the screen; once the user
    // has scrolled away from it, it begins at the top row shown.
    const bool from_match = match_row_ >= top_ && match_row_ < top_ + VIEW_ROWS;
    const int64_t start = from_match ? match_row_ : top_;
    const int col = from_match ? match_col_ + 1 : 0;
    std::optional<PageIndex::Cursor> cursor;
    std::optional<RouteProgress> progress;
    ViewRow r;
    // The rows from the start to the end, then from the top back to the start
    // row, whose part before the starting column comes last.
    for (int64_t step = 0; step <= n && n > 0; ++step) {
      // With 100 rows and a start at 90, steps 0 to 9 take rows 90 to 99, step 10 takes row 0 and
      // step 100 takes row 90 again. That last step lets F3 find a file's only match once more.
      const int64_t row = (start + step) % n;
      // A cursor only moves forward, so a new one is needed at the start and again when the search
      // wraps to row 0.
      if (step == 0 || row == 0) cursor.emplace(pages_, file_, row);
      if (!cursor->next(r)) break;
      if (step > 0 && step % SEARCH_STEP == 0) {
        if (!progress) progress.emplace("Looking for \"" + search_term() + "\"...");
        progress->show(static_cast<uint64_t>(step), static_cast<uint64_t>(n));
        if (progress->stop_wanted()) {
          note_ = "The search was stopped";
          return;
        }
      }
      if (r.line < 0) continue;
      int at = find_nocase(r.text, wanted, step == 0 ? col : 0);
      if (step == n && at >= col) at = -1;
      if (at < 0) continue;
      progress.reset();
      show_match(row, at);
      if (start + step >= n) note_ = "Went on from the top";
      return;
    }
    progress.reset();
    rt::beep();
    kit::MESSAGE("\"" + search_term() + "\" is not in this file.");
  }

  void show_match(int64_t row, int col) {
    match_row_ = row;
    match_col_ = col;
    // The view stays still when the match is already on the screen; otherwise its row comes to the
    // top, or as near as max_top() allows.
    if (row < top_ || row >= top_ + VIEW_ROWS) top_ = std::min<int64_t>(row, max_top());
    const int end = col + rt::len(search_term());
    // A match not wholly in view is moved so that its end falls near the middle of the screen.
    if (col < left_ || end > left_ + COLS) left_ = std::clamp(end - COLS / 2, 0, max_left());
  }

  void draw() {
    const rt::Attr bar = kit::colour(0, 3), text = kit::colour(7, 1), rule = kit::colour(11, 1),
                   found = kit::colour(14, 4);
    window_.show(1, 1, rt::pad(" View: " + title_, COLS), bar);
    const std::vector<ViewRow>& rows = shown();
    for (int r = 0; r < VIEW_ROWS; ++r) {
      window_.blank(TOP + r, 1, 1, COLS, text);
      if (r >= static_cast<int>(rows.size())) continue;
      const ViewRow& row = rows[static_cast<std::size_t>(r)];
      if (row.line < 0) {
        const std::string label = " Page " + std::to_string(row.page + 1) + " ";
        window_.show(TOP + r, 1, rt::all("─", 3) + label + rt::all("─", COLS - 3 - rt::len(label)), rule);
        continue;
      }
      const std::string& t = row.text;
      if (left_ < rt::len(t)) window_.show(TOP + r, 1, rt::sub(t, left_ + 1, rt::len(t) - left_), text);
      if (top_ + r == match_row_) {
        const int col = match_col_ - left_ + 1, len = rt::len(search_term());
        // A match that begins left of the view is coloured only where it shows: with match_col_
        // 10, left_ 12 and length 5, col is -1, so 3 columns are coloured from column 1.
        if (col + len > 1) window_.recolour(TOP + r, std::max(col, 1), 1, len - std::max(1 - col, 0), found);
      }
    }
    window_.show(STATUS, 1, rt::pad(status(rows), COLS), bar);
    rt::screen().hide_cursor();
  }

  std::string status(const std::vector<ViewRow>& rows) const {
    int64_t line = 0, page = rows.empty() ? 0 : rows.front().page;
    for (const ViewRow& r : rows) {
      page = r.page;
      if (r.line >= 0) {
        line = r.line + 1;
        break;
      }
    }
    std::string s = " Page " + std::to_string(page + 1) + " of " + std::to_string(pages_.pages()) + "   Line " +
                    std::to_string(std::max<int64_t>(line, 1)) + "   Column " + std::to_string(left_ + 1);
    s = rt::pad(s, 40);
    return s + (note_.empty() ? "F1=Help  Alt+F=Find  F3=Next  Esc=Leave" : note_);
  }

  std::string title_;
  OutputBlocks& file_;
  const PageIndex& pages_;
  rt::Window window_;
  std::vector<ViewRow> shown_;
  int64_t shown_top_ = -1;
  int64_t top_ = 0;
  int left_ = 0;
  int64_t match_row_ = -1;
  int match_col_ = 0;
  std::string note_;
};

}  // namespace

void view_file(const std::string& name) {
  OutputBlocks file(name);
  PageIndex pages;
  if (!pages.build(file)) {
    // A build that fails without a problem was stopped by the user, so no message follows.
    if (!file.problem().empty()) kit::MESSAGE(file.problem());
    return;
  }
  Viewer(name, file, pages).run();
}

}  // namespace inv::reports

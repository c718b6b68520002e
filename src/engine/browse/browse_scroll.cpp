// The scrolling keys. Moving by one line reads one record and scrolls the
// list area; the boundary flags decide whether a key reads at all.
#include <algorithm>

#include "engine/browse/browse_table.h"

namespace inv::engine {

// Moves the bar while it has room below. On the last row a short page wraps to the top, as nothing
// follows it; a full page reads one record and scrolls.
void BrowseTable::key_down() {
  if (page_.empty()) return;
  top_reached_ = false;
  if (bar_ < page_.count()) {
    ++bar_;
    return;
  }
  if (!page_.full()) {
    bar_ = 1;
    return;
  }
  const PageRow last = *page_.last();
  if (!rows_->after(last.key, last.pointer)) {
    bottom_reached_ = true;
    last_page_ = true;
    return;
  }
  // The page was full, so the new record pushes out row 1 and the page no longer starts at the
  // first record. bar_ stays on the bottom row.
  page_.append(build_row());
  first_page_ = false;
  canvas_->scroll(config_.list_row, config_.list_col, config_.page_rows, config_.list_width, 1);
  // The painted bar scrolled up with the text: from row 10 it is now on row 9, where draw_bar()
  // will restore the colours. From row 1 it becomes 0, none.
  if (drawn_bar_) --drawn_bar_;
  draw_row(page_.count());
}

void BrowseTable::key_up() {
  if (page_.empty()) return;
  bottom_reached_ = false;
  if (bar_ > 1) {
    --bar_;
    return;
  }
  const PageRow first = *page_.row(1);
  if (!rows_->before(first.key, first.pointer)) {
    top_reached_ = true;
    first_page_ = true;
    // Only a failed read above row 1 hands the focus to the header field.
    if (config_.header) state_ = State::Header;
    return;
  }
  if (page_.prepend(build_row())) last_page_ = false;
  canvas_->scroll(config_.list_row, config_.list_col, config_.page_rows, config_.list_width, -1);
  // Here the painted bar moves down one row; from the last row it has left the list area, hence 0.
  if (drawn_bar_) drawn_bar_ = drawn_bar_ < config_.page_rows ? drawn_bar_ + 1 : 0;
  draw_row(1);
}

// A wheel notch moves the bar three rows, reading on at the page's edge; it
// neither wraps round a short page nor leaves the list for a header field.
void BrowseTable::wheel(int key) {
  for (int i = 0; i < keys::WHEEL_ROWS && !page_.empty(); ++i) {
    if (key == keys::WHEEL_DOWN) {
      // Stops where key_down() would wrap or make a read already known to find nothing.
      if (bar_ == page_.count() && (!page_.full() || last_page_)) break;
      key_down();
    } else {
      if (bar_ == 1 && first_page_) break;
      key_up();
      // key_up() may discover the top only now and choose the header; the wheel takes that back.
      if (state_ == State::Header) {
        state_ = State::List;
        break;
      }
    }
  }
}

// On the last page the first press only puts the bar on the last row and sets bottom_reached_;
// further presses return at once.
void BrowseTable::page_down() {
  if (bottom_reached_ || page_.empty()) return;
  top_reached_ = false;
  if (last_page_) {
    bar_ = page_.count();
    bottom_reached_ = true;
    return;
  }
  const PageRow last = *page_.last();
  int read = 0;
  for (bool ok = rows_->after(last.key, last.pointer); ok; ok = rows_->next()) {
    page_.append(build_row());
    if (++read == config_.page_rows) break;
  }
  if (read) first_page_ = false;
  // With 10 rows and 4 records left, the page keeps its last 6 rows and gains 4, and the bar goes
  // to row 10. Exactly 10 records leave last_page_ unset, and a later press finds the end.
  if (read < config_.page_rows) {
    last_page_ = true;
    bar_ = page_.count();
  }
  draw_page();
}

// The mirror of page_down(): records are put in front one by one, and last_page_ falls once one of
// them pushes a row off the bottom.
void BrowseTable::page_up() {
  if (top_reached_ || page_.empty()) return;
  bottom_reached_ = false;
  if (first_page_) {
    bar_ = 1;
    top_reached_ = true;
    return;
  }
  const PageRow first = *page_.row(1);
  int read = 0;
  for (bool ok = rows_->before(first.key, first.pointer); ok; ok = rows_->previous()) {
    if (page_.prepend(build_row())) last_page_ = false;
    if (++read == config_.page_rows) break;
  }
  if (read < config_.page_rows) {
    first_page_ = true;
    bar_ = 1;
  }
  draw_page();
}

// Reads only when the page is not known to be the last; otherwise just the bar moves.
void BrowseTable::last_page_key() {
  if (page_.empty()) return;
  top_reached_ = false;
  if (!last_page_) fill_last();
  bar_ = page_.count();
}

void BrowseTable::first_page_key() {
  if (page_.empty()) return;
  bottom_reached_ = false;
  if (!first_page_) fill_first();
  bar_ = 1;
}

}  // namespace inv::engine

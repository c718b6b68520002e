// Drawing the table: frame, buttons, status line, rows, bar, totals, locator.
#include <string>

#include "engine/browse/browse_table.h"
#include "platform/kit/buttons.h"
#include "platform/runtime/values/strings.h"

namespace inv::engine {

namespace {

// │ separates the status cells.
const std::string V = "│";
const std::string ARROWS = "↕";
constexpr uint8_t CHECK_MARK = 251;

std::string lookup_status() {
  return " F1=Help" + V + ARROWS + " Home End (^)PgUp (^)PgDn" + V + "Enter=select" + V + "Ins/Del" + V +
         "^Enter=edit" + V + "F7,Esc=quit";
}
std::string update_status() {
  return " F1=Help" + V + ARROWS + " Home End (^)PgUp (^)PgDn " + V + "Enter=change" + V + "Ins/Del" + V +
         "            " + V + "Esc=exit";
}
std::string tag_status() {
  return " F1=Help " + V + " Grey +/-/* =Tag/Untag/Flip " + V + " Alt T/Alt U/Alt F =G Tag/G Untag/G Flip";
}

}  // namespace

// Buttons set in the configuration replace the derived set as a whole, nothing is merged.
// Otherwise the order of the tests is the order on the button row, since draw_buttons() walks the
// list from left to right. Edit and Select may both appear, and both send ENTER.
std::vector<Button> BrowseTable::left_buttons() const {
  if (!config_.buttons.empty()) return config_.buttons;
  std::vector<Button> b;
  if (config_.edit_buttons) b.insert(b.end(), {{"Add", keys::INS}, {"Edit", keys::ENTER}, {"Del", keys::DEL}});
  if (lookup_mode() || config_.always_select) b.push_back({"Select", keys::ENTER});
  if (config_.batch_add) b.push_back({"add ~Batch", BATCH_ADD_KEY});
  if (config_.copy_add) b.push_back({"~Copy", COPY_ADD_KEY});
  // One entry holds three captions, so no single key can stand for it; key 0 leaves the choice to
  // the caption that is pressed.
  if (config_.tag_buttons) b.push_back({"~Tag all" + V + "~Untag all" + V + "~Flip all", 0});
  return b;
}

// With a box on row 3 of 10 rows, a lookup shows labels on rows 3 to 12 and drops one on row 13.
// mouse_key() asks the same question, so a label that is not drawn cannot be clicked.
bool BrowseTable::label_shown(const Label& l) const {
  // A lookup opens over its caller's form, whose own bottom line lies
  // below the table's box: what the table keeps there stays away.
  const rt::Rect& b = config_.box;
  return !lookup_mode() || (l.row >= b.row && l.row < b.row + b.rows);
}

// A list in 15 on 1 gives a bar in 1 on 7, as 15 & 7 is 7.
rt::Attr BrowseTable::bar_attr() const {
  // The list's colours reversed; a background has no intensity bit.
  return rt::make_attr(rt::attr_bg(config_.list_attr), rt::attr_fg(config_.list_attr) & 7);
}

// Later steps paint over earlier ones: the blank box comes first, then the frame, then the titles
// and labels that may sit on it. A label's own colour wins over the fallback passed with it.
void BrowseTable::draw_static() {
  const rt::Rect& b = config_.box;
  canvas_->blank(b.row, b.col, b.rows, b.cols, config_.box_attr);
  if (config_.frame != rt::Frame::None) canvas_->frame(b.row, b.col, b.rows, b.cols, config_.frame, config_.box_attr);
  auto show = [this](const Label& l, rt::Attr fallback) {
    canvas_->show(l.row, l.col, l.text, l.attr ? *l.attr : fallback);
  };
  if (!config_.title.text.empty()) show(config_.title, config_.title_attr);
  for (const Label& l : config_.labels)
    if (label_shown(l)) show(l, config_.box_attr);
  for (const ClickLabel& c : config_.click_labels)
    if (label_shown(c.label)) show(c.label, config_.box_attr);
  if (config_.locator) show(config_.locator->label, config_.box_attr);
  if (config_.header) show(config_.header->label, config_.box_attr);
  draw_locator();
}

void BrowseTable::draw_buttons() {
  button_window_->blank();
  // The row is set and the old buttons are dropped before the first DRAWBUTTON, which is given a
  // column but no row.
  kit::set_button_row(1);
  kit::clear_buttons();
  int col = 2;
  for (const Button& b : left_buttons()) kit::DRAWBUTTON(b.caption, col, false, b.key);
  int right = rt::SCREEN_COLS - 1;
  kit::DRAWBUTTON("Help", right, true);
  kit::DRAWBUTTON("Done", right, true);
}

// The first match wins: a configured text, then tagging, then lookup. A table with tagging
// therefore shows the tag keys even in lookup mode. Padding to the screen width wipes what a
// longer text left behind.
void BrowseTable::draw_status() {
  std::string text = !config_.status.empty()           ? config_.status
                     : config_.tagging != Tagging::None ? tag_status()
                     : lookup_mode()                  ? lookup_status()
                                                      : update_status();
  status_window_->show(1, 1, rt::pad(text, rt::SCREEN_COLS), config_.status_attr);
}

// Rows count from 1: with list_row 10, n = 3 is canvas row 12. The line is blanked before the page
// is asked, so a row without a record ends up empty.
void BrowseTable::draw_row(int n) {
  int row = config_.list_row + n - 1;
  canvas_->blank(row, config_.list_col, 1, config_.list_width, config_.list_attr);
  // The blanking has just wiped the bar from this row; without the reset draw_bar() would take it
  // as still painted and return early.
  if (drawn_bar_ == n) drawn_bar_ = 0;
  const PageRow* r = page_.row(n);
  if (!r) return;
  for (std::size_t i = 0; i < config_.columns.size() && i < r->cells.size(); ++i) {
    const Column& c = config_.columns[i];
    canvas_->show(row, c.col, rt::pad(r->cells[i], c.width), config_.list_attr);
  }
  if (config_.tag_col) canvas_->put_char(row, config_.tag_col, r->tagged ? CHECK_MARK : ' ', config_.list_attr);
}

void BrowseTable::draw_page() {
  // Runs over the page's capacity and not its record count, so that rows left from a fuller page
  // are cleared.
  for (int n = 1; n <= config_.page_rows; ++n) draw_row(n);
  drawn_bar_ = 0;
}

void BrowseTable::draw_bar() {
  // Set ahead of the early return below, so the focus row is right even when the bar needs no
  // painting.
  if (!page_.empty()) rt::screen().set_focus_row(canvas_->screen_row(config_.list_row + bar_ - 1));
  if (drawn_bar_ == bar_ && drawn_bar_) return;
  // Only the colours of the old row go back, its text stays; a row past the page's end has no
  // record to restore.
  if (drawn_bar_ && drawn_bar_ <= page_.count())
    canvas_->recolour(config_.list_row + drawn_bar_ - 1, config_.list_col, 1, config_.list_width, config_.list_attr);
  drawn_bar_ = 0;
  if (page_.empty()) return;
  canvas_->recolour(config_.list_row + bar_ - 1, config_.list_col, 1, config_.list_width, bar_attr());
  drawn_bar_ = bar_;
}

void BrowseTable::draw_totals() {
  // The sum is kept in cents and handed over in whole units: 12345 becomes 123.45.
  if (config_.totals && config_.totals->show) config_.totals->show(*canvas_, count_, total_sum());
}

void BrowseTable::draw_locator() {
  if (!config_.locator) return;
  const Locator& l = *config_.locator;
  // Padded to the field's width so that characters taken away by Backspace vanish from the screen.
  canvas_->show(l.row, l.col, rt::pad(locator_, l.width), config_.box_attr);
}

void BrowseTable::redraw_frame() {
  draw_buttons();
  draw_status();
  // Makes the next next_key() set the table's help again.
  help_shown_ = false;
}

}  // namespace inv::engine

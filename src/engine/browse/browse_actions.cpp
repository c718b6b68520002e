// Picking, the form calls (add, change, delete), the report and the
// empty-range rule.
#include "data/working_storage.h"
#include "engine/browse/browse_table.h"
#include "platform/kit/help.h"
#include "platform/runtime/keyboard/keyboard.h"

namespace inv::engine {

namespace {

int anchor_row = 0;

// The anchor row of the form now running, kept across nested tables.
class AnchorScope {
 public:
  explicit AnchorScope(int row) : saved_(anchor_row) { anchor_row = row; }
  ~AnchorScope() { anchor_row = saved_; }
  AnchorScope(const AnchorScope&) = delete;
  AnchorScope& operator=(const AnchorScope&) = delete;

 private:
  int saved_;
};

}  // namespace

int form_anchor_row() { return anchor_row; }

bool BrowseTable::load_current() {
  const PageRow* r = page_.row(bar_);
  if (!r) return false;
  config_.file->get(r->pointer);
  if (config_.file->error() == rt::error_code::NONE) return true;
  // Gone since the page was read (another copy of the program deleted it).
  refresh();
  return false;
}

bool BrowseTable::call_form(uint8_t action, int list_row) {
  data::G.ACTION = action;
  bool written = false;
  {
    AnchorScope anchor(canvas_->screen_row(config_.list_row + list_row - 1));
    config_.form();
    form_action_ = data::G.ACTION;
    written = data::G.ACTION == data::action::NONE;
  }
  redraw_frame();
  return written;
}

void BrowseTable::enter(bool edit_in_lookup) {
  if (page_.empty()) return;
  if (lookup_mode() && !edit_in_lookup) {
    if (!load_current()) return;
    data::G.ACTION = data::action::NONE;
    picked_ = true;
    state_ = State::Leaving;
    return;
  }
  if (!config_.form) {
    refresh();
    return;
  }
  if (!load_current()) return;
  double old = config_.totals ? config_.totals->value() : 0;
  if (call_form(data::action::CHANGE, bar_) && config_.totals) {
    sum_ -= old;
    if (reader_.in_range())
      sum_ += config_.totals->value();
    else
      --count_;
  }
  data::G.ACTION = entry_action_;
  refresh();
  draw_totals();
}

void BrowseTable::prime_add() {
  int32_t next_id = 0;
  if (!config_.id_field.empty()) {
    config_.file->set_end(config_.id_key);
    config_.file->previous();
    next_id = config_.file->error() == rt::error_code::NONE ? static_cast<int32_t>(config_.id_field.number()) + 1 : 1;
  }
  config_.file->clear();
  reader_.prime_range_field();
  if (!config_.id_field.empty()) config_.id_field.set_number(next_id);
}

void BrowseTable::insert(bool batch) {
  if (!config_.form) {
    refresh();
    return;
  }
  for (;;) {
    prime_add();
    int form_row = bar_;
    if (config_.form_on_bar_row) {
      // The one-line form opens below the last record; a full page makes room.
      if (page_.full()) {
        canvas_->scroll(config_.list_row, config_.list_col, config_.page_rows, config_.list_width, 1);
        drawn_bar_ = 0;
        form_row = config_.page_rows;
      } else {
        form_row = page_.count() + 1;
      }
    }
    bool written = call_form(data::action::ADD, form_row);
    // A form may add the record before it is cancelled (notes on a new record):
    // it then comes back in change mode, and the stored record counts.
    bool added_then_cancelled = !written && form_action_ == data::action::CHANGE;
    data::G.ACTION = entry_action_;
    if (!written) {
      if (added_then_cancelled && config_.totals) {
        config_.file->get(config_.file->pointer());
        if (config_.file->error() == rt::error_code::NONE && reader_.in_range()) {
          ++count_;
          sum_ += config_.totals->value();
        }
      }
      refresh();
      draw_totals();
      return;
    }
    if (config_.totals && reader_.in_range()) {
      ++count_;
      sum_ += config_.totals->value();
    }
    fill_at(config_.file->key_value(config_.key), config_.file->pointer());
    draw_totals();
    if (!batch) return;
  }
}

void BrowseTable::remove() {
  if (page_.empty()) return;
  if (!config_.form) {
    refresh();
    return;
  }
  if (!load_current()) return;
  double old = config_.totals ? config_.totals->value() : 0;
  bool deleted = call_form(data::action::DELETE, bar_);
  data::G.ACTION = entry_action_;
  if (deleted && config_.totals) {
    --count_;
    sum_ -= old;
  }
  refresh();
  draw_totals();
  if (page_.empty()) empty_rule();
}

void BrowseTable::print() {
  if (!config_.report) return;
  uint8_t saved = data::G.ACTION;
  config_.report();
  data::G.ACTION = saved;
  redraw_frame();
  refresh();
  top_reached_ = bottom_reached_ = false;
}

bool BrowseTable::empty_rule() {
  // A table without a form cannot add.
  EmptyRule rule = !config_.form && config_.empty_rule == EmptyRule::Add ? EmptyRule::Leave : config_.empty_rule;
  switch (rule) {
    case EmptyRule::Add:
      insert(false);
      if (!page_.empty()) return true;
      break;
    case EmptyRule::HelpThenLeave:
      kit::LOGIXHELP("Empty");
      help_shown_ = false;
      rt::keyboard().wait_key();
      state_ = State::Leaving;
      return false;
    case EmptyRule::Leave:
      break;
  }
  state_ = config_.header ? State::Header : State::Leaving;
  return false;
}

}  // namespace inv::engine

// Picking, the form calls (add, change, delete), the report and the
// empty-range rule.
#include "data/working_storage.h"
#include "engine/browse/browse_table.h"
#include "engine/file_errors.h"
#include "platform/kit/help.h"
#include "platform/runtime/keyboard/keyboard.h"

namespace inv::engine {

bool BrowseTable::load_current() {
  const PageRow* r = page_.row(bar_);
  if (!r) return false;
  if (rows_->reread(r->key, r->pointer)) return true;
  // Gone since the page was read (another copy of the program deleted it).
  refresh();
  return false;
}

FormResult BrowseTable::call_form(uint8_t action, int list_row) {
  // The request code stays at the edge for the procedures that read it.
  data::G.ACTION = action;
  // A new record gets its number when it is stored, never before: another
  // copy may add one meanwhile.
  rt::Key number_by = action == data::action::ADD && !config_.id_field.empty() ? config_.id_key : rt::Key{};
  FormResult result =
      config_.form(FormRequest{action, canvas_->screen_row(config_.list_row + list_row - 1), number_by});
  data::G.ACTION = mode_action_;
  redraw_frame();
  return result;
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
  int64_t old = config_.totals ? part() : 0;
  FormResult r = call_form(data::action::CHANGE, bar_);
  if (r.written() && config_.totals) {
    cents_ -= old;
    config_.file->get(r.pointer);
    if (!ended(*config_.file) && reader_.in_range())
      cents_ += part();
    else
      --count_;
  }
  refresh();
  draw_totals();
}

void BrowseTable::prime_add(const rt::RecordCopy* copy) {
  config_.file->clear();
  if (copy) copy->restore(config_.file->buffer());
  reader_.prime_range_field();
  // No number yet: the form's write decides it (a copy's is not its own).
  if (!config_.id_field.empty()) config_.id_field.set_number(0);
}

void BrowseTable::insert(bool batch, bool copy) {
  if (!config_.form) {
    refresh();
    return;
  }
  std::optional<rt::RecordCopy> original;
  if (copy) {
    if (!load_current()) return;
    original.emplace(config_.file->def(), config_.file->buffer());
  }
  for (;;) {
    prime_add(original ? &*original : nullptr);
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
    FormResult r = call_form(data::action::ADD, form_row);
    if (r.added()) {
      // The record as stored (a form may add it and then be left, notes on a
      // new record: it counts all the same).
      config_.file->get(r.pointer);
      bool there = !ended(*config_.file);
      if (there && config_.totals && reader_.in_range()) {
        ++count_;
        cents_ += part();
      }
      if (r.written() && there) {
        fill_at(config_.file->key_value(config_.key), r.pointer);
        draw_totals();
        if (batch) continue;
        return;
      }
    }
    refresh();
    draw_totals();
    return;
  }
}

void BrowseTable::remove() {
  if (page_.empty()) return;
  if (!config_.form) {
    refresh();
    return;
  }
  if (!load_current()) return;
  int64_t old = config_.totals ? part() : 0;
  if (call_form(data::action::DELETE, bar_).written() && config_.totals) {
    --count_;
    cents_ -= old;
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
  EmptyRule rule = config_.empty_rule;
  if (!config_.form && (rule == EmptyRule::Add || rule == EmptyRule::AddThenStay)) rule = EmptyRule::Leave;
  switch (rule) {
    case EmptyRule::Add:
      insert(false);
      if (!page_.empty()) return true;
      break;
    case EmptyRule::AddThenStay:
      insert(false);
      return true;
    case EmptyRule::HelpThenLeave:
      kit::LOGIXHELP("Empty");
      help_shown_ = false;
      rt::keyboard().wait_key();
      state_ = State::Leaving;
      return false;
    case EmptyRule::Stay:
      return true;
    case EmptyRule::Leave:
      break;
  }
  state_ = config_.header ? State::Header : State::Leaving;
  return false;
}

}  // namespace inv::engine

/*
 * Runs one modal form from opening its windows to closing them. After the optional prime step,
 * run() hands control to field_loop(), or to delete_prompt() for a record to be deleted. The field
 * loop turns each key or click into a move, an instance's action or a completion pass, and
 * complete() checks the fields before write() stores the record. Steps move the cursor by setting
 * current_, which the loop reads at the start of its next turn. Fields are counted from 1, in the
 * order of config_.fields.
 */
#include "engine/form/record_form.h"

#include <stdexcept>
#include <vector>

#include "data/working_storage.h"
#include "engine/form/form_fit.h"
#include "platform/kit/boxes.h"
#include "platform/kit/buttons.h"
#include "platform/kit/calendar.h"
#include "platform/kit/colours.h"
#include "platform/kit/help.h"
#include "platform/kit/idle.h"
#include "platform/kit/key_aliases.h"
#include "platform/kit/mouse.h"
#include "platform/runtime/fields/fields.h"
#include "platform/runtime/keyboard/keyboard.h"
#include "platform/runtime/records/record_file.h"
#include "platform/runtime/screen/display.h"
#include "platform/runtime/screen/window.h"
#include "platform/runtime/text/graphemes.h"
#include "platform/runtime/values/strings.h"

namespace inv::engine {

namespace {

const std::string V = "│";
const std::string ARROWS = "↕";
constexpr int MESSAGE_WIDTH = 30;

}  // namespace

// Fills in only the colours the configuration leaves unset, so an instance can override one and
// keep the rest.
RecordForm::RecordForm(FormConfig config) : config_(std::move(config)) {
  if (!config_.window_attr) config_.window_attr = kit::colour(0, 7);
  if (!config_.field_attr) config_.field_attr = kit::colour(15, 1);
  if (!config_.edit_attr) config_.edit_attr = kit::colour(14, 1);
  if (!config_.status_attr) config_.status_attr = kit::colour(0, 3);
  if (!config_.hot_attr) config_.hot_attr = kit::colour(4, 7);
}

// Covers a run() that ends in an exception; after a normal run, opened_ is already false and
// close() does nothing.
RecordForm::~RecordForm() { close(); }

FormResult RecordForm::run(const FormRequest& request) {
  open(request);
  bool primed = !config_.prime || config_.prime(*this);
  bool done = false;
  if (primed) {
    // Taken after the prime step and before any typing: changed_elsewhere() finds the user's
    // changes by comparing the variables with this.
    shown_ = field_values();
    display();
    done = config_.model == FormModel::Record && action_ == data::action::DELETE ? delete_prompt() : field_loop();
  }
  FormResult result;
  if (done)
    result.outcome = FormResult::Outcome::Written;
  else if (added_)
    result.outcome = FormResult::Outcome::AddedThenCancelled;
  // Read before close(), which ends the scope the file was given to. A record stored by add_now()
  // counts even when the user then leaves with Esc: done is false, but added_ is true.
  if (config_.file && result.added()) result.pointer = config_.file->pointer();
  close();
  return result;
}

void RecordForm::open(const FormRequest& request) {
  rt::Rect area = config_.place ? config_.place(request) : rt::Rect{2, 1, 19, 80};
  // Checked before anything opens, so the exception leaves no window or scope behind.
  if (std::vector<std::string> wrong = misfits(config_, area); !wrong.empty())
    throw std::logic_error(config_.procedure + ": " + wrong.front());
  bool record = config_.model == FormModel::Record;
  added_ = false;
  std::vector<rt::RecordFile*> files;
  if (config_.file) files.push_back(config_.file);
  files.insert(files.end(), config_.other_files.begin(), config_.other_files.end());
  scope_.emplace(config_.procedure, record ? "DididForm" : "MemForm", files);
  // From here on close() has something to undo, even if a later step of opening throws.
  opened_ = true;
  action_ = record ? request.action : 0;
  number_by_ = request.number_by;
  saved_message_ = kit::message_line();

  button_window_ = std::make_unique<rt::Window>(1, 1, 1, rt::SCREEN_COLS, config_.status_attr);
  button_layer_.emplace();
  status_window_ = std::make_unique<rt::Window>(rt::SCREEN_ROWS - kit::help_line_count(), 1, 1,
                                                rt::SCREEN_COLS, config_.status_attr);
  draw_buttons();
  draw_status();
  window_ = std::make_unique<rt::Window>(area, config_.window_attr, config_.frame);
  for (const FormText& t : config_.texts) window_->show(t.row, t.col, t.text, t.attr ? *t.attr : config_.window_attr);
  for (const FormButton& b : config_.buttons) {
    window_->show(b.row, b.col, b.caption, config_.window_attr);
    // Draws the first character again in the hot colour. The cut is at a grapheme's end, so a
    // character of several bytes is not split.
    if (!b.caption.empty())
      window_->show(b.row, b.col, b.caption.substr(0, rt::text::next_grapheme(b.caption, 0)), config_.hot_attr);
  }
  fields_ = std::make_unique<rt::FieldSet>(*window_);
  // Added in configuration order: field n of the set must be config_.fields[n - 1], as save(),
  // restore() and post() rely on.
  for (const FormField& f : config_.fields)
    fields_->add({f.row, f.col, f.picture, f.var, config_.field_attr, config_.edit_attr});
  kit::STDALERTS(*fields_, false);
  // One date field is enough to let the grey plus and minus keys through for the whole set; on
  // other fields the loop beeps at them unless they are the instance's own keys.
  for (const FormField& f : config_.fields) {
    if (f.date) {
      fields_->add_alert(keys::GREY_PLUS);
      fields_->add_alert(keys::GREY_MINUS);
      break;
    }
  }
  for (int k : config_.alert_keys) fields_->add_alert(k);
  if (config_.on_edit)
    fields_->set_on_edit([this](int, const std::string& text) { config_.on_edit(*this, text); });
  fields_->set_on_refuse([](int, const std::string& why) { kit::MESSAGE(why); });
}

void RecordForm::refused(int n) {
  rt::beep();
  if (!fields_->refusal(n).empty()) kit::MESSAGE(fields_->refusal(n));
}

// Clears opened_ first so that a second call does nothing. The field set goes before the window it
// was built on, and the procedure scope goes last.
void RecordForm::close() {
  if (!opened_) return;
  opened_ = false;
  kit::message_line() = saved_message_;
  kit::CLEARBTNPRS();
  fields_.reset();
  window_.reset();
  status_window_.reset();
  button_window_.reset();
  button_layer_.reset();
  kit::set_help_page_override("");
  scope_.reset();
}

void RecordForm::draw_buttons() {
  button_window_->blank();
  // mouse_key() compares a click's row with this one to tell the button bar from the form.
  kit::set_button_row(1);
  kit::clear_buttons();
  int col = 2;
  kit::DRAWBUTTON("Cancel", col);
  int right = rt::SCREEN_COLS - 1;
  kit::DRAWBUTTON("Help", right, true);
  kit::DRAWBUTTON("OK", right, true);
}

void RecordForm::draw_status() {
  std::string text = config_.model == FormModel::Record
                         ? " F1=Help " + V + ARROWS + "=select" + V + "F2=save" + V + "F7=cancel" + V
                         : " F1=Help" + V + ARROWS + "=select" + V + "F2=done" + V + "F7=cancel" + V;
  status_window_->show(1, 1, rt::pad(text, rt::SCREEN_COLS), config_.status_attr);
}

void RecordForm::redraw_frame() {
  draw_buttons();
  draw_status();
  // Makes delete_prompt() set its help again on its next turn; field_loop() sets the help on every
  // turn anyway.
  help_shown_ = false;
}

std::string RecordForm::mode_text() const {
  switch (action_) {
    case data::action::ADD: return "Adding a new record";
    case data::action::CHANGE: return "Editing an existing record";
    case data::action::DELETE: return "Press ENTER to DELETE";
    default: return "";
  }
}

void RecordForm::show_mode_message() {
  if (config_.model != FormModel::Record) return;
  // The duplicate-key message stays for one turn.
  if (one_pass_) {
    // Whoever puts a passing message in the message line sets one_pass_ with it, as write() and
    // changed_elsewhere() also do; otherwise the mode text would replace it on the next turn.
    one_pass_ = false;
    return;
  }
  kit::message_line() = rt::centre(mode_text(), MESSAGE_WIDTH);
}

void RecordForm::display() {
  fields_->display();
  if (config_.refresh) config_.refresh(*this);
}

// Positions run one ahead of field numbers: position 2 is field 1. A position outside the fields
// leaves the cursor where it is.
void RecordForm::go_to(int position) {
  int n = position - 1;
  if (n >= 1 && n <= fields_->count()) current_ = n;
}

// Goes on past a text that cannot be taken: if fields 2 and 4 of 5 fail, field 5 is still taken
// and the result is 2.
int RecordForm::take_screen_text() {
  int unreadable = 0;
  for (int n = 1; n <= fields_->count(); ++n)
    if (!fields_->update(n) && !unreadable) unreadable = n;
  return unreadable;
}

// Fills only the half that fits the variable's type and leaves the other at its default, so
// comparing two saves of one field compares just its value.
RecordForm::Saved RecordForm::save(int n) const {
  const rt::VarRef& v = config_.fields[static_cast<std::size_t>(n - 1)].var;
  return v.is_text() ? Saved{v.text(), 0} : Saved{"", v.number()};
}

std::vector<RecordForm::Saved> RecordForm::field_values() const {
  std::vector<Saved> values;
  for (int n = 1; n <= static_cast<int>(config_.fields.size()); ++n) values.push_back(save(n));
  return values;
}

void RecordForm::restore(int n, const Saved& s) {
  const rt::VarRef& v = config_.fields[static_cast<std::size_t>(n - 1)].var;
  if (v.is_text())
    v.set_text(s.text);
  else
    v.set_number(s.number);
  fields_->display(n);
}

// Shows the field again even when the step fails, because a step may change the variable, as a
// lookup does with the picked value.
bool RecordForm::post(int n, bool validate) {
  const FormField& f = config_.fields[static_cast<std::size_t>(n - 1)];
  bool ok = !f.post || f.post(*this, validate);
  fields_->display(n);
  return ok;
}

// Steps must bear being run twice: Enter on the last field runs that field's step, and then this
// pass runs it again.
bool RecordForm::pass_fields() {
  for (int n = 1; n <= fields_->count(); ++n) {
    if (config_.refresh) config_.refresh(*this);
    if (!post(n, true)) {
      current_ = n;
      return false;
    }
  }
  return true;
}

RecordForm::Pass RecordForm::complete() {
  // A record another copy changed meanwhile is shown as it is now before the
  // pass checks the fields against it: a location it renamed is no typing
  // error of this user's.
  if (config_.model == FormModel::Record && action_ == data::action::CHANGE) {
    config_.file->verify();
    if (config_.file->error() == rt::error_code::CHANGED)
      return changed_elsewhere() == Outcome::Refused ? Pass::Closed : Pass::Stay;
  }
  if (!pass_fields()) return Pass::Stay;
  if (config_.model == FormModel::Memory) return !config_.done || config_.done(*this) ? Pass::Done : Pass::Stay;
  switch (write()) {
    case Outcome::Written: return Pass::Done;
    case Outcome::Refused: return Pass::Closed;
    case Outcome::Duplicate:
    case Outcome::Stopped:
    case Outcome::Kept: break;
  }
  return Pass::Stay;
}

void RecordForm::calendar(int position) {
  go_to(position);
  const FormField& f = config_.fields[static_cast<std::size_t>(current_ - 1)];
  if (!f.date) return;
  fields_->update(current_);
  kit::date_field_key(keys::f(5), *f.date);
  redraw_frame();
  display();
}

// Gives the key a clicked button stands for, or 0. A click on a field only moves the cursor, so
// the step of the field left behind waits for the completion pass.
int RecordForm::mouse_key() {
  if (rt::keyboard().last_key() != keys::MOUSE_LEFT) return 0;
  int row = kit::FLBTNPRSROW(), col = kit::FLBTNPRSCOL();
  if (row == kit::button_row()) return kit::GETICONS("F");
  // The end column is excluded: a caption of 4 characters at screen column 10 takes clicks on 10
  // to 13.
  const rt::Window& w = *window_;
  for (const FormButton& b : config_.buttons)
    if (row == w.screen_row(b.row) && col >= w.screen_col(b.col) &&
        col < w.screen_col(b.col) + rt::len(b.caption))
      return b.key;
  for (int n = 1; n <= fields_->count(); ++n) {
    if (fields_->click(n, row - w.row() + 1, col - w.col() + 1)) {
      current_ = n;
      return 0;
    }
  }
  return 0;
}

bool RecordForm::field_loop() {
  current_ = 1;
  if (fields_->count() == 0) return false;
  for (;;) {
    show_mode_message();
    int n = current_;
    const FormField& f = config_.fields[static_cast<std::size_t>(n - 1)];
    kit::LOGIXHELP(config_.help_label.empty() ? "Field" + std::to_string(n) : config_.help_label);
    kit::set_help_page_override(f.help_page);
    if (config_.refresh) config_.refresh(*this);
    fields_->select(n);
    // Saved on each turn, so Esc undoes only what was typed since the field was last selected.
    Saved before = save(n);
    rt::AcceptResult r = fields_->accept();
    int key = r.key;
    if (kit::AFTENT(key)) continue;
    if (keys::is_mouse(key)) {
      key = mouse_key();
      if (!key || kit::AFTENT(key)) continue;  // AFTENT: the Help button
    }
    if (f.date && (key == keys::GREY_PLUS || key == keys::GREY_MINUS || key == keys::f(5))) {
      // A day on from a date typed wrong is no date: the text is refused as it stands.
      if (!fields_->update(n)) {
        refused(n);
        continue;
      }
      kit::date_field_key(key, *f.date);
      if (key == keys::f(5)) redraw_frame();
      fields_->display(n);
      continue;
    }
    if (instance_key(key, n)) continue;
    // Leaving a field backwards runs its post step without validation.
    auto back = [this, n] {
      post(n, false);
      current_ = n - 1;
    };
    switch (key) {
      case keys::ENTER:
      case keys::TAB:
      case keys::DOWN:
        // A step that fails may have moved the cursor itself, as duplicate() does to field 1, so
        // current_ is left alone here. After a step that succeeds, the move to n + 1 overrides any
        // go_to() it made.
        if (!post(n, true)) break;
        if (n == fields_->count()) {
          Pass p = complete();
          if (p != Pass::Stay) return p == Pass::Done;
          break;
        }
        current_ = n + 1;
        break;
      case keys::UP:
        if (n == 1) return false;
        back();
        break;
      case keys::SHIFT_TAB:
        // Back one field as people expect of Shift+Tab; unlike Up it never closes the form.
        if (n == 1) {
          rt::beep();
          break;
        }
        back();
        break;
      case keys::ESC:
        if (config_.esc_leaves) return false;
        // With text changed in field 3, the first Esc restores it and the second goes back to
        // field 2.
        if (r.changed) {
          restore(n, before);
          break;
        }
        if (n == 1) return false;
        back();
        break;
      case keys::CTRL_ESC:
        return false;
      case keys::CTRL_ENTER:
        // Text that cannot be taken is never saved as the old value: the
        // cursor goes to it, as leaving that field with Enter would.
        if (int bad = take_screen_text()) {
          refused(bad);
          current_ = bad;
          break;
        }
        if (Pass p = complete(); p != Pass::Stay) return p == Pass::Done;
        break;
      default:
        rt::beep();
        break;
    }
  }
}

bool RecordForm::delete_prompt() {
  // Set once, outside the loop, so a message that write() leaves when it keeps the form open is
  // not overwritten.
  kit::message_line() = rt::centre(mode_text(), MESSAGE_WIDTH);
  for (;;) {
    if (!help_shown_) {
      kit::LOGIXHELP("Delete");
      help_shown_ = true;
    }
    if (config_.refresh) config_.refresh(*this);
    rt::screen().hide_cursor();
    int key = rt::keyboard().wait_key();
    if (kit::AFTENT(key)) continue;
    if (keys::is_mouse(key)) {
      key = mouse_key();
      if (kit::AFTENT(key)) continue;  // the Help button
    }
    // The instance's own keys (notes, a calendar) have nothing to do here.
    bool own = false;
    for (const FormKey& k : config_.keys) own = own || k.key == key;
    if (own) continue;
    switch (key) {
      // A click that hit no button: ignored without a beep.
      case 0: break;
      case keys::ENTER:
      case keys::CTRL_ENTER: {
        // Kept: the record as stored now is shown, to be deleted or kept.
        Outcome o = write();
        if (o == Outcome::Kept) break;
        return o == Outcome::Written;
      }
      case keys::ESC:
      case keys::CTRL_ESC: return false;
      default: rt::beep(); break;
    }
  }
}

bool RecordForm::instance_key(int key, int field) {
  for (const FormKey& k : config_.keys) {
    if (k.key != key) continue;
    // The key acts on what the field shows; text that cannot be taken keeps
    // the cursor in it.
    if (!fields_->update(field)) {
      refused(field);
      return true;
    }
    k.run(*this);
    // What the key ran may have left another request code there, and add_now() may have turned an
    // add into a change.
    if (config_.model == FormModel::Record) data::G.ACTION = action_;
    display();
    if (k.types_on) fields_->go_on_typing(field);
    return true;
  }
  return false;
}

}  // namespace inv::engine

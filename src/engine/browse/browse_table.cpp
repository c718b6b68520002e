/*
 * Runs the table as a modal loop: open() builds the screen and the first page, next_key() paints
 * the bar and waits, handle() acts on the key, and close() gives everything back. state_ steers
 * the loop between the header field and the list until it says Leaving. Key handlers mostly change
 * only bar_ and page_; the bar is repainted when the next key is awaited. G.ACTION is shared with
 * callers and called steps, so it is saved on opening, set again after an instance's own key, and
 * settled on closing.
 */
#include "engine/browse/browse_table.h"

#include "data/working_storage.h"
#include "platform/runtime/records/tag_queue.h"
#include "platform/kit/colours.h"
#include "platform/kit/help.h"
#include "platform/kit/idle.h"
#include "platform/kit/key_aliases.h"
#include "platform/kit/mouse.h"
#include "platform/runtime/keyboard/keyboard.h"
#include "platform/runtime/values/strings.h"

namespace inv::engine {

// The initialisers read config_, not the parameter, which has been moved from; this relies on
// config_ being declared first. rows_ may point at this object's own reader_. A colour left at 0
// takes the default, so 0 itself cannot be asked for.
BrowseTable::BrowseTable(BrowseConfig config)
    : config_(std::move(config)),
      reader_(*config_.file, config_.key),
      rows_(config_.rows ? config_.rows.get() : &reader_),
      page_(config_.page_rows) {
  if (!config_.box_attr) config_.box_attr = kit::colour(15, 1);
  if (!config_.list_attr) config_.list_attr = kit::colour(15, 1);
  if (!config_.title_attr) config_.title_attr = kit::colour(14, 1);
  if (!config_.status_attr) config_.status_attr = kit::colour(0, 3);
}

// Covers a table driven key by key that was never closed; after run() it finds nothing to do.
BrowseTable::~BrowseTable() { close(); }

void BrowseTable::run() {
  if (open()) {
    while (state_ != State::Leaving) {
      if (state_ == State::Header)
        header_loop();
      else
        handle(next_key());
    }
  }
  // Also reached when open() returned false, since files and windows exist by then.
  close();
}

bool BrowseTable::open() {
  entry_action_ = data::G.ACTION;
  // Lookup mode comes from the configuration or from a caller that set PICK; lookup_mode() reads
  // this value from here on.
  mode_action_ = (config_.lookup_on_open || entry_action_ == data::action::PICK) ? data::action::PICK : entry_action_;
  data::G.ACTION = mode_action_;
  picked_ = false;
  // The caller's key value is in the buffer only until the first read.
  if (lookup_mode()) lookup_start_ = config_.file->key_value(config_.key);
  std::vector<rt::RecordFile*> files{config_.file};
  files.insert(files.end(), config_.other_files.begin(), config_.other_files.end());
  scope_.emplace(config_.procedure, config_.model, files);
  opened_ = true;
  tag_file_ = config_.file->tag_file();
  if (config_.tagging == Tagging::EmptyOnOpenClose) rt::tag_queue().clear(tag_file_);

  button_window_ = std::make_unique<rt::Window>(1, 1, 1, rt::SCREEN_COLS, config_.status_attr);
  button_layer_.emplace();
  status_window_ = std::make_unique<rt::Window>(rt::SCREEN_ROWS - kit::help_line_count(), 1, 1,
                                                rt::SCREEN_COLS, config_.status_attr);
  canvas_ = std::make_unique<rt::Window>(config_.area, config_.box_attr, rt::Frame::None, false);
  draw_static();
  draw_buttons();
  draw_status();
  // Runs once the screen is drawn but before the table reads its first record.
  if (config_.on_open) config_.on_open();

  // With a header field nothing is read yet: header_loop() calls establish_range() when a value is
  // confirmed, and lookup_start_ waits until then.
  if (config_.header) {
    state_ = State::Header;
    return true;
  }
  state_ = State::List;
  establish_range();
  if (page_.empty()) empty_rule();
  // The rule for an empty range may have chosen to leave.
  return state_ != State::Leaving;
}

void BrowseTable::close() {
  // Makes a second call harmless, such as the destructor's after run().
  if (!opened_) return;
  opened_ = false;
  kit::CLEARBTNPRS();
  // A lookup left without a pick reports ESC as its key, however it was left.
  if (lookup_mode() && !picked_) kit::SETKCD(keys::ESC);
  page_.clear();
  // A caller that asked for a pick reads the answer in G.ACTION: 0 picked.
  if (!lookup_mode() || config_.lookup_on_open) data::G.ACTION = entry_action_;
  if (config_.tagging == Tagging::EmptyOnOpenClose) rt::tag_queue().clear(tag_file_);
  // The windows go before scope_, which was set up ahead of them.
  canvas_.reset();
  status_window_.reset();
  button_window_.reset();
  button_layer_.reset();
  scope_.reset();
  state_ = State::Leaving;
}

int BrowseTable::next_key() {
  // Set once and kept until redraw_frame() or the header field clears the flag.
  if (!help_shown_) {
    kit::LOGIXHELP(lookup_mode() ? "Lookup" : "Update");
    help_shown_ = true;
  }
  // With a locator the cursor stands behind the typed text, otherwise it is hidden.
  auto show_bar = [this] {
    draw_bar();
    if (config_.locator)
      canvas_->place_cursor(config_.locator->row, config_.locator->col + rt::len(locator_));
    else
      rt::screen().hide_cursor();
  };
  show_bar();
  // While the user looks, the page follows what other copies store; a key
  // acts on the page the user saw. Nothing of it costs a key.
  kit::WhileWaiting watch([this, show_bar] {
    if (!follow_other_copies()) return;
    show_bar();
    // No read stays open while the program waits.
    rt::RecordFile::release_all_reads();
  });
  // watch is local, so it lasts for this wait only and cannot refill the page while the key is
  // being handled.
  return rt::keyboard().wait_key();
}

// The order of the tests decides who gets a key: the kit first, then mouse translation, the
// locator, the instance's own keys and last the built-in ones. On a table with a locator, a
// printable key therefore does not reach config_.keys.
bool BrowseTable::handle(int key) {
  if (kit::AFTENT(key)) return true;
  if (keys::is_mouse(key)) {
    // A click is another key to the locator: it empties the typed text.
    if (keys::is_mouse_press(key) && config_.locator && !config_.locator->search && !locator_.empty()) {
      locator_.clear();
      draw_locator();
    }
    key = mouse_key();
    if (!key) return state_ != State::Leaving;
    if (kit::AFTENT(key)) return true;  // the Help button
  }
  if (config_.locator && (keys::is_printable(key) || key == keys::BACKSPACE || key == keys::PASTE)) {
    locator_key(key);
    return true;
  }
  // Any other key empties the locator text, the instance's own keys too
  // (a search line keeps it).
  if (config_.locator && !config_.locator->search && !locator_.empty()) {
    locator_.clear();
    draw_locator();
  }
  // Looked up before the switch, so an instance can replace a built-in key such as INS.
  for (const ExtraKey& k : config_.keys) {
    if (k.key == key) {
      k.run(*this);
      data::G.ACTION = mode_action_;  // the step may have run others under their own codes
      return state_ != State::Leaving;
    }
  }
  bool taggable = config_.tagging != Tagging::None;
  switch (key) {
    case keys::DOWN:
    case keys::RIGHT:
      key_down();
      // Takes the arrow keys already queued before the bar is painted again, so a held key does
      // not repaint it for each step.
      while (type_ahead()) {
      }
      break;
    case keys::UP:
    case keys::LEFT:
      key_up();
      while (type_ahead()) {
      }
      break;
    case keys::WHEEL_DOWN:
    case keys::WHEEL_UP: wheel(key); break;
    case keys::PGDN: page_down(); break;
    case keys::PGUP: page_up(); break;
    case keys::CTRL_PGDN: last_page_key(); break;
    case keys::CTRL_PGUP: first_page_key(); break;
    // END and HOME stay on the page and read nothing; an empty page keeps the bar at 1.
    case keys::END: bar_ = page_.empty() ? 1 : page_.count(); break;
    case keys::HOME: bar_ = 1; break;
    case keys::ENTER: enter(false); break;
    case keys::CTRL_ENTER: enter(true); break;
    case keys::INS: insert(false); break;
    case keys::DEL: remove(); break;
    // With a header field Esc goes back one step, to the field; Ctrl+Esc leaves from either place.
    case keys::ESC: state_ = config_.header ? State::Header : State::Leaving; break;
    case keys::CTRL_ESC: state_ = State::Leaving; break;
    case keys::GREY_PLUS:
    case keys::GREY_STAR:
    case keys::GREY_MINUS:
      if (taggable) tag_key(key);
      break;
    default:
      // These keys count only when the configuration allows them, and print_key is known only at
      // run time, so it cannot be a case label.
      if (key == BATCH_ADD_KEY && config_.batch_add) {
        insert(true);
      } else if (key == COPY_ADD_KEY && config_.copy_add) {
        insert(false, true);
      } else if (taggable && (key == keys::alt('T') || key == keys::alt('F') || key == keys::alt('U'))) {
        tag_all(key);
      } else if (key == config_.print_key) {
        print();
      }
      break;
  }
  return state_ != State::Leaving;
}

// Takes one waiting UP or DOWN and returns true if it moved the bar. At a known first or last page
// the arrow is not taken, because there it may wrap or move to the header, which handle() must see
// as a key of its own.
bool BrowseTable::type_ahead() {
  if (!rt::keyboard().key_waiting()) return false;
  int k = rt::keyboard().read_key_if_any();
  if (k == keys::UP && !first_page_) {
    key_up();
    return true;
  }
  if (k == keys::DOWN && !last_page_) {
    key_down();
    return true;
  }
  // A key that was read but not used goes back to the keyboard; otherwise it would be lost.
  if (k) rt::keyboard().press(k);
  return false;
}

}  // namespace inv::engine

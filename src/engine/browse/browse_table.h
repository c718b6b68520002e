#pragma once
// BrowseTable: the records of one keyed file, a page at a time, in the order
// of one key, with a selection bar. From it the user adds, changes and deletes
// records through the file's form, picks a record for a caller (lookup mode),
// tags records, jumps with the locator and prints the table's report.
//
// run() is the whole modal procedure. open(), handle() and close() are its
// steps, public so that an instance's own keys and the benchmarks can drive a
// table key by key.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/working_storage.h"
#include "engine/browse/browse_config.h"
#include "engine/browse/page_buffer.h"
#include "engine/browse/range_reader.h"
#include "engine/procedure_scope.h"
#include "platform/kit/buttons.h"
#include "platform/runtime/screen/window.h"

namespace inv::engine {

class BrowseTable {
 public:
  explicit BrowseTable(BrowseConfig config);
  ~BrowseTable();
  BrowseTable(const BrowseTable&) = delete;
  BrowseTable& operator=(const BrowseTable&) = delete;

  void run();

  // Start-up: files, buttons, status line, window, the first page. False when
  // the table leaves at once (an empty range whose add was cancelled).
  bool open();
  // One key while the list has the focus; false once the table is left.
  bool handle(int key);
  // The next key, with the bar drawn and the help line shown.
  int next_key();
  void close();

  // What an instance's steps and the tests look at.
  const BrowseConfig& config() const { return config_; }
  const PageBuffer& page() const { return page_; }
  int bar() const { return bar_; }
  bool lookup_mode() const { return mode_action_ == data::action::PICK; }
  // A record was picked in lookup mode (it is in the file's buffer).
  bool picked() const { return picked_; }
  bool last_page() const { return last_page_; }
  double total_sum() const { return static_cast<double>(cents_) / 100; }
  const rt::Window& canvas() const { return *canvas_; }

  // The bar's record into the buffer; false when the page is empty.
  bool load_current();
  // Refills the page from its first row, bar kept on its row.
  void refresh();
  // A freshly filled page with this record on row 1 and the bar on it.
  void fill_at(const rt::KeyValue& value, int32_t pointer);
  // Range, totals and boundary flags again from the range field's value.
  void establish_range();
  // Totals again over the whole range, the page refreshed where it stands
  // (after a batch process changed many records).
  void recompute_totals();
  // When another copy of the program has written the file's database since
  // the table last looked: the page and the totals read again (true).
  bool follow_other_copies();
  // Buttons, status line and help line again after a called procedure.
  void redraw_frame();

 private:
  enum class State : uint8_t { Header, List, Leaving };

  // Reading and filling.
  PageRow build_row() const;
  void fill_forward_from_buffer();
  void fill_first();
  void fill_last();
  void place_bar_on(int32_t pointer, int fallback);
  void compute_totals();
  std::vector<int> walk_fields(const std::vector<std::string>& names) const;

  // Drawing.
  void draw_static();
  void draw_buttons();
  void draw_status();
  void draw_page();
  void draw_row(int n);
  void draw_bar();
  void draw_totals();
  void draw_locator();
  // Labels and command words below the box are the caller's place in lookup mode.
  bool label_shown(const Label& l) const;
  rt::Attr bar_attr() const;

  // Keys.
  void key_down();
  void key_up();
  void page_down();
  void page_up();
  void last_page_key();
  void first_page_key();
  void wheel(int key);
  void enter(bool edit_in_lookup);
  // Adds through the form; a batch repeats until a form is cancelled; a copy
  // starts from the bar's record.
  void insert(bool batch, bool copy = false);
  void remove();
  void tag_key(int key);
  void tag_row(int key);  // the bar's row only; the bar stays
  void tag_all(int key);
  void print();
  bool locator_key(int key);
  void locate();
  int mouse_key();
  bool type_ahead();

  // Forms.
  // The form for the action, opened on list row list_row.
  FormResult call_form(uint8_t action, int list_row);
  // The buffer cleared (or the copy put in) and the range field; no identifier yet.
  void prime_add(const rt::RecordCopy* copy);
  std::vector<Button> left_buttons() const;
  bool tagged(int32_t pointer) const;
  // An empty range's rule; true when the list has the focus afterwards.
  bool empty_rule();
  void header_loop();

  BrowseConfig config_;
  RangeReader reader_;
  RowSource* rows_;  // the configured rows, else reader_
  PageBuffer page_;
  std::optional<ProcedureScope> scope_;
  std::unique_ptr<rt::Window> button_window_, status_window_, canvas_;
  std::optional<kit::ButtonLayer> button_layer_;
  State state_ = State::List;
  bool opened_ = false;
  bool picked_ = false;
  uint8_t entry_action_ = 0;  // G.ACTION when the table opened
  uint8_t mode_action_ = 0;   // G.ACTION while it runs: PICK in lookup mode
  std::string tag_file_;      // the file as the tag queue knows it
  int bar_ = 1;
  int drawn_bar_ = 0;  // the row painted as the bar, 0 none
  bool top_reached_ = false, bottom_reached_ = false;
  bool first_page_ = false, last_page_ = false;
  bool help_shown_ = false;
  std::optional<rt::KeyValue> lookup_start_;
  std::string locator_;
  int64_t count_ = 0;
  // The sum in cents: each record adds its part rounded to the cent, so that
  // adding and taking away again over many changes never drifts.
  int64_t cents_ = 0;
  int64_t part() const;  // the record in the buffer's part of the sum, in cents
  int last_click_row_ = 0;
  int64_t last_click_ms_ = 0;
  int64_t seen_changes_ = 0;  // the database's change counter when the table last looked
};

}  // namespace inv::engine

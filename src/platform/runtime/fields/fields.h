#pragma once
// Field editing: variables shown in fields of a window and edited there.
//
// accept() edits the selected field until the operator completes it or presses
// an alert key, then reports the field left, the key and whether the text was
// changed. Completing keys: Enter, Tab, Shift-Tab, Down and Up (a memo keeps
// Up, Down, PgUp, PgDn, Enter and the wheel for itself), and Esc. The wheel
// does nothing in a one-line field. Any other key that is neither an editing
// key, a completing key nor an alert key is refused with a beep.
// Leaving a field with a completing key other than Esc puts its text into
// the variable: a number or date that cannot be read, or a number the picture
// or the variable cannot hold, is refused with a beep and the field is edited
// again; the refusal says why (refusal(), set_on_refuse()). Entering a field selects its text with the cursor at its end: the
// first character typed replaces the text (tabbing through a filled form and
// typing a new value), Backspace or Del clears it, and a cursor key drops the
// selection and moves; after that, typing goes into the text.
// Text is typed, pasted (a line break a blank but in a memo) and edited
// grapheme by grapheme (cell_line.h): a field holds as many screen cells
// as it is wide.
// Esc and alert keys leave the text in the field as typed; the caller
// decides (update() takes it, display() throws it away). A variable is only
// written when the operator changed its field's text, so the part of a long
// variable that a narrower field does not show is never lost by passing over it.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/runtime/fields/memo_edit.h"
#include "platform/runtime/records/record.h"
#include "platform/runtime/screen/window.h"
#include "platform/runtime/values/numbers.h"

namespace inv::rt {

// A reference to the variable a field shows and edits.
class VarRef {
 public:
  VarRef() = default;
  template <int N>
  VarRef(Str<N>& s) : kind_(Kind::Chars), chars_(&s), size_(N) {}  // NOLINT
  VarRef(std::string& s, int max_size) : kind_(Kind::String), string_(&s), size_(max_size) {}
  template <int N>
  VarRef(Memo<N>& m) : kind_(Kind::String), string_(&m.text), size_(N) {}  // NOLINT
  VarRef(uint8_t& v) : kind_(Kind::Byte), ptr_(&v) {}    // NOLINT
  VarRef(int16_t& v) : kind_(Kind::Short), ptr_(&v) {}   // NOLINT
  VarRef(int32_t& v) : kind_(Kind::Long), ptr_(&v) {}    // NOLINT
  VarRef(double& v) : kind_(Kind::Real), ptr_(&v) {}     // NOLINT
  template <int N, int D>
  VarRef(Dec<N, D>& d) : kind_(Kind::Decimal), ptr_(&d.scaled), size_(N), decimals_(D) {}  // NOLINT

  bool is_text() const { return kind_ == Kind::Chars || kind_ == Kind::String; }
  bool empty() const { return kind_ == Kind::None; }
  // Text variables: their text (a Str padded to its cells).
  std::string text() const;
  void set_text(std::string_view s) const;
  // Number variables: their value (a DECIMAL exactly, as scaled / 10^d).
  double number() const;
  void set_number(double v) const;
  // The value scaled by 10^scale, rounded half away from zero: exact for
  // DECIMAL and whole numbers.
  int64_t scaled(int scale) const;
  // The lowest and highest values a number variable holds, scaled by
  // 10^scale (text and REAL variables: as far as scaled values reach).
  std::pair<int64_t, int64_t> limits(int scale) const;
  // Stores scaled / 10^scale, rounded half away from zero to the variable's
  // own decimals; false, and the variable unchanged, when it cannot hold it.
  bool set_scaled(int64_t scaled, int scale) const;
  // Cells of a text variable (0: no limit), digits of a DECIMAL.
  int size() const { return size_; }

 private:
  enum class Kind : uint8_t { None, Chars, String, Byte, Short, Long, Real, Decimal };
  Kind kind_ = Kind::None;
  void* chars_ = nullptr;  // a Str
  std::string* string_ = nullptr;
  void* ptr_ = nullptr;
  int size_ = 0;
  int decimals_ = 0;
};

struct Picture {
  enum class Kind : uint8_t { Text, Number, ShortDate, Option, Memo };
  Kind kind = Kind::Text;
  int width = 0;                     // cells the value is shown in (a table's column)
  NumberPicture number{};            // Number
  std::vector<std::string> options;  // Option: the texts, shown side by side
  int rows = 0;                      // Memo: rows of its text window (width = line length)

  static Picture text(int width);
  // A text field of width cells over length cells: it scrolls sideways to
  // follow the cursor while it is edited.
  static Picture text(int width, int length);
  static Picture numeric(std::string_view picture);  // "#6", "$13.2"
  // A number field that takes only values from low to high (scaled by
  // 10^decimals of the picture).
  Picture within(int64_t low, int64_t high) const;
  // Shown as the settings' short date (8 columns, 10 with four-digit years;
  // two-digit years where `room` is narrower); as a field it has room for
  // the longest date typed.
  static Picture short_date(int room = 10);
  // The columns of the picture as a field on screen.
  int columns() const;
  // Options side by side, `gap` blanks apart. A text variable receives the
  // chosen option's text, a number variable its position from 1.
  static Picture option(std::vector<std::string> options, int gap = 2);
  // A text window of `rows` rows over a memo kept as fixed lines of
  // line_length cells one after another (fixed_lines()), as many lines as
  // the variable holds.
  static Picture memo(int rows, int line_length);
  int option_gap = 2;
  // Text: the cells a field takes (0: as many as it shows).
  int length = 0;
  // Text: Ctrl+V and the key after it type a control code (control_code()).
  bool control_codes = false;
  // Options at places of their own: offsets from the field's row and column,
  // one per option. Up and Down then move the choice too, and leave the field
  // only past the first or the last option. Each option has a radio mark,
  // "( )" or "(•)" when chosen, mark_offset columns before it.
  struct Place {
    int row = 0, col = 0;
  };
  std::vector<Place> places;
  int mark_offset = 0;
  // Number: the values it takes beyond what the picture shows; none: all.
  struct Range {
    int64_t low = 0, high = 0;
  };
  std::optional<Range> range;
  static Picture radio(std::vector<std::string> options, std::vector<Place> places, int mark_offset);
  // Row and column of option i (from 0) relative to the field.
  int option_row(int i) const;
  int option_column(int i) const;
};

// The text a picture shows for a variable (numbers right-aligned in their
// picture, dates in the short form, options as the chosen text).
std::string picture_text(const Picture& p, const VarRef& v);

struct KeyRange {
  int first, last;
};

struct AcceptResult {
  int field = 0;        // the field that was being edited
  int key = 0;          // the key that ended the edit
  bool changed = false; // the operator changed the field's text
};

struct Field {
  int row = 1, col = 1;  // window coordinates
  Picture picture;
  VarRef var;
  Attr attr = make_attr(0, 7);       // shown
  Attr edit_attr = make_attr(15, 1);  // while edited
};

class FieldSet {
 public:
  explicit FieldSet(const Window& window);

  int add(Field f);  // number of the new field, from 1
  int count() const { return static_cast<int>(fields_.size()); }
  Field& field(int n);

  void display();          // every field from its variable
  void display(int n);
  void display(int first, int last);
  // Every variable (or field n's) from its field's text; false when a text
  // could not be read or held (that variable keeps its value, the field its text).
  bool update();
  bool update(int n);
  void select(int n);      // the field accept() edits next
  int selected() const { return selected_; }
  // Field n's text as it stands is not selected, the cursor after it: the
  // next accept() of it types on (a path completed in the field).
  void go_on_typing(int n);

  AcceptResult accept();

  // Up to 16 keys or ranges that end an edit as they are. More are refused:
  // false, and the alerts stay as they were.
  static constexpr int MAX_ALERTS = 16;
  bool set_alerts(std::vector<KeyRange> alerts);
  bool add_alert(int first, int last);
  bool add_alert(int key) { return add_alert(key, key); }
  void clear_alerts();
  bool is_alert(int key) const;

  // The text now in field n (what the operator typed, not yet in the variable).
  std::string field_text(int n) const;
  // True when the window position lies on field n; on an option (or its
  // radio mark) it also chooses that option.
  bool click(int n, int row, int col);
  // Why field n's text was last refused (update() or a completing key); empty when it was not.
  const std::string& refusal(int n) const;
  // Runs when a completing key is refused, with the field and why, before the
  // edit goes on: the user is told at once what the field takes.
  void set_on_refuse(std::function<void(int n, const std::string& why)> hook) { on_refuse_ = std::move(hook); }
  // Runs after every key that changed the text of the field being edited
  // (an option moved, a character typed), with the field and its text now,
  // before the edit goes on: a choice can show its effect at once.
  void set_on_edit(std::function<void(int n, const std::string& text)> hook) { on_edit_ = std::move(hook); }

 private:
  struct Entry {
    Field f;
    std::string text;           // one-line fields: the text as edited, in the edit width
    std::string shown;          // the text as last taken from or given to the variable
    std::string shown_picture;  // how the field showed the variable then
    std::size_t cursor = 0;     // a place in text (cell_line.h)
    std::size_t left = 0;       // the first place shown while a long text is edited
    bool touched = false;       // an editing key was used since then
    int choice = -1, shown_choice = -1;  // option fields: the chosen option, from 0
    MemoEdit memo;
    std::vector<std::string> shown_lines;
    std::string refusal;  // why the text was last refused
  };
  Entry& entry(int n);
  void load(Entry& e);
  // The text into the variable; false, with the reason in e.refusal, when it cannot be taken.
  bool store(Entry& e);
  // A number field's text into its variable: "", or why it cannot be taken.
  std::string store_number(Entry& e);
  bool changed(const Entry& e) const;
  void draw(const Entry& e, bool editing) const;
  void place_cursor(const Entry& e) const;
  bool edit(Entry& e, int key);
  bool type(Entry& e, std::string_view text);
  // The keyboard's pasted text into the field: false when not all of it
  // could go in.
  bool paste(Entry& e);
  bool type_control_code(Entry& e);
  void follow_cursor(Entry& e);
  bool moves_within(Entry& e, int key);

  const Window& window_;
  std::vector<Entry> fields_;
  std::vector<KeyRange> alerts_;
  std::function<void(int, const std::string&)> on_edit_;
  std::function<void(int, const std::string&)> on_refuse_;
  NumberFormat number_format_;  // how numbers are typed
  int selected_ = 1;
};

// Typing inserts or overwrites; Ins switches. One setting for the program.
bool insert_mode();
void set_insert_mode(bool on);

}  // namespace inv::rt

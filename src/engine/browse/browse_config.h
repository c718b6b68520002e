#pragma once
// The parameters of one BrowseTable instance. An instance declares what it
// shows and where, the file, key and range it reads, and the procedures it
// calls; the table's behaviour is the same for all of them.
//
// Positions are rows and columns of the table's canvas (the area, normally
// screen rows 2 to 20 over the whole width): row 1, column 1 is its top left.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/browse/row_source.h"
#include "engine/form/form_request.h"
#include "platform/runtime/fields/fields.h"
#include "platform/runtime/keyboard/keys.h"
#include "platform/runtime/records/record_file.h"
#include "platform/runtime/screen/window.h"

namespace inv::engine {

class BrowseTable;

enum class Access : uint8_t { WholeFile = 1, Range = 2 };

// Tagging: none, tags kept across tables, or a queue emptied when the table
// opens and when it closes.
enum class Tagging : uint8_t { None, Keep, EmptyOnOpenClose };

// What an empty range does: start an add (a table with a form) and leave
// when it is cancelled, start an add and stay open empty when it is
// cancelled (a table whose own keys work on an empty range), leave, or show
// the help line "Empty", wait for a key and leave.
// Stay: the table stays open empty (a list filled by what the user types).
enum class EmptyRule : uint8_t { Add, AddThenStay, Leave, HelpThenLeave, Stay };

struct Label {
  int row = 1, col = 1;
  std::string text;
  std::optional<rt::Attr> attr;  // default: the box colours
};

// One column of a row: what it shows for the record in the buffer.
struct Column {
  int col = 1;
  int width = 0;
  std::function<std::string()> value;

  // A record field through its picture (width: the picture's).
  static Column field(int col, rt::VarRef var, rt::Picture picture);
  // A text field cut to width (a 42-character description shown in 16).
  static Column text(int col, rt::VarRef var, int width);
  static Column computed(int col, int width, std::function<std::string()> value);
};

// The locator: typing positions the table at the first record whose key is
// not below the text, put into the locator's field (normally the key's first).
struct Locator {
  Label label;           // "Locate :"
  int row = 1, col = 1;  // the text
  int width = 16;        // W
  rt::VarRef field;
  // A search line instead: once typing pauses for delay_ms (0: the kit's
  // locator delay) the text is handed to search, which makes the rows what
  // it finds, and the table is filled again from its first row. The text
  // stays when other keys are pressed.
  std::function<void(const std::string& text)> search = {};
  int delay_ms = 0;
  // After a search's fill: the canvas and the rows on the page, for what the
  // instance says about it.
  std::function<void(const rt::Window& canvas, int rows)> searched = {};
};

// Totals over the whole range: a count and one sum (kept to the cent), shown
// by the instance.
struct Totals {
  std::function<double()> value;  // the record's part of the sum
  // The fields value() reads (by name): the walk over the range reads no
  // others. Empty: every field.
  std::vector<std::string> fields;
  std::function<void(const rt::Window& canvas, int64_t count, double sum)> show;
};

// A label or command word that a click turns into a key ("Print tagged (√)
// items" sends Alt+P).
struct ClickLabel {
  Label label;
  int key = 0;
  int width = 0;  // the clickable columns; 0: the label's text
};

// The header selector field above the list: it holds the range value.
enum class HeaderStep : uint8_t { Confirmed, Stay, Leave };
struct HeaderField {
  Label label;  // "Show :"
  int position = 2;  // its place among the fields: the help label is "Field" and position - 1
  int row = 1, col = 1;
  rt::Picture picture;
  rt::VarRef var;  // the range field's variable; edited in place
  // Enter (always_lookup) or Ctrl+Enter on the field: the instance checks the
  // value (opening its lookup) and says whether the range is confirmed.
  std::function<HeaderStep(bool always_lookup)> confirm;
};

struct Button {
  std::string caption;  // ~ marks the letter shown highlighted; "│" joins a group
  int key = 0;          // the key a click sends; 0: the standard key of the caption
};

// An instance's own key: its step runs with the table.
struct ExtraKey {
  int key = 0;
  std::function<void(BrowseTable&)> run;
};

// The key that starts a batch add; the "add ~Batch" button sends it.
constexpr int BATCH_ADD_KEY = 1090;  // Alt+B
// The key that adds a copy of the highlighted record; "~Copy" sends it.
constexpr int COPY_ADD_KEY = 1091;  // Alt+C

struct BrowseConfig {
  std::string procedure;  // "RmTu"
  std::string model = "DididTable";
  rt::RecordFile* file = nullptr;
  rt::Key key;
  // Rows from elsewhere than the file's key order (what a search found);
  // such a table has no range, totals, tagging or adds. nullptr: the file's.
  std::shared_ptr<RowSource> rows;
  std::vector<rt::RecordFile*> other_files;  // opened too (read by columns or steps)

  Access access = Access::WholeFile;
  rt::VarRef range_field;  // access mode 2
  // A range over the key's next parts as well: their fields hold the range's
  // values when the range is set up (the owner's identifier after its file).
  std::vector<rt::VarRef> more_range_fields;

  int page_rows = 12;  // N
  rt::Rect area{2, 1, 19, 80};  // the canvas, screen coordinates
  rt::Rect box{1, 1, 18, 80};   // the frame, canvas coordinates
  rt::Frame frame = rt::Frame::Double;
  // The list: its first row and the columns it spans.
  int list_row = 6, list_col = 2, list_width = 78;

  Label title;
  std::vector<Label> labels;  // headings and other fixed text
  std::vector<Column> columns;
  int tag_col = 0;  // 0: no tag column
  Tagging tagging = Tagging::None;

  std::optional<Locator> locator;
  std::optional<HeaderField> header;

  // The record form; none: add, change and delete only refresh.
  std::function<FormResult(const FormRequest&)> form;
  bool form_on_bar_row = false;       // a one-line form edited in place on the bar row
  std::function<void()> report;
  int print_key = keys::alt('P');     // runs the report
  std::vector<ClickLabel> click_labels;  // the print label and other command words

  // Numbering of new records: the identifier field, and the key whose
  // highest value + 1 a new record gets when its form stores it.
  rt::VarRef id_field;
  rt::Key id_key;

  std::optional<Totals> totals;
  bool batch_add = false;
  bool copy_add = false;        // Alt+C and "~Copy": add a record that starts as a copy of the bar's
  bool tag_buttons = false;     // "~Tag all│~Untag all│~Flip all"
  bool edit_buttons = true;     // "Add", "Edit", "Del"
  bool always_select = false;   // "Select" shown in every mode
  // The buttons left of "Done" and "Help" in the instance's own order, in
  // place of the standard ones; a button without a key sends its caption's.
  std::vector<Button> buttons;
  std::vector<ExtraKey> keys;
  EmptyRule empty_rule = EmptyRule::Add;
  // The table puts itself in lookup mode when it opens (its caller's request
  // code comes back when it closes).
  bool lookup_on_open = false;

  // Runs at start-up before the first fill (sets the range field, for example).
  std::function<void()> on_open;

  // The status line in place of the standard one of the mode.
  std::string status;

  // 0: the table's standard colours.
  rt::Attr box_attr = 0, list_attr = 0, title_attr = 0, status_attr = 0;
};

}  // namespace inv::engine

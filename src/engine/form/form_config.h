#pragma once
// The parameters of one RecordForm instance (and of the memory forms): the
// window, the entry fields with their pictures and post-field steps, the
// bottom-line buttons and hot keys, the priming and the write rules.
//
// Positions count as the form does: 1 is the leading pseudo-field, the entry
// fields are 2..k in the order given, k+1 writes and k+2 is the closing prompt.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/form/form_request.h"
#include "platform/runtime/fields/fields.h"
#include "platform/runtime/records/record_file.h"
#include "platform/runtime/screen/window.h"

namespace inv::engine {

class RecordForm;

enum class FormModel : uint8_t {
  Record,  // "DididForm": adds, changes or deletes the record in the buffer
  Memory,  // "MemForm": edits working variables; nothing is written
};

struct FormField {
  int row = 1, col = 1;  // window coordinates
  rt::Picture picture;
  rt::VarRef var;
  int32_t* date = nullptr;  // a date field: Grey + and -, F5 calendar
  // Runs when the field is left. validate is false after Up and after Esc on
  // an unchanged field (lookup validation is skipped, other actions run).
  // False keeps the cursor on the field (and stops a completion pass).
  std::function<bool(RecordForm&, bool validate)> post;
  std::string help_page;  // the help window page F1 opens here, if not the form's
};

struct FormText {
  int row = 1, col = 1;
  std::string text;
  std::optional<rt::Attr> attr;
};

// A command word on the form's bottom line: a click sends its key. The first
// letter shows highlighted.
struct FormButton {
  int row = 1, col = 1;
  std::string caption;
  int key = 0;
};

struct FormKey {
  int key = 0;
  std::function<void(RecordForm&)> run;
  // The field goes on being typed in where its text ends (a completion
  // written into it), instead of being entered afresh with its text selected.
  bool types_on = false;
};

// What a check before writing decides: go on, refuse with a message box
// (the form closes without writing), close without a word (the user said
// no to a question of the check's own), or keep the form open with what was
// typed after a message box.
struct Verdict {
  enum class Kind : uint8_t { Proceed, Refuse, Cancel, Stay };
  Kind kind = Kind::Proceed;
  std::string message;

  static Verdict proceed() { return {}; }
  static Verdict refuse(std::string text) { return {Kind::Refuse, std::move(text)}; }
  static Verdict cancel() { return {Kind::Cancel, {}}; }
  static Verdict stay(std::string text) { return {Kind::Stay, std::move(text)}; }
};

struct WriteRules {
  // Runs first, before the write lock is taken: questions to the user, and
  // work that cannot be part of the record's transaction.
  std::function<Verdict(RecordForm&, uint8_t action)> ask;
  // Runs under the write lock of the record's database, before anything is
  // written: what it reads holds until the commit, whatever other copies of
  // the program do. It asks nothing.
  std::function<Verdict(RecordForm&, uint8_t action)> check;
  // Writes in other files, in the record's transaction, before the record.
  // Returns a file error code (0: none), or kit::STOPPED when the user
  // stopped it: nothing is written and the form stays open.
  std::function<int(RecordForm&, uint8_t action)> apply;
};

struct FormConfig {
  std::string procedure;  // "RmF"
  FormModel model = FormModel::Record;
  rt::RecordFile* file = nullptr;
  std::vector<rt::RecordFile*> other_files;
  // The window's screen area, asked for when the form opens.
  std::function<rt::Rect(const FormRequest&)> place;
  rt::Frame frame = rt::Frame::Double;
  std::vector<FormText> texts;
  std::vector<FormField> fields;
  std::vector<FormButton> buttons;
  std::vector<FormKey> keys;
  // Keys that end a field's edit as they are, for the instance's own keys
  // (the standard alert keys already do so for Alt, Ctrl and F-keys).
  std::vector<int> alert_keys;
  // Runs after every key that changes the text of the field being edited
  // (an option moved), with the text the field shows now: a choice shows its
  // effect before the field is left.
  std::function<void(RecordForm&, const std::string& text)> on_edit;
  // The help-line label of every entry field, in place of "Field" and the
  // field's number (a grid of like fields shares one page).
  std::string help_label;
  // Esc closes the form from any field, as F7 does (a grid of like fields,
  // where the arrow keys move back).
  bool esc_leaves = false;
  // Before the fields are first shown; false closes the form at once, with
  // nothing written (a lookup that must come first was left).
  std::function<bool(RecordForm&)> prime;
  std::function<void(RecordForm&)> refresh;  // display-only values, before every field edit
  // After the completion pass, before the duplicate test and the write: puts
  // the record into the form it is stored in.
  std::function<void(RecordForm&)> before_write;
  WriteRules rules;
  // After the record was written, while the form's window is still open.
  std::function<void(RecordForm&)> after_write;
  // A memory form's action once a completion pass found every field valid
  // (F2, OK, Enter on the last field): true ends the form, false keeps it
  // open (the action may move the cursor with go_to). None: the form ends.
  std::function<bool(RecordForm&)> done;
  // 0: the form's standard colours.
  rt::Attr window_attr = 0, field_attr = 0, edit_attr = 0, status_attr = 0, hot_attr = 0;
};

}  // namespace inv::engine

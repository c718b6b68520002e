#pragma once
// RecordForm: one record of one file in a window; the user edits its fields
// and the form adds, changes or deletes it, as the request says (1, 2, 3).
// The result says what it did; for the procedures that read the request code
// it also sets G.ACTION to 0 when it wrote and leaves it unchanged when the
// user left without writing. The memory form variant edits working variables
// only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/form/form_config.h"
#include "engine/form/form_request.h"
#include "engine/procedure_scope.h"
#include "platform/kit/buttons.h"
#include "platform/runtime/fields/fields.h"
#include "platform/runtime/screen/window.h"

namespace inv::engine {

class RecordForm {
 public:
  explicit RecordForm(FormConfig config);
  ~RecordForm();
  RecordForm(const RecordForm&) = delete;
  RecordForm& operator=(const RecordForm&) = delete;

  // Runs the form modally. A memory form's result is Written when F2 ended
  // it after the completion pass.
  FormResult run(const FormRequest& request = {});

  // What instance steps use.
  uint8_t action() const { return action_; }
  const FormConfig& config() const { return config_; }
  const rt::Window& window() const { return *window_; }
  rt::FieldSet& fields() { return *fields_; }
  int position() const { return current_ + 1; }
  void go_to(int position);
  // Every field's text into its variable; the first field whose text cannot
  // be taken (a number that does not read), 0 when all could.
  int take_screen_text();
  void display();
  // Adds the record now and goes on in change mode (notes or dates asked for
  // on a new record). False when it could not be added (a duplicate key).
  bool add_now();
  // Every field's post-field step in order, as the completion pass runs
  // them, without writing: false stops at the field whose step failed (a
  // lookup left), with the cursor on it. Notes or dates asked for on a new
  // record check the record with it before adding it.
  bool pass_fields();
  // Puts the cursor on the date field at position and opens the calendar.
  void calendar(int position);
  // Buttons, status line and help again after a called procedure.
  void redraw_frame();
  // A unique key refused: a beep, "This key already exists" in the message
  // line for one turn, the cursor back on the first entry field. The write
  // does it; so does a field whose post step tests its key when it is left.
  void duplicate();

 private:
  // Stopped: Esc stopped a write rule's progress and nothing was written.
  // Kept: nothing was written and the form stays open with what it shows
  // (another copy was writing and the user cancelled, another changed the
  // record, or a record it refers to is gone).
  enum class Outcome : uint8_t { Written, Refused, Duplicate, Stopped, Kept };
  // After a completion pass: stay in the form, or it wrote (or a memory form
  // is done), or a write rule refused and the form closes.
  enum class Pass : uint8_t { Stay, Done, Closed };
  struct Saved {
    std::string text;
    double number = 0;
    bool operator==(const Saved&) const = default;
  };

  void open(const FormRequest& request);
  void close();
  void draw_buttons();
  void draw_status();
  void show_mode_message();
  bool field_loop();
  // A key of the instance's own (a button's): true when it was one.
  bool instance_key(int key, int field);
  bool delete_prompt();
  bool post(int n, bool validate);
  // Field n's text cannot be taken: a beep and the reason in a message box.
  void refused(int n);
  Pass complete();
  Outcome write();
  // The record written in one transaction with the instance's checks and
  // rules, under the write lock of its database from the start.
  struct Attempt;
  Attempt write_under_lock(uint8_t action);
  // Another copy changed or deleted the record since the form read it.
  Outcome changed_elsewhere();
  // What every field's variable holds now.
  std::vector<Saved> field_values() const;
  int mouse_key();
  Saved save(int n) const;
  void restore(int n, const Saved& s);
  std::string mode_text() const;

  FormConfig config_;
  rt::Key number_by_;   // an add numbers the record by it (FormRequest::number_by)
  // The fields' variables as the form showed the record it opened: what
  // differs from them the user changed.
  std::vector<Saved> shown_;
  bool added_ = false;  // add_now() stored the record on the way
  std::optional<ProcedureScope> scope_;
  std::unique_ptr<rt::Window> button_window_, status_window_, window_;
  std::optional<kit::ButtonLayer> button_layer_;
  std::unique_ptr<rt::FieldSet> fields_;
  uint8_t action_ = 0;
  std::string saved_message_;
  int current_ = 1;  // field number in the field set (position - 1)
  bool one_pass_ = false;
  bool help_shown_ = false;
  bool opened_ = false;
};

}  // namespace inv::engine

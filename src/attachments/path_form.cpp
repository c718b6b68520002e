/*
 * Shows a small form that asks for a path and, if wanted, a caption, with Tab completing the path.
 * The form works on the caller's two strings and stores no record itself. Entering it hands both
 * texts to the question's done callback, which decides whether the form may close.
 */
#include "attachments/path_form.h"

#include "attachments/path_completion.h"
#include "data/records/attach.h"
#include "engine/form/record_form.h"
#include "platform/runtime/keyboard/keys.h"
#include "platform/runtime/screen/display.h"
#include "platform/runtime/values/strings.h"

namespace inv::attachments {

namespace {

constexpr int ROW = 8, COLS = 78, ROWS = 8;
constexpr int LABEL_COL = 3, FIELD_COL = 21, FIELD_WIDTH = 55, CHOICES_ROW = 6;
constexpr int PATH_LENGTH = 255;
// The form's position number for the path field, not its index in fields, which is 0.
constexpr int PATH_POS = 2;

// The names Tab found, on one line below the fields.
std::string choices_line(const Completion& c) {
  if (c.choices.empty()) return {};
  std::string line;
  for (const std::string& name : c.choices) {
    // The limit is 72 cells, two of them blanks after each name. Names 30 cells wide take 32 each:
    // two fit in 64, a third would need 96, so "..." stands for the rest.
    if (rt::len(line) + rt::len(name) + 2 > COLS - 6) {
      line += "...";
      break;
    }
    line += name + "  ";
  }
  return line;
}

}  // namespace

bool ask_path(const PathQuestion& question, std::string& path, std::string& caption) {
  engine::FormConfig c;
  c.procedure = question.procedure;
  c.model = engine::FormModel::Memory;
  c.place = [](const engine::FormRequest&) { return rt::Rect{ROW, 2, ROWS, COLS}; };
  c.texts = {{2, 3, question.title, std::nullopt}, {4, LABEL_COL, question.label, std::nullopt},
             {4, FIELD_COL - 2, ":", std::nullopt}};
  // The field shows 55 cells but takes up to 255 characters.
  c.fields = {{4, FIELD_COL, rt::Picture::text(FIELD_WIDTH, PATH_LENGTH), rt::VarRef(path, PATH_LENGTH), nullptr,
               nullptr, ""}};
  if (question.with_caption) {
    c.texts.push_back({5, LABEL_COL, "Caption", std::nullopt});
    c.texts.push_back({5, FIELD_COL - 2, ":", std::nullopt});
    // Taken from the record's own field, so a typed caption cannot outgrow what a link stores.
    constexpr int CAPTION_LENGTH = decltype(data::AttachRecord::CAPTION)::size;
    c.fields.push_back({5, FIELD_COL, rt::Picture::text(FIELD_WIDTH, CAPTION_LENGTH),
                        rt::VarRef(caption, CAPTION_LENGTH), nullptr, nullptr, ""});
  }
  c.texts.push_back({ROWS - 1, 3, "Tab completes a name", std::nullopt});
  c.keys = {{keys::TAB,
             [](engine::RecordForm& f) {
               // From the caption, Tab only moves back to the path; completing takes another
               // press.
               if (f.position() != PATH_POS) {
                 f.go_to(PATH_POS);
                 return;
               }
               const rt::VarRef& var = f.config().fields[0].var;
               const std::string typed = rt::clip(var.text());
               const Completion done = complete_path(typed);
               var.set_text(done.text);
               // Padding wipes the names left by an earlier Tab, also when there are no choices
               // now.
               f.window().show(CHOICES_ROW, 3, rt::pad(choices_line(done), COLS - 4));
               // Nothing in the folder begins so.
               if (done.text == typed && done.choices.empty()) rt::beep();
             },
             true}};
  // The references stay valid because the form runs to its end before this function returns.
  // Trailing blanks are clipped before the callback sees the texts.
  c.done = [&question, &path, &caption](engine::RecordForm&) {
    return question.done(rt::clip(path), rt::clip(caption));
  };
  return engine::RecordForm(std::move(c)).run().written();
}

}  // namespace inv::attachments

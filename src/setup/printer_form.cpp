#include <array>
#include <optional>
#include <vector>

#include "data/printer_codes.h"
#include "data/configuration.h"
#include "data/records/invcfg.h"
#include "data/records/prncfg.h"
#include "data/working_storage.h"
#include "engine/file_errors.h"
#include "engine/form/record_form.h"
#include "engine/form/required_field.h"
#include "platform/kit/boxes.h"
#include "platform/runtime/keyboard/keys.h"
#include "platform/runtime/values/strings.h"
#include "setup/configuration.h"
#include "setup/printers.h"

namespace inv::setup {

namespace {

using data::code_mode::ASCII;
using data::code_mode::DECIMAL;

constexpr int LABEL_COL = 3, FIELD_COL = 14, CODE_COLUMNS = 66;
constexpr int ASCII_ROW = 11, DECIMAL_ROW = 13, MARK_COL = 4;
// The three code fields follow the name: fields 2 to 4 of the form, which
// counts its leading pseudo-field as position 1.
constexpr int CODE_COUNT = 3, FIRST_CODE_FIELD = 2;
constexpr int position_of(int field) { return field + 1; }

std::array<rt::Str<80>*, CODE_COUNT> code_fields() {
  return {&data::PRN.SETUP, &data::PRN.CONDENSE, &data::PRN.FINISHUP};
}

// The entry mode of the open form: decimal text, or the characters themselves.
struct EntryMode {
  uint8_t mode = DECIMAL;

  void set(engine::RecordForm& f, uint8_t to) {
    mode = to;
    // Characters a keyboard has no key for are typed with Ctrl+V.
    for (int n = FIRST_CODE_FIELD; n < FIRST_CODE_FIELD + CODE_COUNT; ++n)
      f.fields().field(n).picture.control_codes = to == ASCII;
  }

  void show_marks(engine::RecordForm& f) const {
    const rt::Attr a = f.config().window_attr;
    f.window().show(ASCII_ROW, MARK_COL, mode == ASCII ? "x" : " ", a);
    f.window().show(DECIMAL_ROW, MARK_COL, mode == DECIMAL ? "x" : " ", a);
  }

  // What a code field holds as the decimal text or the characters of its
  // mode; empty, with the message shown, when a character has no code.
  std::optional<std::string> codes(const rt::Str<80>& field) const {
    if (mode == DECIMAL) return field.clip();
    std::optional<std::string> typed = data::typed_codes(field.view());
    if (!typed) kit::MESSAGE("Each character must be one of the PC's 256 codes.  Please reenter.");
    return typed;
  }

  // The decimal text of a code field, whatever the mode.
  std::string decimal(const rt::Str<80>& field) const {
    return mode == DECIMAL ? field.clip() : data::PRNTOG(data::typed_codes(field.view()).value_or(""), DECIMAL);
  }

  // Alt+T: all three fields into the other mode at once, once each reads in
  // the mode it is in; otherwise the cursor goes to the first that does not.
  void toggle(engine::RecordForm& f) {
    const auto fields = code_fields();
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < fields.size(); ++i) {
      const std::optional<std::string> text = codes(*fields[i]);
      if (!text) {
        f.go_to(position_of(FIRST_CODE_FIELD + static_cast<int>(i)));
        return;
      }
      std::string problem = data::code_field_problem(*text, mode);
      // A blank is a code too, but ASCII entry has no way to keep one.
      if (problem.empty() && mode == DECIMAL && data::convert_codes(*text, ASCII).text.find(' ') != std::string::npos)
        problem = "Code 032 is a blank, which ASCII entry cannot hold.";
      if (!problem.empty()) {
        kit::MESSAGE(problem);
        f.go_to(position_of(FIRST_CODE_FIELD + static_cast<int>(i)));
        return;
      }
      texts.push_back(*text);
    }
    const uint8_t to = mode == DECIMAL ? ASCII : DECIMAL;
    for (std::size_t i = 0; i < fields.size(); ++i) {
      const std::string converted = data::PRNTOG(texts[i], to);
      *fields[i] = to == ASCII ? data::shown_codes(converted) : converted;
    }
    set(f, to);
  }
};

}  // namespace

engine::FormResult PRNF(const engine::FormRequest& request) {
  EntryMode entry;
  engine::FormConfig c;
  c.procedure = "PRNF";
  c.file = &data::file::PRNCFG;
  c.place = [](const engine::FormRequest&) { return rt::Rect{3, 1, 18, 80}; };
  c.texts = {
      {2, 34, "Printer Codes", std::nullopt},
      {4, LABEL_COL, "Printer  :", std::nullopt},
      {6, LABEL_COL, "Set Up   :", std::nullopt},
      {7, LABEL_COL, "Condensed:", std::nullopt},
      {8, LABEL_COL, "Finish Up:", std::nullopt},
      {10, LABEL_COL, "Entry Mode", std::nullopt},
      {ASCII_ROW, LABEL_COL, "[ ] ASCII.  Type the characters; Ctrl+V, then a key, types its control code",
       std::nullopt},
      {ASCII_ROW + 1, LABEL_COL, "    (Ctrl+V Esc or Ctrl+[ gives 027); Ctrl+V and three digits type any code.",
       std::nullopt},
      {DECIMAL_ROW, LABEL_COL, "[ ] Decimal.  Enter three digit decimal printer codes separated by", std::nullopt},
      {DECIMAL_ROW + 1, LABEL_COL + 4, "spaces.", std::nullopt},
      {DECIMAL_ROW + 2, LABEL_COL + 4, "Example: 027 015", std::nullopt},
      {17, LABEL_COL + 36, "(Alt+T)", std::nullopt},
  };
  c.buttons = {{17, LABEL_COL, "Toggle ASCII and decimal entry mode", keys::alt('T')}};

  // The name is a unique key: another printer's name is refused as it is left.
  engine::FormField name{4, FIELD_COL, rt::Picture::text(20), rt::VarRef(data::PRN.PRINTER), nullptr,
                         engine::required_text(rt::VarRef(data::PRN.PRINTER), "A printer needs a name.",
                                               [](engine::RecordForm& f, bool validate) {
                                                 if (!validate || !data::file::PRNCFG.duplicate()) return true;
                                                 f.duplicate();
                                                 return false;
                                               }),
                         ""};
  c.fields = {name};
  // Each code field shows 66 of its 80 characters and is checked in the
  // mode of the moment as it is left.
  int row = 6;
  for (rt::Str<80>* code : code_fields()) {
    c.fields.push_back({row++, FIELD_COL, rt::Picture::text(CODE_COLUMNS, rt::Str<80>::size), rt::VarRef(*code),
                        nullptr,
                        [&entry, code](engine::RecordForm&, bool validate) {
                          if (!validate) return true;
                          const std::optional<std::string> text = entry.codes(*code);
                          return text && data::DECEDIT(*text, entry.mode) == 1;
                        },
                        ""});
  }
  c.keys = {{keys::alt('T'), [&entry](engine::RecordForm& f) { entry.toggle(f); }}};
  c.prime = [&entry](engine::RecordForm& f) {
    entry.set(f, DECIMAL);
    return true;
  };
  c.refresh = [&entry](engine::RecordForm& f) { entry.show_marks(f); };
  // A deleted printer is no longer the one the reports use: the configuration
  // (the program's copy and the record) forgets it in the same transaction,
  // so it never names a printer that is gone.
  c.other_files = {&data::file::invcfg};
  c.rules.apply = [](engine::RecordForm&, uint8_t action) {
    if (action != data::action::DELETE) return 0;
    rt::RecordFile& config = data::file::invcfg;
    data::get_configuration();
    if (engine::ended(config) || data::INC.PRNID != data::PRN.PRNID) return 0;
    data::INC.PRNID = 0;
    config.put();
    return config.error();
  };
  // The file always holds the decimal form; should the write not happen (a
  // name taken meanwhile) the form goes on in decimal mode.
  c.before_write = [&entry](engine::RecordForm& f) {
    if (entry.mode != ASCII) return;
    for (rt::Str<80>* code : code_fields()) *code = entry.decimal(*code);
    entry.set(f, DECIMAL);
  };
  return engine::RecordForm(std::move(c)).run(request);
}

}  // namespace inv::setup

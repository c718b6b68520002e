/*
 * Takes a typed path through to stored records. IMPORTF asks for the name, import_interactively()
 * picks SetImport for a folder or ItemImport for a regular file, and run() leads either one
 * through judge(), the report in the viewer, the question and write(). Nothing is written before
 * the user has seen the report and agreed.
 */
#include "importer/import_form.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "data/records/invcfg.h"
#include "data/working_storage.h"
#include "engine/form/record_form.h"
#include "importer/item_import.h"
#include "importer/set_import.h"
#include "platform/kit/boxes.h"
#include "platform/kit/colours.h"
#include "platform/kit/work_file.h"
#include "platform/kit/work_progress.h"
#include "platform/runtime/os/paths.h"
#include "platform/runtime/screen/display.h"
#include "platform/runtime/values/clock.h"
#include "platform/runtime/values/strings.h"
#include "reports/viewer/viewer.h"
#include "platform/kit/start_and_end.h"

namespace inv::importer {

namespace fs = std::filesystem;

namespace {

constexpr int FORM_ROWS = 9, FORM_COLS = 72, NAME_WIDTH = 60;

// What the user typed, as remembered from one opening to the next.
std::string& typed_name() {
  // One string for the life of the program: the form's field and its done handler both hold it by
  // reference.
  static std::string name;
  return name;
}

// The set whose files are open: the last five characters of a set file's
// disk name are its number.
int32_t current_set() {
  const std::string name = data::XME.NAME_INV.clip();
  int32_t set = 0;
  // A name ending in "00012" gives 12. A name under five characters, or one whose last five do not
  // start with a number, leaves 0.
  if (name.size() >= 5) std::from_chars(name.data() + name.size() - 5, name.data() + name.size(), set);
  return set;
}

fs::path resolved(const std::string& utf8) {
  // Dropping both characters matters: joining a part that still began with "/" would discard the
  // home folder. With HOME=/home/user, "~/a.csv" becomes /home/user/a.csv; with HOME unset or
  // empty the text stays as typed.
  if (utf8.starts_with("~/"))
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / utf8.substr(2);
  return fs::path(utf8);
}

// The report in the viewer, through the report work file.
void show(const ImportReport& report) {
  const std::string name = kit::claim_work_file();
  if (name.empty()) {
    kit::MESSAGE("The report cannot be shown: no work file can be made here.");
    return;
  }
  {
    // The file is closed at the end of this block, so the whole text is on disk before the viewer
    // reads it.
    FILE* out = std::fopen(rt::dos_path(name).c_str(), "wb");
    if (out) {
      const std::string text = report.text();
      std::fwrite(text.data(), 1, text.size(), out);
      std::fclose(out);
    }
  }
  reports::view_file(name);
  kit::release_work_file();
  kit::LPMCOLOR(2, data::INC.COLRNAME.clip());
}

template <typename Import>
void run(Import& import) {
  // Held in an optional so that reset() can end the checking progress before the viewer opens.
  std::optional<kit::WorkProgress> checking;
  checking.emplace("Checked");
  const bool judged = import.judge([&](int64_t n, int64_t m) { return checking->step(n, m); });
  checking.reset();
  // A reference, not a copy: write() appends its outcome to the same lines, and the closing
  // message shows the last of them.
  const ImportReport& report = import.report();
  show(report);
  if (!judged) {
    kit::MESSAGE("Nothing can be imported from it: the report says why.");
    return;
  }
  if (report.taken == 0) {
    kit::MESSAGE("No row of it can be taken: nothing to import.");
    return;
  }
  // With 12 taken, 3 refused and set 4 this asks "Import 12 records into inventory 4, leaving out
  // 3 refused?".
  std::string question = "Import " + std::to_string(report.taken) + (report.taken == 1 ? " record" : " records") +
                         " into inventory " + std::to_string(current_set());
  if (report.refused) question += ", leaving out " + std::to_string(report.refused) + " refused";
  if (kit::ASK(question + "?") != 1) return;
  kit::WorkProgress writing("Imported");
  import.write([&](int64_t n, int64_t m) { return writing.step(n, m); });
  // The result of write() is not looked at, so a stop by the user is told apart here, before the
  // report's last line is shown.
  if (writing.stopped()) {
    kit::WorkProgress::tell_stopped();
    return;
  }
  // What was stored, or why nothing was.
  kit::MESSAGE(report.lines.back());
}

}  // namespace

void import_interactively(const std::string& path) {
  const fs::path source = resolved(path);
  std::error_code ec;
  // Made before the import objects, which keep a reference to it, so it also outlives them.
  ImportFiles target(".", current_set());
  // With an error code passed in, a path that cannot be examined counts as no folder instead of
  // throwing.
  if (fs::is_directory(source, ec)) {
    SetImport import(source, target);
    run(import);
    return;
  }
  if (!fs::is_regular_file(source, ec)) {
    kit::MESSAGE(fs::exists(source, ec) ? path + " is no regular file: name a CSV file or a folder"
                                        : "There is no file or folder " + path);
    return;
  }
  ItemImportSettings settings;
  settings.date_order = rt::formats().date_order;
  settings.today = rt::clock().today();
  ItemImport import(source, settings, target);
  run(import);
}

void IMPORTF() {
  std::string& name = typed_name();
  engine::FormConfig c;
  c.procedure = "ImportF";
  c.model = engine::FormModel::Memory;
  c.place = [](const engine::FormRequest&) { return rt::Rect{8, 5, FORM_ROWS, FORM_COLS}; };
  c.frame = rt::Frame::Double;
  c.texts = {{1, 30, " Import ", std::nullopt},
             {3, 3, "File or folder:", std::nullopt},
             {5, 3, "A CSV file of items (a spreadsheet, another program's export)", kit::colour(8, 7)},
             {6, 3, "or a folder inv export wrote. Every row is checked first.", kit::colour(8, 7)}};
  c.fields = {{4, 3, rt::Picture::text(NAME_WIDTH), rt::VarRef(name, NAME_WIDTH), nullptr,
               [](engine::RecordForm& f, bool validate) {
                 // A blank name is turned down only when the form asks for validation; otherwise
                 // the field passes as it is.
                 if (!validate || !rt::blank(f.fields().field_text(1))) return true;
                 rt::beep();
                 return false;
               },
               ""}};
  c.buttons = {{FORM_ROWS - 1, 41, "OK", keys::CTRL_ENTER}, {FORM_ROWS - 1, 51, "Cancel", keys::CTRL_ESC}};
  c.done = [&name](engine::RecordForm&) {
    import_interactively(rt::clip(name));
    return true;
  };
  engine::RecordForm(std::move(c)).run();
}

}  // namespace inv::importer

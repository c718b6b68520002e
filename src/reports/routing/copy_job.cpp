/*
 * Asks for a file name and copies the finished report to it. SAA_CJ runs the form, whose field is
 * bound to data::X_P.FILENAME; its done handler calls SAACOPY, which takes the name from that same
 * global, has it judged by disk_target and passes an accepted target to write_disk_copy. The
 * target comes back only after a successful copy, and the form then shows where the file went.
 */
#include <filesystem>
#include <optional>

#include "data/working_storage.h"
#include "engine/form/record_form.h"
#include "platform/kit/boxes.h"
#include "platform/kit/colours.h"
#include "platform/kit/key_aliases.h"
#include "platform/runtime/keyboard/keys.h"
#include "platform/runtime/screen/display.h"
#include "platform/runtime/values/strings.h"
#include "reports/routing/delivery.h"
#include "reports/routing/disk_target.h"
#include "reports/routing/output_blocks.h"
#include "reports/routing/route_progress.h"
#include "reports/routing/routing_procedures.h"

namespace inv::reports {

namespace {

constexpr int FORM_ROWS = 7, FORM_COLS = 71, NAME_WIDTH = 40;
// The note fills the frame's inside from column 12 on: 71 - 12 - 1 = 58 columns.
constexpr int NOTE_ROW = 4, NOTE_COL = 12, NOTE_WIDTH = FORM_COLS - NOTE_COL - 1;

}  // namespace

std::optional<DiskTarget> SAACOPY() {
  DiskTarget target = disk_target(data::X_P.FILENAME.view(), output_file());
  if (target.name.empty()) {
    rt::beep();
    return std::nullopt;
  }
  // A refused name must stop here, since write_disk_copy expects a target that was not refused.
  if (!target.refusal.empty()) {
    kit::MESSAGE(target.refusal);
    return std::nullopt;
  }
  OutputBlocks file(output_file());
  const Delivery written = write_disk_copy(target, file);
  if (!written.ok) {
    kit::MESSAGE(written.message);
    return std::nullopt;
  }
  return target;
}

void SAA_CJ() {
  engine::FormConfig c;
  c.procedure = "SAA_CJ";
  c.model = engine::FormModel::Memory;
  c.place = [](const engine::FormRequest&) { return rt::Rect{9, 5, FORM_ROWS, FORM_COLS}; };
  c.frame = rt::Frame::Double;
  c.texts = {{1, 28, " Copy to a File ", std::nullopt},
             {2, 12, "Filename:", std::nullopt},
             {3, 21, "A name that ends in .pdf gets a PDF.", kit::colour(8, 7)}};
  c.fields = {{2, 21, rt::Picture::text(NAME_WIDTH), rt::VarRef(data::X_P.FILENAME), nullptr,
               [](engine::RecordForm& f, bool validate) {
                 // A blank name is turned down only when the form validates; other calls let it
                 // pass.
                 if (!validate || !rt::blank(f.fields().field_text(1))) return true;
                 rt::beep();
                 return false;
               },
               ""}};
  c.buttons = {{5, 41, "OK", keys::CTRL_ENTER}, {5, 51, "Cancel", keys::CTRL_ESC}};
  c.done = [](engine::RecordForm& f) {
    std::string note;
    if (const std::optional<DiskTarget> target = SAACOPY()) {
      std::error_code ec;
      const std::string where = std::filesystem::absolute(target->path, ec).string();
      // The longer prefix, "PDF written: ", has 13 characters, which leaves 58 - 13 = 45 for the
      // path.
      note = (target->pdf ? "PDF written: " : "Copied to ") + tail(where, NOTE_WIDTH - 13);
    } else {
      f.go_to(2);
    }
    // Padding to the full width wipes a longer note from an earlier copy; after a failure the note
    // is empty and the row goes blank.
    f.window().show(NOTE_ROW, NOTE_COL, rt::pad(note, NOTE_WIDTH));
    return false;
  };
  engine::RecordForm(std::move(c)).run();
  kit::SETKCD(0);
}

}  // namespace inv::reports

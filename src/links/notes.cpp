/*
 * Opens, edits and deletes the single note of an owner, found by file label and identifier
 * together. NTESTP puts that pair into G, looks for the note and starts NTEF as a change or an
 * add; NTEF takes its title, and the key of a new note, from G. The other functions serve the
 * owner's own form and its deletion.
 */
#include "links/notes.h"

#include "data/records/claims.h"
#include "data/records/company.h"
#include "data/records/dates.h"
#include "data/records/ins.h"
#include "data/records/inven.h"
#include "data/records/notes.h"
#include "data/working_storage.h"
#include "engine/file_errors.h"
#include "engine/form/form_frame.h"
#include "engine/form/record_form.h"
#include "engine/procedure_scope.h"
#include "platform/kit/boxes.h"
#include "platform/runtime/values/dates.h"
#include "platform/runtime/values/strings.h"

namespace inv::links {

namespace {

constexpr int TEXT_ROW = 4, TEXT_COL = 10, TEXT_ROWS = 14;

// The title line names the owner, as its file label says.
std::string title() {
  const std::string owner = data::G.NOTEFILE.clip();
  if (owner == "INVEN") return "Notes: " + rt::clip(data::INV.DESCRIP());
  if (owner == "DATES")
    return "Date Notes: " + rt::format_short_date(data::DAT.ITEMDATE) + " " + data::DAT.DESCRIPTION.clip();
  if (owner == "INS") return "Insurance Notes: " + data::INS.TYPE.clip();
  if (owner == "CLAIMS") return "Claim Notes: " + rt::clip(data::CLA.DESCRIPTION());
  // A claim item shows the description of its item, so the INVEN buffer must hold that item too.
  if (owner == "ITEMLIST") return "Claim Item Notes: " + rt::clip(data::INV.DESCRIP());
  if (owner == "COMPANY") return "Company Notes: " + data::COM.COMPANY.clip();
  return "Notes";
}

// The buffer holds the owner's note, or the owner's key for a new one.
bool find_note(const std::string& file, int32_t id) {
  data::file::NOTES.clear();
  data::NTE.FILE = file;
  data::NTE.SYSID = id;
  data::file::NOTES.get(data::NotesRecord::KNOTES);
  return !engine::ended(data::file::NOTES);
}

}  // namespace

engine::FormResult NTESTP(const std::string& file, int32_t id) {
  engine::ProcedureScope scope("NTESTP", "", {&data::file::NOTES});
  // Set before NTEF is called, because the title is built from G.NOTEFILE while the form is being
  // configured.
  data::G.NOTEFILE = file;
  data::G.NOTEID = id;
  // A new note takes its owner's key from G.NOTEFILE and G.NOTEID (NTEF's prime).
  uint8_t action = find_note(file, id) ? data::action::CHANGE : data::action::ADD;
  data::G.ACTION = action;
  return NTEF({action, 0});
}

engine::FormResult NTEF(const engine::FormRequest& request) {
  engine::FormConfig c;
  c.procedure = "NTEF";
  c.file = &data::file::NOTES;
  c.place = engine::full_form_area;
  c.frame = rt::Frame::None;
  c.texts = {{2, 3, rt::pad(title(), 76), std::nullopt}, {TEXT_ROW, 3, "Notes:", std::nullopt}};
  c.fields = {{TEXT_ROW, TEXT_COL, rt::Picture::memo(TEXT_ROWS, data::NotesRecord::LINE_LENGTH),
               rt::VarRef(data::NTE.NOTES), nullptr, nullptr, ""}};
  c.prime = [](engine::RecordForm& f) {
    engine::draw_form_box(f.window());
    if (f.action() == data::action::ADD) {
      // The key is filled in for an add only; a changed note already carries it from find_note.
      data::NTE.FILE = data::G.NOTEFILE.view();
      data::NTE.SYSID = data::G.NOTEID;
    }
    return true;
  };
  return engine::RecordForm(std::move(c)).run(request);
}

bool stored_for_attachments(engine::RecordForm& f, bool complete, const std::string& incomplete) {
  if (f.action() != data::action::ADD) return true;
  if (!complete) {
    kit::MESSAGE(incomplete);
    return false;
  }
  // The record is added only if the fields pass, so a refused field leaves it unstored and the
  // caller gets false.
  return f.pass_fields() && f.add_now();
}

void open_note(engine::RecordForm& f, const std::string& file, int32_t id) {
  NTESTP(file, id);
  f.redraw_frame();
}

int delete_note(const std::string& file, int32_t id) {
  rt::RecordFile::Snapshot keep(data::file::NOTES);
  // An owner without a note is no error: the result is 0, as after a successful deletion.
  if (!find_note(file, id)) return 0;
  data::file::NOTES.del();
  // The code is read before the snapshot ends, so it belongs to the deletion.
  return data::file::NOTES.error();
}

}  // namespace inv::links

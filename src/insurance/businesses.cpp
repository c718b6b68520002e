/*
 * Lets the user browse and edit businesses, and keeps the names and links held by items and
 * policies in step with them. COMTU runs the table and opens COMF on a record; COMF remembers the
 * name the form started with, and its apply rule compares that with the name being written. A
 * rename and a delete both end in follow_business, which goes through INVEN and then INS by way of
 * the shared INV and INS buffers. The first nonzero result ends the chain and is handed back to
 * the form.
 */
#include "insurance/businesses.h"

#include <string>
#include <vector>

#include "attachments/attachment_list.h"
#include "attachments/removing.h"
#include "data/records/company.h"
#include "data/records/ins.h"
#include "data/records/inven.h"
#include "data/records/notes.h"
#include "data/working_storage.h"
#include "engine/browse/browse_table.h"
#include "engine/file_errors.h"
#include "engine/form/form_frame.h"
#include "engine/form/lookup_field.h"
#include "engine/form/record_form.h"
#include "engine/form/required_field.h"
#include "links/notes.h"
#include "platform/kit/colours.h"
#include "platform/kit/work_progress.h"
#include "platform/runtime/values/strings.h"
#include "reports/reports.h"

namespace inv::insurance {

namespace {

// One column on the screen but three bytes in UTF-8, so widths of text that holds it are given in
// columns, not taken from size().
const std::string CHECK = "√";

int field_of(const rt::RecordFile& file, const char* name) { return file.def().field_index(name); }

// Every record of the file whose field (one of several) holds the business's
// identifier gets the value set by change, one rewrite a record, the pass
// over the file shown by progress; 0, a file error code or kit::STOPPED.
int rewrite_links(rt::RecordFile& file, const std::vector<rt::RecordFile::Match>& links,
                  const std::function<void()>& change, kit::WorkProgress& progress) {
  // The pass loads record after record into the file's buffer; the snapshot keeps what the caller
  // had there.
  rt::RecordFile::Snapshot keep(file);
  int error = 0;
  // The last figures the pass reported, kept for the step made after a rewrite, which has none of
  // its own.
  int64_t passed = 0, total = -1;
  file.visit_in_file_order(
      links,
      [&](int32_t p) {
        file.change(p, change);
        error = file.error();
        // False ends the pass, after a failed rewrite as well as after a stop.
        return error == 0 && progress.step(passed, total);
      },
      [&](int64_t n, int64_t m) {
        passed = n;
        total = m;
        // The result is not used here: a stop during the reading is seen by stopped() below.
        progress.step(n, m);
      });
  // A stop is told before any error. Next comes the error of a rewrite, and last the file's own,
  // for a pass that failed while reading.
  if (progress.stopped()) return kit::STOPPED;
  return error ? error : file.error();
}

// Items and policies follow a business's new name (or its delete: no name,
// identifier 0), with the pass's progress shown; 0, a file error code or
// kit::STOPPED.
int follow_business(int32_t id, const std::string* new_name) {
  // One progress object serves both passes. The id must not be 0, which is what a field without a
  // link holds.
  kit::WorkProgress progress("Checked");
  rt::RecordFile& items = data::file::INVEN;
  int e = rewrite_links(
      items, {{field_of(items, "MAKID"), id}, {field_of(items, "SOUID"), id}},
      [id, new_name] {
        // A match says only that one of the two fields holds the id, so each is tested by itself.
        // For id 7, an item with MAKID 7 and SOUID 12 changes its maker alone; with 7 in both, the
        // one rewrite sets both.
        if (data::INV.MAKID == id) {
          if (new_name) data::INV.MAKER = *new_name; else data::INV.MAKID = 0;
        }
        if (data::INV.SOUID == id) {
          if (new_name) data::INV.SELLOR = *new_name; else data::INV.SOUID = 0;
        }
      },
      progress);
  if (e) return e;
  rt::RecordFile& policies = data::file::INS;
  return rewrite_links(
      policies, {{field_of(policies, "COMID"), id}},
      [new_name] {
        // No test of the id is needed, since COMID is the only field matched.
        if (new_name) data::INS.COMPANY = *new_name; else data::INS.COMID = 0;
      },
      progress);
}

}  // namespace

int rename_business_copies(int32_t id, const std::string& name) { return follow_business(id, &name); }
// The null name is what makes the passes clear links instead of copying a name.
int unlink_business(int32_t id) { return follow_business(id, nullptr); }

engine::FormResult COMF(const engine::FormRequest& request) {
  // Captured by reference in prime and apply, so it has to live until run() returns.
  std::string opened_name;  // renames are told by it
  engine::FormConfig c;
  c.procedure = "ComF";
  c.file = &data::file::COMPANY;
  // The files written besides COMPANY: links and names in INVEN and INS, the note in NOTES.
  c.other_files = {&data::file::INVEN, &data::file::INS, &data::file::NOTES};
  c.place = engine::full_form_area;
  c.frame = rt::Frame::None;
  c.texts = {{3, 16, "Business Information", std::nullopt},
             {5, 16, "Business Name  :", std::nullopt},
             {7, 16, "Address Line 1 :", std::nullopt},
             {9, 24, "Line 2 :", std::nullopt},
             {11, 24, "Line 3 :", std::nullopt},
             {13, 16, "Phone 1", std::nullopt},
             {13, 31, ":", std::nullopt},
             {15, 16, "Phone 2", std::nullopt},
             {15, 31, ":", std::nullopt}};
  auto text = [](int row, int col, rt::VarRef var, int width) {
    return engine::FormField{row, col, rt::Picture::text(width), var, nullptr, nullptr, ""};
  };
  engine::FormField name = text(5, 32, rt::VarRef(data::COM.COMPANY), 35);
  name.post = engine::required_text(name.var, "A business needs a name.");
  c.fields = {name,                                            text(7, 32, rt::VarRef(data::COM.ADDRESS1), 35),
              text(9, 32, rt::VarRef(data::COM.ADDRESS2), 35), text(11, 32, rt::VarRef(data::COM.ADDRESS3), 35),
              text(13, 32, rt::VarRef(data::COM.PHONEA), 10),  text(13, 43, rt::VarRef(data::COM.PHONE1), 14),
              text(15, 32, rt::VarRef(data::COM.PHONEB), 10),  text(15, 43, rt::VarRef(data::COM.PHONE2), 14)};
  c.buttons = {{engine::FORM_ROWS, 16, "Notes", keys::alt('N')}, {engine::FORM_ROWS, 24, "Attach", keys::alt('A')}};
  c.prime = [&opened_name](engine::RecordForm& f) {
    engine::draw_form_box(f.window());
    // Clipped here and in apply, so that trailing blanks do not count as a rename.
    opened_name = data::COM.COMPANY.clip();
    return true;
  };
  c.keys = {{keys::alt('N'), [](engine::RecordForm& f) {
               // Notes and attachments hang on COMID, so the record has to be stored before either
               // is opened.
               if (links::stored_for_attachments(f, !data::COM.COMPANY.blank(),
                                                 "Complete Company Name before adding notes."))
                 links::open_note(f, "COMPANY", data::COM.COMID);
             }},
            {keys::alt('A'), [](engine::RecordForm& f) {
               attachments::open_attachments(f, !data::COM.COMPANY.blank(),
                                             "Complete Company Name before adding attachments.",
                                             [] { return attachments::Owner{"COMPANY", data::COM.COMID}; });
             }}};
  c.rules.apply = [&opened_name](engine::RecordForm&, uint8_t action) {
    int32_t id = data::COM.COMID;
    if (action == data::action::DELETE) {
      // Nothing may inherit the identifier of a business that is gone: items
      // and policies keep the name and lose the link.
      if (int e = unlink_business(id)) return e;
      if (int e = links::delete_note("COMPANY", id)) return e;
      return attachments::delete_owner_links({"COMPANY", id});
    }
    std::string name = data::COM.COMPANY.clip();
    // A new business has no links yet, and a changed address or phone leaves the copies right:
    // both return 0 without a pass over the files.
    if (action == data::action::CHANGE && name != opened_name) return rename_business_copies(id, name);
    return 0;
  };
  return engine::RecordForm(std::move(c)).run(request);
}

void COMTU() {
  engine::BrowseConfig c;
  c.procedure = "ComTu";
  c.file = &data::file::COMPANY;
  c.key = data::CompanyRecord::KCOMPANY;
  c.other_files = {&data::file::INVEN, &data::file::INS, &data::file::NOTES};
  c.page_rows = 12;
  c.box = {1, 39, 18, 40};
  c.list_row = 6;
  c.list_col = 40;
  c.list_width = 38;
  c.title = {2, 54, "Businesses", std::nullopt};
  c.locator = engine::Locator{{4, 42, "", std::nullopt}, 4, 42, 35, rt::VarRef(data::COM.COMPANY)};
  c.columns = {engine::Column::text(42, rt::VarRef(data::COM.COMPANY), 35)};
  c.tag_col = 41;
  c.tagging = engine::Tagging::Keep;
  c.tag_buttons = true;
  c.form = COMF;
  c.report = reports::COMRT;
  // "Print tagged (√) list" with its P highlighted; a click on any of it prints.
  c.labels = {{19, 1, std::string(80, ' '), std::nullopt}, {19, 3, "rint tagged (" + CHECK + ") list", std::nullopt}};
  // The words run from column 2 to 22, the check mark taking one: 21 columns that answer a click.
  c.click_labels = {{engine::Label{19, 2, "P", kit::colour(14, 1)}, keys::alt('P'), 21}};
  c.id_field = rt::VarRef(data::COM.COMID);
  c.id_key = data::CompanyRecord::KCOMID;
  engine::BrowseTable(std::move(c)).run();
}

}  // namespace inv::insurance

// The claim table and the claim form: a claim's heading against its policy,
// and below it, once the heading is stored, the claim's lines.
#include <string>
#include <vector>

#include "attachments/attachment_list.h"
#include "attachments/removing.h"
#include "data/records/claims.h"
#include "data/records/ins.h"
#include "data/records/inven.h"
#include "data/records/itemlist.h"
#include "data/records/notes.h"
#include "data/working_storage.h"
#include "engine/browse/browse_table.h"
#include "engine/file_errors.h"
#include "engine/form/form_frame.h"
#include "engine/form/lookup_field.h"
#include "engine/form/record_form.h"
#include "engine/rewrite_walk.h"
#include "insurance/claim_parts.h"
#include "insurance/claims.h"
#include "insurance/policies.h"
#include "links/notes.h"
#include "links/policy_links.h"
#include "platform/kit/boxes.h"
#include "platform/kit/idle.h"
#include "platform/runtime/values/strings.h"

namespace inv::insurance {

namespace {

// The position of the claim form's date.
constexpr int DATE = 3;
// The line table's top row in the form: the frame of the heading ends there.
constexpr int LINES_ROW = 7;

const std::vector<rt::RecordFile*> CLAIM_FILES = {&data::file::INS, &data::file::ITEMLIST, &data::file::INVEN,
                                                  &data::file::NOTES};

// The policy the claim is against into the INS buffer; blank when it is gone.
void read_claim_policy() {
  if (!links::read_policy(data::CLA.INSID)) data::file::INS.clear();
}

std::string claim_policy_type() {
  read_claim_policy();
  return data::INS.TYPE.str();
}

void show_policy(const rt::Window& w) {
  w.show(2, 49, rt::pad(data::INS.TYPE.str(), 30));
  w.show(3, 49, rt::pad(data::INS.POLICY.str(), 30));
}

// The write rule of a deleted claim, in its transaction: every line of the
// claim with its notes and attachments, with the progress shown, then the
// claim's notes and attachments; 0,
// a file error code, or kit::STOPPED when Esc stopped it.
int delete_claim_lines(int32_t claim) {
  rt::RecordFile& lines = data::file::ITEMLIST;
  kit::WorkProgress progress("Deleted");
  attachments::OwnerLinks attached;
  int e = engine::delete_in_key_order(
      lines,
      [claim, &lines] {
        lines.clear(rt::ClearMode::Lowest);
        data::ITE.CLAID = claim;
        lines.set(data::ItemlistRecord::KCLAID);
      },
      [claim] { return data::ITE.CLAID == claim; }, [&attached] { return delete_line_with_notes(attached); },
      &progress);
  if (e) return e;
  if (int n = links::delete_note("CLAIMS", claim)) return n;
  return attached.remove({"CLAIMS", claim});
}

}  // namespace

engine::FormResult CLAF(const engine::FormRequest& request) {
  engine::FormConfig c;
  c.procedure = "ClaF";
  c.file = &data::file::CLAIMS;
  c.other_files = CLAIM_FILES;
  c.place = engine::full_form_area;
  c.frame = rt::Frame::None;
  c.texts = {{2, 3, "Itemized Claim List", std::nullopt},
             {2, 41, "Policy", std::nullopt},
             {2, 48, ":", std::nullopt},
             {3, 3, "Claim", std::nullopt},
             {3, 12, ":", std::nullopt},
             {3, 45, "No :", std::nullopt},
             {4, 3, "Date", std::nullopt},
             {4, 12, ":", std::nullopt},
             {4, 39, "Overhead :", std::nullopt},
             {4, 54, "%", std::nullopt},
             {5, 3, "Tax Rate :", std::nullopt},
             {5, 17, "%", std::nullopt},
             {5, 41, "Profit :", std::nullopt},
             {5, 54, "%", std::nullopt},
             // The headings of the line table below.
             {6, 9, "Items", std::nullopt},
             {6, 52, "Purpose", std::nullopt},
             {6, 67, "Amount", std::nullopt}};
  // A claim's percentages run from 0.0 to 99.9.
  const rt::Picture percentage = rt::Picture::numeric("#4.1").within(0, 999);
  // The description shows 31 of its 42 characters, so that the policy number stands beside it.
  c.fields = {{3, 13, rt::Picture::text(31, 42), rt::VarRef(data::XME.LASTDESCRIP), nullptr,
               [](engine::RecordForm&, bool) {
                 data::CLA.set_DESCRIPTION(data::XME.LASTDESCRIP.view());
                 return true;
               },
               ""},
              // A claim without a description and a date would stand in no
              // order of the claim table.
              {4, 13, rt::Picture::short_date(), rt::VarRef(data::CLA.DATE), &data::CLA.DATE,
               [](engine::RecordForm&, bool validate) {
                 if (!validate || data::CLA.DATE != 0 || !data::XME.LASTDESCRIP.blank()) return true;
                 kit::MESSAGE("Enter a description or a date for the claim.");
                 return false;
               },
               ""},
              {4, 49, percentage, rt::VarRef(data::CLA.OVERHEAD), nullptr, nullptr, ""},
              {5, 13, percentage, rt::VarRef(data::CLA.TAXES), nullptr, nullptr, ""},
              {5, 49, percentage, rt::VarRef(data::CLA.PROFIT), nullptr, nullptr, ""}};
  c.buttons = {{engine::FORM_ROWS, 3, "Notes", keys::alt('N')},
               {engine::FORM_ROWS, 11, "Calendar", keys::alt('C')},
               {engine::FORM_ROWS, 22, "Attach", keys::alt('A')}};
  c.prime = [](engine::RecordForm& f) {
    engine::draw_form_box(f.window(), LINES_ROW);
    if (f.action() == data::action::ADD) {
      // The policy first, from the top of the policy lookup.
      data::file::INS.clear();
      if (!engine::pick_with(INSLU)) return false;
      f.redraw_frame();
      data::CLA.INSID = data::INS.SYSID;
      data::XME.LASTDESCRIP.clear();
    } else {
      read_claim_policy();
      data::XME.LASTDESCRIP = data::CLA.DESCRIPTION();
    }
    show_policy(f.window());
    return true;
  };
  c.keys = {{keys::alt('N'),
             [](engine::RecordForm& f) {
               if (links::stored_for_attachments(f, !data::XME.LASTDESCRIP.blank() && data::CLA.DATE != 0,
                                                 "Complete Description and Date first."))
                 links::open_note(f, "CLAIMS", data::CLA.CLAID);
             }},
            {keys::alt('C'), [](engine::RecordForm& f) { f.calendar(DATE); }},
            {keys::alt('A'), [](engine::RecordForm& f) {
               attachments::open_attachments(f, !data::XME.LASTDESCRIP.blank() && data::CLA.DATE != 0,
                                             "Complete Description and Date first.",
                                             [] { return attachments::Owner{"CLAIMS", data::CLA.CLAID}; });
             }}};
  c.rules.apply = [](engine::RecordForm&, uint8_t action) {
    return action == data::action::DELETE ? delete_claim_lines(data::CLA.CLAID) : 0;
  };
  // The heading stored, the claim's lines follow in the lower part of the
  // form; leaving them closes the form.
  c.after_write = [](engine::RecordForm& f) {
    if (f.action() == data::action::DELETE) return;
    kit::message_line().clear();
    ITETU();
  };
  return engine::RecordForm(std::move(c)).run(request);
}

engine::BrowseConfig claim_table() {
  engine::BrowseConfig c;
  c.procedure = "ClaTu";
  c.file = &data::file::CLAIMS;
  c.key = data::ClaimsRecord::KDATE;
  c.other_files = CLAIM_FILES;
  c.page_rows = 13;
  c.list_row = 5;
  c.title = {2, 36, "Claim List", std::nullopt};
  c.labels = {{4, 2, "Date", std::nullopt}, {4, 11, "Policy", std::nullopt}, {4, 37, "Description", std::nullopt}};
  c.columns = {engine::Column::field(2, rt::VarRef(data::CLA.DATE), rt::Picture::short_date(8)),
               engine::Column::computed(11, 25, claim_policy_type),
               engine::Column::computed(37, 43, [] { return data::CLA.DESCRIPTION(); })};
  c.form = CLAF;
  c.id_field = rt::VarRef(data::CLA.CLAID);
  c.id_key = data::ClaimsRecord::KCLAID;
  return c;
}

void CLATU() { engine::BrowseTable(claim_table()).run(); }

}  // namespace inv::insurance

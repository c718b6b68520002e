/*
 * Lists the insurance policies with their monthly cost, edits one in a form, offers a pick list of
 * them, and keeps the insured items in step with their policy. List and form work on the policy in
 * the INS buffer, so the cost and expiry calculations take no argument and hold for whatever
 * record is there. A changed policy passes its type on to its items. A delete is refused while a
 * claim or an item refers to the policy; otherwise the policy's note and attachments go with it.
 * The walks over the items put the item file back afterwards, since a caller may be using it.
 */
#include "insurance/policies.h"

#include <functional>
#include <string>

#include "attachments/attachment_list.h"
#include "attachments/removing.h"
#include "data/records/claims.h"
#include "data/records/company.h"
#include "data/records/ins.h"
#include "data/records/inven.h"
#include "data/records/notes.h"
#include "data/working_storage.h"
#include "engine/browse/browse_table.h"
#include "engine/file_errors.h"
#include "engine/form/form_frame.h"
#include "engine/form/record_form.h"
#include "engine/form/required_field.h"
#include "engine/rewrite_walk.h"
#include "links/business_links.h"
#include "links/notes.h"
#include "platform/runtime/values/clock.h"
#include "platform/runtime/values/numbers.h"
#include "platform/runtime/values/strings.h"

namespace inv::insurance {

namespace {

// Positions in c.fields of INSF, where 1 is the leading pseudo-field: Type is 2, Carrier 3, Policy
// No. 4, Starts 5, Expiration 6. A field inserted before one of these shifts it, and the calendar
// and carrier keys would then act on the wrong field.
constexpr int CARRIER_POS = 3, START_POS = 5, EXPIRATION_POS = 6;
const links::BusinessLink CARRIER{&data::INS.COMID, &data::INS.COMPANY};

std::string expired_mark() { return expired() ? "x" : " "; }

// The items the policy insures, each in the item buffer in turn, by
// INV.KINS_SYSID, until each returns false; the item file comes back as it was.
void for_insured_items(int32_t policy, const std::function<bool()>& each) {
  // Identifier 0 means no policy; without this return the walk would take every uninsured item for
  // an insured one.
  if (policy == 0) return;
  rt::RecordFile& items = data::file::INVEN;
  // Taken before the clear, so that it keeps the caller's state; it restores on leaving the scope,
  // also when the callback ends the walk early.
  rt::RecordFile::Snapshot keep(items);
  // The key parts after the policy start at their lowest, so set() lands ahead of the policy's
  // first item and next() reads on until INS_SYSID changes.
  items.clear(rt::ClearMode::Lowest);
  data::INV.INS_SYSID = policy;
  items.set(data::InvenRecord::KINS_SYSID);
  for (items.next(); !engine::ended(items) && data::INV.INS_SYSID == policy; items.next())
    if (!each()) return;
}

bool insures_items(int32_t policy) {
  bool any = false;
  // One item settles the question, so the callback ends the walk at the first.
  for_insured_items(policy, [&any] {
    any = true;
    return false;
  });
  return any;
}

// Counted when the form opens: the items the policy insures and their values,
// reading their values alone; the item file comes back as it was.
struct Insured {
  int64_t items = 0;
  double value = 0;
};
Insured count_insured(int32_t policy) {
  Insured n;
  if (policy == 0) return n;
  rt::RecordFile& items = data::file::INVEN;
  rt::RecordFile::Snapshot keep(items);
  // Added up as whole cents and divided once at the end, so no rounding error builds up: 1999 and
  // 501 cents make 2500, which is 25.00.
  int64_t cents = 0;
  // VALUE is the one field asked for, so the callback can't count on the rest of the INV buffer;
  // another field used there must be named in this list too.
  if (items.each_with_first_part(data::InvenRecord::KINS_SYSID, rt::KeyPart(int64_t{policy}),
                                 {items.def().field_index("VALUE")}, [&] {
                                   ++n.items;
                                   cents += data::INV.VALUE.scaled;
                                 }))
    engine::stop_on_error(items);
  n.value = static_cast<double>(cents) / 100;
  return n;
}

bool claimed_against(int32_t policy) {
  rt::RecordFile& claims = data::file::CLAIMS;
  bool claimed = false;
  // The filter passes only claims whose INSID is this policy, so the callback running at all
  // proves a claim, and its false ends the pass there.
  claims.visit_in_file_order({{claims.def().field_index("INSID"), policy}}, [&claimed](int32_t) {
    claimed = true;
    return false;
  });
  engine::ended(claims);  // a pass that failed is never "no claims": the stop box
  return claimed;
}

}  // namespace

int retype_policy_items(int32_t policy, const std::string& type) {
  // Items without a policy share identifier 0 and would all be given this type.
  if (policy == 0) return 0;
  kit::WorkProgress progress("Changed");
  rt::RecordFile& items = data::file::INVEN;
  return engine::rewrite_with_first_part(items, data::InvenRecord::KINS_SYSID, int64_t{policy},
                                         [&type] { data::INV.INSUR = type; }, &progress);
}

double monthly_cost() {
  const int32_t start = data::INS.START, end = data::INS.EXPIRATION;
  if (start == 0 || end == 0 || end <= start) return 0;
  // The dates are day numbers, so their difference is the term in days, and 365/12 days make an
  // average month. A premium of 1200 over 365 days costs 100 a month; 300 over 73 days costs 125.
  // The test above also keeps the divisor from being zero.
  return data::INS.PREMIUM.value() / static_cast<double>(end - start) * 365.0 / 12.0;
}

// The policy still counts as in force on its expiration day, as the comparison is strict. The test
// for 0 is needed because 0 lies before today and would mark a policy without a date as expired.
bool expired() { return data::INS.EXPIRATION != 0 && data::INS.EXPIRATION < rt::clock().today(); }

engine::FormResult INSF(const engine::FormRequest& request) {
  // Filled by prime and drawn by refresh, both through a reference; that holds because run()
  // finishes before this function returns. For a new policy it stays at zero.
  Insured insured;
  engine::FormConfig c;
  c.procedure = "InsF";
  c.file = &data::file::INS;
  c.other_files = {&data::file::COMPANY, &data::file::INVEN, &data::file::CLAIMS, &data::file::NOTES};
  c.place = engine::full_form_area;
  c.frame = rt::Frame::None;
  c.texts = {{2, 37, "Insurance", std::nullopt},   {4, 4, "Type", std::nullopt},
             {4, 15, ":", std::nullopt},           {6, 4, "Carrier", std::nullopt},
             {6, 15, ":", std::nullopt},           {8, 4, "Policy No. :", std::nullopt},
             {10, 4, "Starts", std::nullopt},      {10, 15, ":", std::nullopt},
             {12, 4, "Expiration :", std::nullopt}, {14, 4, "Premium", std::nullopt},
             {14, 15, ":", std::nullopt},          {17, 22, "Items Insured :", std::nullopt},
             {17, 49, "Value Insured", std::nullopt}};
  // The type is typed into XME.LASTINSTYPE, and the step given to required_text copies it to
  // INS.TYPE. The remembered value is also what the next new policy starts with.
  c.fields = {{4, 16, rt::Picture::text(30), rt::VarRef(data::XME.LASTINSTYPE), nullptr,
               engine::required_text(rt::VarRef(data::XME.LASTINSTYPE), "A policy needs a type.",
                                     [](engine::RecordForm&, bool) {
                                       data::INS.TYPE = data::XME.LASTINSTYPE.view();
                                       return true;
                                     }),
               ""},
              {6, 16, rt::Picture::text(35), rt::VarRef(data::INS.COMPANY), nullptr,
               [](engine::RecordForm&, bool) {
                 // A name typed over must lose its tie to the business it came from, or
                 // copy_business_name in prime would put the old name back when the policy is next
                 // opened.
                 links::unlink_other_name(CARRIER);
                 return true;
               },
               ""},
              {8, 16, rt::Picture::text(30), rt::VarRef(data::INS.POLICY), nullptr, nullptr, ""},
              {10, 16, rt::Picture::short_date(), rt::VarRef(data::INS.START), &data::INS.START, nullptr, ""},
              {12, 16, rt::Picture::short_date(), rt::VarRef(data::INS.EXPIRATION), &data::INS.EXPIRATION, nullptr, ""},
              {14, 16, rt::Picture::numeric("$10.2"), rt::VarRef(data::INS.PREMIUM), nullptr, nullptr, ""}};
  c.buttons = {{engine::FORM_ROWS, 4, "Notes", keys::alt('N')},
               {engine::FORM_ROWS, 12, "Start date", keys::alt('S')},
               {engine::FORM_ROWS, 25, "End date", keys::alt('E')},
               {engine::FORM_ROWS, 36, "Carrier", keys::alt('C')},
               {engine::FORM_ROWS, 47, "Attach", keys::alt('A')}};
  c.prime = [&insured](engine::RecordForm& f) {
    engine::draw_form_box(f.window());
    // The type is copied in opposite directions: a new policy takes the one remembered, while a
    // stored policy loads its own into the variable the field edits, which may still hold another
    // policy's type.
    if (f.action() == data::action::ADD) {
      data::INS.TYPE = data::XME.LASTINSTYPE.view();
    } else {
      data::XME.LASTINSTYPE = data::INS.TYPE.view();
      // The carrier's name as it is now, as the item form shows its businesses.
      links::copy_business_name(CARRIER);
      insured = count_insured(data::INS.SYSID);
    }
    return true;
  };
  c.refresh = [&insured](engine::RecordForm& f) {
    f.window().show(17, 37, rt::format_number(static_cast<double>(insured.items), "#9"));
    // Up to $99,999,999,999: the insured value of a large inventory.
    f.window().show(17, 63, rt::format_number(insured.value, "$15"));
  };
  c.keys = {{keys::alt('N'),
             [](engine::RecordForm& f) {
               // A note is filed under INS.SYSID, so the policy has to be stored first. The test
               // reads LASTINSTYPE because that holds the typed text even before the field's step
               // has copied it to INS.TYPE.
               if (links::stored_for_attachments(f, !data::XME.LASTINSTYPE.blank(),
                                                 "Complete \"Type\" field before adding notes."))
                 links::open_note(f, "INS", data::INS.SYSID);
             }},
            {keys::alt('A'),
             [](engine::RecordForm& f) {
               // The owner is given as a function so that SYSID is read when it is asked for, not
               // now, when a new policy may not have been stored yet.
               attachments::open_attachments(f, !data::XME.LASTINSTYPE.blank(),
                                             "Complete \"Type\" field before adding attachments.",
                                             [] { return attachments::Owner{"INS", data::INS.SYSID}; });
             }},
            {keys::alt('S'), [](engine::RecordForm& f) { f.calendar(START_POS); }},
            {keys::alt('E'), [](engine::RecordForm& f) { f.calendar(EXPIRATION_POS); }},
            {keys::alt('C'), [](engine::RecordForm& f) {
               links::pick_business(CARRIER);
               f.redraw_frame();
               f.go_to(CARRIER_POS);
             }}};
  c.rules.check = [](engine::RecordForm&, uint8_t action) {
    // Only a delete can leave claims or items pointing at a policy that is gone; adding and
    // changing are not restricted. Claims are tested first, so a policy with both reports its
    // claims.
    if (action != data::action::DELETE) return engine::Verdict::proceed();
    if (claimed_against(data::INS.SYSID)) return engine::Verdict::refuse("Related claims must be deleted first");
    if (insures_items(data::INS.SYSID)) return engine::Verdict::refuse("Deletion not Allowed-Items Assigned");
    return engine::Verdict::proceed();
  };
  c.rules.apply = [](engine::RecordForm&, uint8_t action) {
    // Items hold their own copy of the type, so it is rewritten on every change of the policy,
    // whichever field was edited. The result goes back as it is, a stop by Esc included.
    if (action == data::action::CHANGE) return retype_policy_items(data::INS.SYSID, data::INS.TYPE.clip());
    if (action == data::action::DELETE) {
      // An error here returns before the attachments are touched; 0 means the step succeeded.
      if (int e = links::delete_note("INS", data::INS.SYSID)) return e;
      return attachments::delete_owner_links({"INS", data::INS.SYSID});
    }
    return 0;
  };
  return engine::RecordForm(std::move(c)).run(request);
}

void INSTU() {
  engine::BrowseConfig c;
  c.procedure = "InsTu";
  c.file = &data::file::INS;
  c.key = data::InsRecord::KTYPE;
  c.other_files = {&data::file::COMPANY, &data::file::INVEN, &data::file::CLAIMS, &data::file::NOTES};
  c.page_rows = 11;
  c.box = {1, 1, 19, 80};
  c.list_row = 6;
  c.title = {2, 34, "Insurance List", std::nullopt};
  c.locator = engine::Locator{{3, 23, "Type :", std::nullopt}, 3, 29, 25, rt::VarRef(data::INS.TYPE)};
  c.labels = {{4, 72, "Monthly", std::nullopt},  {5, 5, "Type", std::nullopt},     {5, 39, "Starts", std::nullopt},
              {5, 49, "Expires", std::nullopt},  {5, 62, "Premium", std::nullopt}, {5, 75, "Cost", std::nullopt},
              {18, 47, "Total Monthly Premiums", std::nullopt}};
  c.columns = {engine::Column::computed(3, 1, expired_mark),
               engine::Column::text(5, rt::VarRef(data::INS.TYPE), 30),
               engine::Column::field(37, rt::VarRef(data::INS.START), rt::Picture::short_date()),
               engine::Column::field(48, rt::VarRef(data::INS.EXPIRATION), rt::Picture::short_date()),
               engine::Column::field(59, rt::VarRef(data::INS.PREMIUM), rt::Picture::numeric("$10.2")),
               engine::Column::computed(70, 9, [] { return rt::format_number(monthly_cost(), "$9"); })};
  // The names are the fields monthly_cost reads, so a field added to that calculation belongs here
  // as well. The costs are summed unrounded but shown without decimals, so the rows need not add
  // up exactly to the total.
  c.totals = engine::Totals{monthly_cost, {"PREMIUM", "START", "EXPIRATION"}, [](const rt::Window& canvas, int64_t, double sum) {
                              canvas.show(18, 70, rt::format_number(sum, "$9"));
                            }};
  c.form = INSF;
  c.id_field = rt::VarRef(data::INS.SYSID);
  c.id_key = data::InsRecord::K__;
  engine::BrowseTable(std::move(c)).run();
}

void INSLU() {
  // A window of 18 rows and 34 columns at the right of the screen.
  constexpr int LEFT = 47;
  // Turns a column of the window into one of the screen: col(1) is 47, the left edge of the box,
  // and col(2) is 48, where the list starts. The list's 32 columns leave one at each side of the
  // 34.
  auto col = [](int window_col) { return LEFT + window_col - 1; };
  engine::BrowseConfig c;
  c.procedure = "InsLu";
  c.file = &data::file::INS;
  c.key = data::InsRecord::KTYPE;
  c.page_rows = 12;
  c.box = {1, LEFT, 18, 34};
  c.list_row = 6;
  c.list_col = col(2);
  c.list_width = 32;
  c.title = {2, col(14), "Insurance", std::nullopt};
  c.locator = engine::Locator{{4, col(2), "Type :", std::nullopt}, 4, col(9), 25, rt::VarRef(data::INS.TYPE)};
  c.columns = {engine::Column::computed(col(2), 1, expired_mark),
               engine::Column::text(col(4), rt::VarRef(data::INS.TYPE), 30)};
  // No form is configured here, so edit buttons would have nothing to open.
  c.edit_buttons = false;
  c.always_select = true;
  c.empty_rule = engine::EmptyRule::HelpThenLeave;
  engine::BrowseTable(std::move(c)).run();
}

}  // namespace inv::insurance

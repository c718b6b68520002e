// The claim in memory (and its policy): its notes, one claim line a page with
// the item it names, and the chain of claim totals.
#include "data/records/claims.h"
#include "data/records/ins.h"
#include "data/records/inven.h"
#include "data/records/itemlist.h"
#include "platform/runtime/fields/fields.h"
#include "platform/runtime/values/dates.h"
#include "platform/runtime/values/strings.h"
#include "reports/family/record_loop.h"
#include "reports/layouts/claim_totals.h"
#include "reports/layouts/item_parts.h"
#include "reports/layouts/layouts.h"

namespace inv::reports::layouts {

namespace {

// The item a claim line names; blank when it is gone.
void read_item() {
  // The lookup by KINVID takes its value from the INVEN buffer, so the claim line's INVID has to
  // be copied there before the get.
  data::INV.INVID = data::ITE.INVID;
  data::file::INVEN.get(data::InvenRecord::KINVID);
  const int error = data::file::INVEN.error();
  // A claim line outlives its item: when the item is not found the buffer is cleared, so that the
  // page does not show what an earlier read left there. Other errors end the run as a ReadFailure
  // carrying the file's own text.
  if (error == rt::error_code::NOT_FOUND)
    data::file::INVEN.clear();
  else if (error != 0)
    throw ReadFailure(data::file::INVEN.error_text());
}

}  // namespace

// The sources set up here run later, while pages are printed, and read run and the global CLA,
// INS, ITE and INV buffers at that moment. So run must outlive the returned definition, and the
// claim and its policy must be in memory before the run starts.
ReportDef iter(RunState& run) {
  const data::ItemlistRecord& line = data::ITE;
  const data::InvenRecord& item = data::INV;
  // Makes a number source for one member of ClaimTotals. The chain is worked out afresh from sum 0
  // at each print, so it follows the lines added so far. The member pointer is captured by value
  // because the source outlives this call.
  const auto totals = [&run](double ClaimTotals::*part) {
    return [&run, part] { return rt::Figure::of(claim_totals(run.group.sums[0].value()).*part); };
  };
  ReportDef d;
  d.procedure = "ITER";
  d.file = &data::file::ITEMLIST;
  // Named beside the report's own file because read_item looks up an item in it for each claim
  // line.
  d.files = {&data::file::INVEN};
  d.order = Order::Range;
  d.key = data::ItemlistRecord::KCLAID;
  // The first function sets the starting key: the claim's number with DESCRIPA blank, ahead of the
  // claim's lines that have a description. The second ends the range at the first record of
  // another claim.
  d.range = {[] {
               data::ITE.CLAID = data::CLA.CLAID;
               data::ITE.DESCRIPA.clear();
             },
             [] { return data::ITE.CLAID == data::CLA.CLAID; }};
  d.compute = read_item;
  // These notes belong to the claim line, by its ITEID, and not to the inventory item it names.
  d.notes = NotesOwner{"ITEMLIST", [] { return data::ITE.ITEID; }};
  d.notes_lines = 15;
  // The sum is of the amounts as their lines print them, to the cent.
  d.sums = {[] { return rt::Figure::exact(rt::VarRef(data::ITE.AMOUNT).scaled(2), 2); }};
  d.ask_detail = false;
  d.page_per_record = true;
  d.body_length = 45;
  d.header =
      Section({printer_codes_line(run),
               {lit(63, "CLAIM LIST")},
               {centred(38, 60, [] { return data::CLA.DESCRIPTION(); })},
               {owner_name(48)},
               {centred(48, 40, [] { return rt::format_long_date(data::CLA.DATE); })},
               {},
               {centred(28, 80, [] { return data::INS.COMPANY.str(); })},
               {centred(28, 80, [] { return data::INS.TYPE.clip() + " Policy Number: " + data::INS.POLICY.clip(); })},
               {}});
  // The range holds a single claim, so its number as break value gives one group: the claim notes
  // and column titles come from its heading, the totals from its closing lines. The percentages
  // are printed straight from CLA and the amounts beside them from claim_totals, which reads the
  // same fields.
  d.group = Group{
      [] { return std::to_string(data::CLA.CLAID); },
      NotesOwner{"CLAIMS", [] { return data::CLA.CLAID; }},
      Section({{hyphens(10, 117)},
               {lit(10, "Claim Notes:"), text(37, 63, [&run] { return notes_line(run.group_notes, 1); })}}),
      Section({{notes_line_k(37, run)}}),
      Section({{hyphens(10, 117)},
               {lit(10, "Description"), lit(54, "Date"), lit(96, "Option"), lit(115, "Claim Amount")},
               {hyphens(10, 117)}}),
      Section({{hyphens(10, 117)},
               {lit(10, "Total Items:"), count(23, "#7", run.group), lit(81, "Sub Total"),
                number(113, "$14.2", totals(&ClaimTotals::sum))},
               {lit(81, "Overhead"), number(104, "#4.1", data::CLA.OVERHEAD), lit(109, "%"),
                number(114, "#13.2", totals(&ClaimTotals::overhead))},
               {hyphens(116, 11)},
               {lit(81, "Sub Total"), number(114, "#13.2", totals(&ClaimTotals::with_overhead))},
               {lit(81, "Profit"), number(104, "#4.1", data::CLA.PROFIT), lit(109, "%"),
                number(114, "#13.2", totals(&ClaimTotals::profit))},
               {hyphens(116, 11)},
               {lit(81, "Total With Overhead and Profit"), number(114, "#13.2", totals(&ClaimTotals::with_profit))},
               {lit(81, "Sales Tax"), number(104, "#4.1", data::CLA.TAXES), lit(109, "%"),
                number(114, "#13.2", totals(&ClaimTotals::tax))},
               {hyphens(115, 12)},
               {lit(81, "Total Claim"), number(113, "$14.2", totals(&ClaimTotals::total))},
               {hyphens(10, 117)}})};
  // Description, date label and date come from the item read by read_item; TASK and AMOUNT come
  // from the claim line itself, so they still print when the item is gone.
  d.detail = Section({{text(10, 42, item_description), text(54, 25, item.DATEDESC), short_date(80, item.DATE),
                       text(96, 7, line.TASK), number(115, "#12.2", [] { return rt::Figure::of(data::ITE.AMOUNT); })},
                      {notes_first_line(37, run)}});
  d.continuation = Section({{notes_line_k(37, run)}});
  d.after_notes = Section::bytes("\r");
  d.closing = Section::bytes("\r");
  d.footer = page_footer({{}, {lit(66, "Page"), page_number(71)}, {}, finishup_line(run)});
  return d;
}

}  // namespace inv::reports::layouts

/*
 * Prints the claim that the caller has already loaded into CLA. It walks the claim's lines, looks
 * up the item of each, adds the amounts in whole cents and hands the sum to claim_totals() for the
 * chain of totals. Notes and attached files follow, with the PDF attachments last because they
 * take pages of their own.
 */
#include "dossier/claim_page.h"

#include <vector>

#include "data/records/claims.h"
#include "data/records/ins.h"
#include "data/records/inven.h"
#include "data/records/itemlist.h"
#include "dossier/record_text.h"
#include "platform/runtime/fields/fields.h"
#include "platform/runtime/values/dates.h"
#include "platform/runtime/values/numbers.h"
#include "platform/runtime/values/strings.h"
#include "reports/layouts/claim_totals.h"

namespace inv::dossier {

namespace {

using data::CLA;
using data::ITE;

std::string percent(double v) { return rt::clip(rt::format_number(v, "#4.1")) + " %"; }

// The policy is optional: when the file is not open or has no record for CLA.INSID, nothing is
// printed and the claim page goes on.
void policy_lines(DossierPdf& pdf) {
  rt::RecordFile& policies = data::file::INS;
  if (!policies.is_open()) return;
  rt::RecordFile::Snapshot keep(policies);
  policies.clear();
  data::INS.SYSID = CLA.INSID;
  policies.get(data::InsRecord::K__);
  if (policies.error()) return;
  pdf.text("Policy: " + data::INS.TYPE.clip() + ", number " + data::INS.POLICY.clip() + ", " + data::INS.COMPANY.clip());
}

}  // namespace

bool claim_page(DossierPdf& pdf, AttachedFiles& files) {
  pdf.new_page();
  pdf.text("Claim " + std::to_string(CLA.CLAID) + ": " + rt::clip(CLA.DESCRIPTION()), DossierPdf::Style::Heading);
  if (CLA.DATE) pdf.text("Date of the claim: " + rt::format_long_date(CLA.DATE));
  policy_lines(pdf);
  pdf.space(10);
  const double w = pdf.width();
  pdf.row({{"Item", 0, w * 0.6}, {"Purpose", w * 0.62, w * 0.15}, {"Claim Amount", w * 0.77, w * 0.23, true}},
          DossierPdf::Style::Bold);
  pdf.rule();
  rt::RecordFile& lines = data::file::ITEMLIST;
  rt::RecordFile& items = data::file::INVEN;
  // Whole cents keep the sum exact: 19.99 and 5.01 add up as 1999 + 501 = 2500, divided by 100
  // only once at the end.
  int64_t cents = 0;
  int count = 0;
  {
    rt::RecordFile::Snapshot keep(lines);
    // The key holds the claim number over the lowest values, so the walk begins ahead of the
    // claim's first line and stops at the first line of another claim.
    lines.clear(rt::ClearMode::Lowest);
    ITE.CLAID = CLA.CLAID;
    lines.set(data::ItemlistRecord::KCLAID);
    for (lines.next(); lines.error() == 0 && ITE.CLAID == CLA.CLAID; lines.next()) {
      rt::RecordFile::Snapshot keep_item(items);
      items.clear();
      data::INV.INVID = ITE.INVID;
      items.get(data::InvenRecord::KINVID);
      // A line whose item cannot be read is still printed and still counts in both the sum and the
      // number of items.
      const std::string item = items.error() ? std::string("(the item is gone)") : rt::clip(data::INV.DESCRIP());
      // The sum is of the amounts as the lines print them, to the cent, as the printed claim sums it.
      cents += rt::VarRef(ITE.AMOUNT).scaled(2);
      ++count;
      pdf.row({{item, 0, w * 0.6}, {ITE.TASK.clip(), w * 0.62, w * 0.15}, {money(ITE.AMOUNT), w * 0.77, w * 0.23, true}});
    }
    // NOT_AVAILABLE is the normal end of the walk. With any other error the page is already partly
    // drawn, so the caller has to give up the whole PDF on false.
    if (lines.error() != 0 && lines.error() != rt::error_code::NOT_AVAILABLE) return false;
  }
  pdf.rule();
  const reports::layouts::ClaimTotals t = reports::layouts::claim_totals(static_cast<double>(cents) / 100);
  // The label "Total Claim" is compared again in the loop below to choose the bold style, so both
  // places must change together.
  const std::vector<std::pair<std::string, double>> chain = {
      {"Total Items: " + std::to_string(count) + "    Sub Total", t.sum},
      {"Overhead " + percent(CLA.OVERHEAD.value()), t.overhead},
      {"Sub Total", t.with_overhead},
      {"Profit " + percent(CLA.PROFIT.value()), t.profit},
      {"Total With Overhead and Profit", t.with_profit},
      {"Sales Tax " + percent(CLA.TAXES.value()), t.tax},
      {"Total Claim", t.total}};
  for (const auto& [label, value] : chain)
    pdf.row({{label, w * 0.3, w * 0.45, true}, {money(value), w * 0.77, w * 0.23, true}},
            label == "Total Claim" ? DossierPdf::Style::Bold : DossierPdf::Style::Body);
  const std::vector<std::string> notes = note_lines("CLAIMS", CLA.CLAID);
  if (!notes.empty()) {
    pdf.space(8);
    pdf.text("Claim Notes", DossierPdf::Style::Bold);
    for (const std::string& l : notes) pdf.text(l.empty() ? " " : l, DossierPdf::Style::Mono, 10);
  }
  files.place({"CLAIMS", CLA.CLAID});
  // Empties the queue before any item is placed, so the claim's PDFs do not end up among an item's
  // pages.
  files.append_documents();
  return true;
}

}  // namespace inv::dossier

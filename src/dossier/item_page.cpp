/*
 * Prints one item from the global item buffer INV, starting on a new page: its fields as label and
 * value rows, notes, dated tasks, attached files and, in a claim, the claim line. The caller must
 * have read the item into INV, and for a claim its line into data::ITE, before calling item_page.
 * Helpers here that read other record files take a Snapshot first, so that a walk the caller has
 * under way is not disturbed.
 */
#include "dossier/item_page.h"

#include <string>
#include <utility>
#include <vector>

#include "data/records/dates.h"
#include "data/records/ins.h"
#include "data/records/inven.h"
#include "data/records/itemlist.h"
#include "dossier/record_text.h"
#include "platform/runtime/values/dates.h"
#include "platform/runtime/values/strings.h"

namespace inv::dossier {

namespace {

using data::INV;
// Values start 110 points in; labels get 104, which leaves a gap of 6 between the columns.
constexpr double LABEL_WIDTH = 110;

void field(DossierPdf& pdf, const std::string& label, const std::string& value) {
  pdf.row({{label, 0, LABEL_WIDTH - 6}, {value, LABEL_WIDTH, pdf.width() - LABEL_WIDTH}});
}

// The policy's number and carrier, when the item's policy is there.
std::string policy_text() {
  // The item's own policy type is the fallback: it is returned alone when no policy is linked, INS
  // is closed or the record cannot be read. A policy that is found can give "Home, policy number
  // 77" followed by its company.
  std::string text = INV.INSUR.clip();
  if (INV.INS_SYSID == 0 || !data::file::INS.is_open()) return text;
  rt::RecordFile::Snapshot keep(data::file::INS);
  data::file::INS.clear();
  data::INS.SYSID = INV.INS_SYSID;
  data::file::INS.get(data::InsRecord::K__);
  if (data::file::INS.error()) return text;
  if (!data::INS.POLICY.blank()) text += ", policy number " + data::INS.POLICY.clip();
  if (!data::INS.COMPANY.blank()) text += ", " + data::INS.COMPANY.clip();
  return text;
}

void fields(DossierPdf& pdf) {
  const std::string date = INV.DATE ? rt::format_long_date(INV.DATE) : std::string();
  const std::vector<std::pair<std::string, std::string>> rows = {
      {"Location", INV.ROOM.clip()},
      {"Type", INV.TYPE.clip()},
      {"Date", rt::clip(INV.DATEDESC.clip() + (date.empty() ? "" : ": " + date))},
      {"Quantity", std::to_string(INV.QTY)},
      {"Value", money(INV.VALUE.value()) + " each, " + money(INV.VALUE.value() * INV.QTY) + " in all"},
      {"Cost", money(INV.COST.value()) + " each, " + money(INV.COST.value() * INV.QTY) + " in all"},
      {"Maker", INV.MAKER.clip()},
      {"Serial No.", INV.SERIAL.clip()},
      {"Model", INV.MODEL.clip()},
      {"Source", INV.SELLOR.clip()},
      {"Bank/Card", INV.BANK.clip()},
      {"Check No.", INV.CHECK ? std::to_string(INV.CHECK) : std::string()},
      {"Invoice", INV.INVOICE.clip()},
      {"Policy", policy_text()},
      {"Insured For", money(INV.INSVALUE.value())},
  };
  for (const auto& [label, value] : rows) field(pdf, label, value);
}

void notes(DossierPdf& pdf, const std::string& title, const std::string& file, int32_t id) {
  const std::vector<std::string> lines = note_lines(file, id);
  // No heading without a note.
  if (lines.empty()) return;
  pdf.space(6);
  pdf.text(title, DossierPdf::Style::Bold);
  for (const std::string& l : lines) pdf.text(l.empty() ? " " : l, DossierPdf::Style::Mono, 10);
}

void dated_tasks(DossierPdf& pdf) {
  rt::RecordFile& tasks = data::file::DATES;
  if (!tasks.is_open()) return;
  rt::RecordFile::Snapshot keep(tasks);
  // The other key fields start at their lowest, so next gives the item's first task; the loop ends
  // at the first task of another item.
  tasks.clear(rt::ClearMode::Lowest);
  data::DAT.INVID = INV.INVID;
  tasks.set(data::DatesRecord::KITEMDATE);
  bool any = false;
  for (tasks.next(); tasks.error() == 0 && data::DAT.INVID == INV.INVID; tasks.next()) {
    if (!any) {
      pdf.space(6);
      pdf.text("Dated tasks", DossierPdf::Style::Bold);
      any = true;
    }
    const std::string done = (data::DAT.FLAG & 1) ? "  (done)" : "";
    pdf.row({{rt::format_short_date(data::DAT.ITEMDATE), 10, 60},
             {data::DAT.DESCRIPTION.clip() + done, 75, pdf.width() - 75}});
  }
  // The note is looked up once by the item's INVID, not per task, so it follows the whole list.
  if (any) notes(pdf, "Notes of the dated tasks", "DATES", INV.INVID);
}

void claim_line(DossierPdf& pdf, AttachedFiles& files) {
  const data::ItemlistRecord& line = data::ITE;
  pdf.space(6);
  pdf.text("Claimed", DossierPdf::Style::Bold);
  field(pdf, "Purpose", line.TASK.clip());
  field(pdf, "Claim Amount", money(line.AMOUNT));
  notes(pdf, "Notes of the claim item", "ITEMLIST", line.ITEID);
  files.place({"ITEMLIST", line.ITEID});
}

}  // namespace

void item_page(DossierPdf& pdf, AttachedFiles& files, bool in_claim) {
  pdf.new_page();
  pdf.text("Item " + std::to_string(INV.INVID) + ": " + rt::clip(INV.DESCRIP()), DossierPdf::Style::Heading);
  pdf.space(6);
  fields(pdf);
  notes(pdf, "Notes", "INVEN", INV.INVID);
  dated_tasks(pdf);
  files.place({"INVEN", INV.INVID});
  if (in_claim) claim_line(pdf, files);
  // Comes last, when the item's files and the claim line's have both been placed.
  files.append_documents();
}

}  // namespace inv::dossier

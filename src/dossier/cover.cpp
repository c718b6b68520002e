/*
 * Draws the opening pages from separate passes over the chosen items. cover() runs its pass first
 * and only adds up, for all items and for each policy, then prints the title page from the sums;
 * summary() prints a row for each item as it is read. Both take the current item from the shared
 * INV buffer inside the each_item() callback and return false when the pass fails. The item count
 * that cover() hands back lets write_dossier() refuse an empty choice and size its progress
 * display.
 */
#include "dossier/cover.h"

#include <map>

#include "data/records/claims.h"
#include "data/records/inven.h"
#include "dossier/record_text.h"
#include "dossier/selection.h"
#include "platform/runtime/values/clock.h"
#include "platform/runtime/values/dates.h"
#include "platform/runtime/values/strings.h"

namespace inv::dossier {

namespace {

using data::INV;

// VALUE is the price of one piece and is multiplied by QTY, while INSVALUE is added as it stands.
// With VALUE 12.50, QTY 3 and INSVALUE 30.00, value_cents grows by 3750 and insured_cents by 3000.
struct Sums {
  int items = 0;
  int64_t value_cents = 0, insured_cents = 0;  // extended value, insured value
  void add() {
    ++items;
    value_cents += INV.VALUE.scaled * INV.QTY;
    insured_cents += INV.INSVALUE.scaled;
  }
  static double dollars(int64_t cents) { return static_cast<double>(cents) / 100; }
};

// For a claim the description comes from the CLA buffer, not from the choice, so the claim must
// have been loaded; write_dossier() does that through claim_exists().
std::string chosen(const Choice& c) {
  switch (c.kind) {
    case Choice::Kind::All: return "Every item of the inventory";
    case Choice::Kind::Location: return "The items in " + rt::clip(c.name);
    case Choice::Kind::Policy: return "The items insured by " + rt::clip(c.name);
    case Choice::Kind::Tagged: return "The items tagged in the item lists";
    case Choice::Kind::Claim: return "Claim " + std::to_string(c.claim) + ": " + rt::clip(data::CLA.DESCRIPTION());
  }
  return {};
}

}  // namespace

bool cover(DossierPdf& pdf, const Choice& choice, const Options& options, int& items) {
  Sums all;
  // The map sorts by name, and items without a policy share the empty key, so their "(no policy)"
  // row comes first.
  std::map<std::string, Sums> by_policy;  // by the policy's type as the items name it
  const bool read = each_item(choice, [&] {
    all.add();
    by_policy[INV.INSUR.blank() ? std::string() : INV.INSUR.clip()].add();
    return true;
  });
  // Nothing has been drawn and items is unchanged at this point.
  if (!read) return false;
  items = all.items;
  // Unlike summary(), this starts no page of its own and relies on being the first to draw.
  pdf.space(120);
  pdf.text("Insurance Dossier", DossierPdf::Style::Title);
  pdf.space(16);
  if (!rt::blank(options.owner)) pdf.text(rt::clip(options.owner), DossierPdf::Style::Heading);
  pdf.text("Inventory: " + rt::clip(options.inventory), DossierPdf::Style::Heading);
  pdf.text("Made on " + rt::format_long_date(rt::clock().today()));
  pdf.space(10);
  pdf.text(chosen(choice));
  pdf.space(20);
  const double w = pdf.width();
  // Each column starts where the one before it ends, 0.4 + 0.12 = 0.52 and so on up to the full
  // width. The row lambda below repeats these fractions, so a change here must be made there too.
  const std::vector<DossierPdf::Cell> head = {{"Policy", 0, w * 0.4},
                                             {"Items", w * 0.4, w * 0.12, true},
                                             {"Value", w * 0.52, w * 0.24, true},
                                             {"Insured value", w * 0.76, w * 0.24, true}};
  pdf.row(head, DossierPdf::Style::Bold);
  pdf.rule();
  auto line = [&](const std::string& name, const Sums& s, DossierPdf::Style style) {
    pdf.row({{name, 0, w * 0.4},
             {std::to_string(s.items), w * 0.4, w * 0.12, true},
             {money(Sums::dollars(s.value_cents)), w * 0.52, w * 0.24, true},
             {money(Sums::dollars(s.insured_cents)), w * 0.76, w * 0.24, true}},
            style);
  };
  for (const auto& [policy, s] : by_policy) line(policy.empty() ? "(no policy)" : policy, s, DossierPdf::Style::Body);
  pdf.rule();
  line("All items", all, DossierPdf::Style::Bold);
  return true;
}

bool summary(DossierPdf& pdf, const Choice& choice) {
  pdf.new_page();
  pdf.text("Summary of the items", DossierPdf::Style::Heading);
  pdf.space(8);
  const double w = pdf.width();
  // Heading and item rows both go through this lambda, which keeps their columns aligned.
  auto cells = [w](std::string no, std::string item, std::string location, std::string type, std::string qty,
                   std::string value, std::string insured) {
    return std::vector<DossierPdf::Cell>{{std::move(no), 0, w * 0.05, true},           {std::move(item), w * 0.07, w * 0.27},
                                         {std::move(location), w * 0.35, w * 0.14},  {std::move(type), w * 0.50, w * 0.13},
                                         {std::move(qty), w * 0.63, w * 0.05, true},  {std::move(value), w * 0.68, w * 0.15, true},
                                         {std::move(insured), w * 0.84, w * 0.16, true}};
  };
  pdf.row(cells("No.", "Item", "Location", "Type", "Qty", "Value", "Insured"), DossierPdf::Style::Bold);
  pdf.rule();
  // The callback does not stop the walk, so the result is that of reading alone. The value column
  // is multiplied by the quantity and the insured one is not, which matches the sums on the cover.
  return each_item(choice, [&] {
    pdf.row(cells(std::to_string(INV.INVID), rt::clip(INV.DESCRIP()), INV.ROOM.clip(), INV.TYPE.clip(),
                  std::to_string(INV.QTY), money(INV.VALUE.value() * INV.QTY), money(INV.INSVALUE.value())),
            DossierPdf::Style::Small);
    return true;
  });
}

}  // namespace inv::dossier

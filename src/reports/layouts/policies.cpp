// The insurance policies with their monthly premiums.
#include "data/records/ins.h"
#include "reports/layouts/layouts.h"
#include "reports/layouts/layout_parts.h"

namespace inv::reports::layouts {

namespace {

// The premium per month of a policy: 0 when it starts and ends on one day.
double monthly_premium(const data::InsRecord& p) {
  // The difference of the two dates is the policy's length in days, and 365.0 / 12.0 is an average
  // month of about 30.42 days. A premium of 1200.00 over 365 days gives 1200 * 30.42 / 365, or 100
  // a month.
  const int days = p.EXPIRATION - p.START;
  return days == 0 ? 0 : p.PREMIUM.value() * (365.0 / 12.0) / days;
}

}  // namespace

ReportDef insr(RunState& run) {
  const data::InsRecord& p = data::INS;
  // One figure shared by the lambdas below, which may run after this function has returned:
  // compute writes it, the sum and the Monthly Premium column read it. A plain local variable
  // would be gone by then.
  auto monthly = std::make_shared<double>(0);
  ReportDef d;
  d.procedure = "INSR";
  d.file = &data::file::INS;
  d.key = data::InsRecord::KTYPE;
  // Works on data::INS as it stands at the call, so it has to run after a record is read and
  // before that record's sum and detail line are taken.
  d.compute = [monthly] { *monthly = monthly_premium(data::INS); };
  d.notes = NotesOwner{"INS", [] { return data::INS.SYSID; }};
  // The list has this one entry, so its index is 0, the number the closing line passes to sum().
  d.sums = {[monthly] { return rt::Figure::of(*monthly); }};
  d.body_length = 45;
  d.header = Section(
      title_lines(run, 61, "INSURANCE LISTING", 49) +
      std::vector<Line>{{lit(10, "Policy"), lit(96, "Premium"), lit(112, "Monthly Premium")}, {hyphens(10, 117)}, {}});
  d.detail =
      Section({{lit(10, "Type of Insurance:"), text(29, 30, p.TYPE), lit(66, "Starting Date:"), short_date(82, p.START),
                number(93, "$10.2", p.PREMIUM), number(116, "$11", [monthly] { return rt::Figure::of(*monthly); })},
               {lit(10, "Company:"), text(29, 35, p.COMPANY), lit(66, "Expiraton Date:"), short_date(82, p.EXPIRATION)},
               {lit(10, "Policy Number:"), text(29, 30, p.POLICY)},
               {lit(10, "Notes:"), notes_first_line(29, run)}});
  d.continuation = Section({{notes_line_k(29, run)}});
  d.after_notes = Section({{}, {hyphens(10, 117)}});
  d.closing = Section({{},
                       {lit(10, "Total Policies:"), count(26, "#4", run.all), sum(115, "$12", run.all, 0)},
                       {},
                       {hyphens(10, 117)}});
  d.footer = page_footer({{}, {lit(65, "Page"), page_number(70)}, {}, finishup_line(run)});
  return d;
}

}  // namespace inv::reports::layouts

/*
 * Works out a claim's totals from the sum of its lines and the percentages in the CLA buffer,
 * without rounding between steps: 1000 at 10, 10 and 5 percent gives 1100, 1210 and 1270.50.
 */
#include "reports/layouts/claim_totals.h"

#include "data/records/claims.h"

namespace inv::reports::layouts {

ClaimTotals claim_totals(double s) {
  const data::ClaimsRecord& c = data::CLA;
  ClaimTotals t{};
  t.sum = s;
  t.overhead = c.OVERHEAD.value() / 100 * s;
  t.with_overhead = s + t.overhead;
  t.profit = c.PROFIT.value() / 100 * t.with_overhead;
  t.with_profit = t.with_overhead + t.profit;
  t.tax = c.TAXES.value() / 100 * t.with_profit;
  t.total = t.with_profit + t.tax;
  return t;
}

}  // namespace inv::reports::layouts

#pragma once
// The chain of a claim's totals, as the printed claim and the insurance
// dossier show it: overhead on the bare sum of the lines, profit on the sum
// with overhead, tax on the sum with overhead and profit, in real arithmetic.
namespace inv::reports::layouts {

struct ClaimTotals {
  double sum, overhead, with_overhead, profit, with_profit, tax, total;
};

// The totals of the claim in the CLA buffer over the sum of its lines.
ClaimTotals claim_totals(double sum);

}  // namespace inv::reports::layouts

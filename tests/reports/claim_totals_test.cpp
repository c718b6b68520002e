// The printed claim's totals section over lines and percentages of its own:
// overhead on the sum, profit on the sum with overhead, tax on the sum with
// overhead and profit, each printed rounded by its format; the sum is the sum
// of the amounts as each line prints them.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "data/records/records.h"
#include "reports/golden_notation.h"
#include "reports/report_fixture.h"
#include "reports/reports.h"

namespace inv::test {
namespace {

struct TotalsCase {
  const char* name;
  std::vector<double> amounts;  // the claim's lines, as stored
  double overhead, profit, tax;
  // As printed: the count, then the seven values of the chain.
  const char* count;
  const char *sum, *overhead_amount, *with_overhead, *profit_amount, *with_profit, *tax_amount, *total;
  const char *overhead_pct, *profit_pct, *tax_pct;
};

void PrintTo(const TotalsCase& c, std::ostream* os) { *os << c.name; }

// The twelve lines of the totals section.
std::string totals_section(const TotalsCase& c) {
  const std::string q = "\"";
  return golden_text("L 10\"-\"*117\n"
                     "L 10\"Total Items:\" 23/7>" + q + c.count + q + " 81\"Sub Total\" 113/14>" + q + c.sum + q + "\n" +
                     "L 81\"Overhead\" 104/4>" + q + c.overhead_pct + q + " 109\"%\" 114/13>" + q + c.overhead_amount + q +
                     "\n" + "L 116\"-\"*11\n" + "L 81\"Sub Total\" 114/13>" + q + c.with_overhead + q + "\n" +
                     "L 81\"Profit\" 104/4>" + q + c.profit_pct + q + " 109\"%\" 114/13>" + q + c.profit_amount + q +
                     "\n" + "L 116\"-\"*11\n" + "L 81\"Total With Overhead and Profit\" 114/13>" + q + c.with_profit +
                     q + "\n" + "L 81\"Sales Tax\" 104/4>" + q + c.tax_pct + q + " 109\"%\" 114/13>" + q +
                     c.tax_amount + q + "\n" + "L 115\"-\"*12\n" + "L 81\"Total Claim\" 113/14>" + q + c.total + q +
                     "\n" + "L 10\"-\"*117");
}

class ClaimTotals : public ::testing::TestWithParam<TotalsCase> {};

TEST_P(ClaimTotals, PrintTheChainOfTheClaimsLines) {
  const TotalsCase& c = GetParam();
  ReportFixture f;
  // Claim 1 with these lines alone, each naming an item of its own.
  ReportFixture::empty(data::file::ITEMLIST);
  int32_t n = 0;
  for (double amount : c.amounts) {
    ++n;
    data::file::ITEMLIST.clear();
    data::ITE.CLAID = 1;
    data::ITE.INVID = n;
    data::ITE.ITEID = n;
    data::ITE.AMOUNT = amount;
    data::ITE.TASK = "Replace";
    data::file::ITEMLIST.add();
    ASSERT_EQ(data::file::ITEMLIST.error(), 0);
  }
  ReportFixture::load_claim(1);
  data::CLA.OVERHEAD = c.overhead;
  data::CLA.PROFIT = c.profit;
  data::CLA.TAXES = c.tax;
  const ReportOutput out = f.run(reports::ITER);
  ASSERT_TRUE(out.routed);
  EXPECT_NE(out.bytes.find(totals_section(c)), std::string::npos) << out.bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Claims, ClaimTotals,
    ::testing::Values(
        TotalsCase{"TenTenAndFivePercentOfAThousand", {600, 400}, 10, 10, 5, "2", "$1,000.00", "100.00", "1,100.00",
                   "110.00", "1,210.00", "60.50", "$1,270.50", "10.0", "10.0", " 5.0"},
        TotalsCase{"NoPercentagesMakeTheSumTheTotal", {600, 400.25}, 0, 0, 0, "2", "$1,000.25", "0.00", "1,000.25",
                   "0.00", "1,000.25", "0.00", "$1,000.25", " 0.0", " 0.0", " 0.0"},
        TotalsCase{"NoLinesMakeZeros", {}, 10, 10, 5, "0", "$0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "$0.00",
                   "10.0", "10.0", " 5.0"},
        // Amounts stored with a part of a cent (by an older program) print
        // rounded on their lines; the sum is theirs as printed, as the
        // claim items table totals them.
        TotalsCase{"TheSumIsOfTheAmountsAsPrinted", {0.125, 0.125, 0.125, 0.125}, 0, 0, 0, "4", "$0.52", "0.00",
                   "0.52", "0.00", "0.52", "0.00", "$0.52", " 0.0", " 0.0", " 0.0"},
        TotalsCase{"TheLargestPercentages", {1000}, 99.9, 99.9, 99.9, "1", "$1,000.00", "999.00", "1,999.00",
                   "1,997.00", "3,996.00", "3,992.00", "$7,988.01", "99.9", "99.9", "99.9"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace inv::test

// Whole files through the reader, the header mapping and the value rules, as
// an import judges them before it writes anything: the samples are written by
// hand from the documented column names of two programs' exports, from
// spreadsheets as people keep them, and from this program's own export.
#include <gtest/gtest.h>

#include <map>

#include "import/csv_reader.h"
#include "import/item_row.h"
#include "platform/runtime/values/dates.h"

namespace inv::importing {
namespace {

using F = ItemField;

const int32_t TODAY = rt::day_number(2026, 6, 15);

std::string sample(const std::string& name) { return std::string(INV_SOURCE_DIR) + "/tests/import/samples/" + name; }

struct Judged {
  char separator = 0;
  HeaderMapping mapping;
  std::map<long, ItemRow> taken;  // by line
  std::vector<std::string> refused;
};

// Two passes: the first learns what the file's amounts show, the second reads
// every row by it.
Judged judge(const std::string& file, DateOrder order, const std::vector<ColumnOverride>& overrides = {}) {
  Judged j;
  ValueRules rules{order, TODAY, {}};
  CsvRecord rec;
  for (int pass = 0; pass < 2; ++pass) {
    CsvReader reader = CsvReader::from_file(sample(file));
    EXPECT_EQ(reader.next(rec), CsvRead::Record) << reader.problem().reason;
    j.separator = reader.separator();
    j.mapping = map_header(rec.fields, overrides);
    for (CsvRead got; (got = reader.next(rec)) != CsvRead::End;) {
      if (got == CsvRead::Fatal) {
        ADD_FAILURE() << reader.problem().reason;
        break;
      }
      if (pass == 0) {
        if (got == CsvRead::Record) observe_amounts(j.mapping, rec.fields, rules.amounts);
        continue;
      }
      if (got == CsvRead::Bad) {
        j.refused.push_back("line " + std::to_string(reader.problem().line) + ": " + reader.problem().reason);
        continue;
      }
      ItemRow row = read_item_row(j.mapping, rec.fields, rules);
      for (const RowProblem& p : row.problems)
        j.refused.push_back("line " + std::to_string(rec.line) + ": " + p.where + ": " + p.reason);
      if (row.ok()) j.taken.emplace(rec.line, std::move(row));
    }
  }
  return j;
}

std::vector<std::string> not_taken(const HeaderMapping& m) {
  std::vector<std::string> out;
  for (const ColumnUse& c : m.columns)
    if (!c.field) out.push_back(c.header + ": " + c.not_taken);
  return out;
}

int32_t day(int y, int m, int d) { return rt::day_number(y, m, d); }

TEST(Samples, HomeboxExport) {
  const Judged j = judge("homebox_export.csv", DateOrder::MonthDayYear);
  ASSERT_TRUE(j.mapping.ok());
  EXPECT_EQ(j.mapping.peer, "Homebox");
  EXPECT_EQ(not_taken(j.mapping),
            (std::vector<std::string>{
                "HB.import_ref: no field has this name", "HB.archived: no field has this name",
                "HB.insured: no field has this name", "HB.lifetime_warranty: no field has this name",
                "HB.sold_to: no field has this name", "HB.sold_price: no field has this name",
                "HB.sold_time: no field has this name", "HB.sold_notes: no field has this name",
                "HB.field.Colour: no field has this name"}));
  EXPECT_EQ(j.refused, std::vector<std::string>{});
  ASSERT_EQ(j.taken.size(), 3u);

  const ItemRow& player = j.taken.at(2);
  EXPECT_EQ(player[F::Description].text, "Record Player");
  EXPECT_EQ(player[F::Location].text, "Living Room");
  EXPECT_EQ(player[F::Quantity].number, 1);
  EXPECT_EQ(player[F::Cost].number, 24999);
  EXPECT_EQ(player[F::Source].text, "Sample Hi-Fi Shop");
  EXPECT_EQ(player[F::Date].number, day(2021, 11, 20));
  EXPECT_EQ(player[F::Maker].text, "Acme Audio");
  EXPECT_EQ(player[F::Model].text, "TT-200");
  EXPECT_EQ(player[F::Serial].text, "AA-000111");
  EXPECT_EQ(player[F::Notes].text,
            "Needle replaced once\nLabels: Electronics;Audio\nAsset ID: 000-001\n"
            "Description: Belt-drive turntable with cover\nWarranty expires: 2023-11-20\n"
            "Warranty: Two years, parts and labour");
  EXPECT_FALSE(player[F::Type].given);

  const ItemRow& drill = j.taken.at(3);
  EXPECT_EQ(drill[F::Quantity].number, 2);
  EXPECT_EQ(drill[F::Cost].number, 8950);
  EXPECT_EQ(drill[F::Notes].text, "Labels: Tools\nAsset ID: 000-002");
  const ItemRow& lamp = j.taken.at(4);
  EXPECT_EQ(lamp[F::Description].text, "Desk Lamp, brass");
  EXPECT_EQ(lamp[F::Date].number, rt::NO_DATE);
  EXPECT_FALSE(lamp[F::Serial].given);
}

TEST(Samples, SnipeItAssets) {
  const Judged j = judge("snipe_it_assets.csv", DateOrder::DayMonthYear);
  ASSERT_TRUE(j.mapping.ok());
  EXPECT_EQ(j.mapping.peer, "Snipe-IT");
  EXPECT_EQ(not_taken(j.mapping),
            (std::vector<std::string>{"Status: no field has this name", "Company: no field has this name",
                                      "Full Name: no field has this name", "Email: no field has this name",
                                      "Username: no field has this name", "Requestable: no field has this name"}));
  EXPECT_EQ(j.refused, std::vector<std::string>{});
  ASSERT_EQ(j.taken.size(), 2u);
  const ItemRow& laptop = j.taken.at(2);
  EXPECT_EQ(laptop[F::Description].text, "Reception Laptop");
  EXPECT_EQ(laptop[F::Type].text, "Laptops");
  EXPECT_EQ(laptop[F::Maker].text, "Sample Computers");
  EXPECT_EQ(laptop[F::Model].text, "PB14-G2");
  EXPECT_EQ(laptop[F::Serial].text, "SN-PB-0001");
  EXPECT_EQ(laptop[F::Location].text, "Front Office");
  EXPECT_EQ(laptop[F::Source].text, "Example Supply Co");
  EXPECT_EQ(laptop[F::Invoice].text, "PO-7001");
  EXPECT_EQ(laptop[F::Date].number, day(2023, 1, 16));
  EXPECT_EQ(laptop[F::Cost].number, 129900);
  EXPECT_EQ(laptop[F::Notes].text,
            "Keyboard sticker on F5\nAsset tag: AT-1001\nModel name: ProBook 14\nWarranty (months): 36");
  const ItemRow& screen = j.taken.at(3);
  EXPECT_EQ(screen[F::Cost].number, 245000);
  EXPECT_FALSE(screen[F::Model].given);
  EXPECT_EQ(screen[F::Notes].text, "Asset tag: AT-1002\nModel name: Wall 55\nWarranty (months): 24");
}

TEST(Samples, SpreadsheetWithBadRows) {
  const Judged j = judge("spreadsheet_us.csv", DateOrder::MonthDayYear);
  ASSERT_TRUE(j.mapping.ok());
  EXPECT_EQ(j.separator, ',');
  EXPECT_EQ(not_taken(j.mapping), (std::vector<std::string>{"Colour: no field has this name"}));
  EXPECT_EQ(j.refused, (std::vector<std::string>{
                           "line 6: column 9 (Price): \"$1.234\" has more than 2 decimals",
                           "line 7: column 8 (Purchase Date): \"31/12/2015\" is no day of the calendar (read as "
                           "month/day/year)",
                       }));
  ASSERT_EQ(j.taken.size(), 4u);

  const ItemRow& sofa = j.taken.at(2);
  EXPECT_EQ(sofa[F::Description].text, "Sofa");
  EXPECT_EQ(sofa[F::Location].text, "Living Room");
  EXPECT_EQ(sofa[F::Type].text, "Furniture");
  EXPECT_EQ(sofa[F::Maker].text, "Sample Home");
  EXPECT_EQ(sofa[F::Date].number, day(2019, 3, 14));
  EXPECT_EQ(sofa[F::Cost].number, 129900);
  EXPECT_EQ(sofa[F::Value].number, 80000);
  EXPECT_EQ(sofa[F::Quantity].number, 1);
  EXPECT_EQ(sofa[F::Bank].text, "Visa");
  EXPECT_EQ(sofa[F::Policy].text, "Home Contents");
  EXPECT_EQ(sofa[F::Notes].text, "Description: Three-seater, grey linen");

  const ItemRow& camera = j.taken.at(3);
  EXPECT_EQ(camera[F::Serial].text, "LM-5531-XZ");
  EXPECT_EQ(camera[F::Model].text, "M50 II");
  EXPECT_EQ(camera[F::Date].number, day(2021, 11, 2));
  EXPECT_EQ(camera[F::Notes].text, "Bought with a 15-45 kit lens;\nbox in the attic\nDescription: Mirrorless body");

  // "$1,200" in a file whose other amounts put the point before the cents.
  const ItemRow& chairs = j.taken.at(5);
  EXPECT_EQ(chairs[F::Cost].number, 120000);
  EXPECT_EQ(chairs[F::Value].number, 100000);
  EXPECT_EQ(chairs[F::Quantity].number, 6);

  // A formula is kept as written, flagged, never evaluated.
  const ItemRow& poster = j.taken.at(8);
  EXPECT_EQ(poster[F::Description].text, "=HYPERLINK(\"http://x.invalid\",\"Poster\")");
  EXPECT_TRUE(poster[F::Description].formula);
  EXPECT_FALSE(sofa[F::Description].formula);

  // The same file read in the other regional order.
  const Judged dmy = judge("spreadsheet_us.csv", DateOrder::DayMonthYear);
  EXPECT_EQ(dmy.refused.front(),
            "line 2: column 8 (Purchase Date): \"3/14/2019\" is no day of the calendar (read as day/month/year)");
  EXPECT_EQ(dmy.taken.at(7)[F::Date].number, day(2015, 12, 31));
}

TEST(Samples, SpreadsheetWithSemicolonsAndDecimalCommas) {
  const Judged j = judge("spreadsheet_de.csv", DateOrder::DayMonthYear);
  ASSERT_TRUE(j.mapping.ok());
  EXPECT_EQ(j.separator, ';');
  EXPECT_EQ(not_taken(j.mapping), (std::vector<std::string>{"Bezeichnung: no field has this name"}));
  EXPECT_EQ(j.refused, std::vector<std::string>{});
  ASSERT_EQ(j.taken.size(), 3u);
  const ItemRow& fridge = j.taken.at(2);
  EXPECT_EQ(fridge[F::Description].text, "Fridge");
  EXPECT_EQ(fridge[F::Location].text, "K\xC3\xBC" "che");
  EXPECT_EQ(fridge[F::Maker].text, "K\xC3\xA4ltewerk");
  EXPECT_EQ(fridge[F::Date].number, day(2020, 5, 12));
  EXPECT_EQ(fridge[F::Cost].number, 109900);
  EXPECT_EQ(fridge[F::Value].number, 70000);
  EXPECT_EQ(j.taken.at(3)[F::Notes].text, "Entkalkt im M\xC3\xA4rz");
  // "1.250 €" in a file whose other amounts put the comma before the cents.
  const ItemRow& shelf = j.taken.at(4);
  EXPECT_EQ(shelf[F::Cost].number, 125000);
  EXPECT_EQ(shelf[F::Quantity].number, 2);
  EXPECT_EQ(shelf[F::Date].number, day(2017, 3, 15));
}

TEST(Samples, ThisProgramsOwnExport) {
  const Judged j = judge("inv_items_export.csv", DateOrder::MonthDayYear);
  ASSERT_TRUE(j.mapping.ok());
  EXPECT_EQ(j.refused, std::vector<std::string>{});
  const ItemRow& tv = j.taken.at(2);
  EXPECT_EQ(tv[F::Description].text, "Television 40 inch");
  EXPECT_EQ(tv[F::Type].text, "Electronics");
  EXPECT_EQ(tv[F::Quantity].number, 1);
  EXPECT_EQ(tv[F::Cost].number, 49900);
  EXPECT_EQ(tv[F::Value].number, 35000);
  EXPECT_EQ(tv[F::InsuredValue].number, 50000);
  EXPECT_EQ(tv[F::Bank].text, "Visa");
  EXPECT_EQ(tv[F::Check].number, 0);
  EXPECT_EQ(tv[F::Invoice].text, "INV-100");
  EXPECT_EQ(tv[F::Source].text, "Example Electric");
  EXPECT_EQ(tv[F::DateFor].text, "Purchase");
  EXPECT_EQ(tv[F::Date].number, day(2020, 2, 1));
  EXPECT_EQ(tv[F::Location].text, "Living Room");
  EXPECT_EQ(tv[F::Policy].text, "Home Contents");
}

TEST(ItemRows, EveryCellIsCheckedAndAnEmptyDescriptionRefused) {
  const HeaderMapping m = map_header({"Item", "Room", "Date", "Cost", "Qty", "Notes"});
  const ValueRules rules{DateOrder::MonthDayYear, TODAY, {}};
  const ItemRow row = read_item_row(m, {" ", "Hall\x1b", "someday", "12 apples", "-1", "ok"}, rules);
  std::vector<std::string> problems;
  for (const RowProblem& p : row.problems) problems.push_back(p.where + ": " + p.reason);
  EXPECT_EQ(problems, (std::vector<std::string>{
                          "column 1 (Item): the item has no description",
                          "column 2 (Room): \"Hall \" holds the control character U+001B",
                          "column 3 (Date): \"someday\" is not a date (write 2024-03-31 or 3/31/2024)",
                          "column 4 (Cost): \"12 apples\" is not an amount",
                          "column 5 (Qty): \"-1\" is below 0",
                      }));
  const ItemRow long_one = read_item_row(m, {std::string(43, 'x'), "", "", "", "", ""}, rules);
  ASSERT_EQ(long_one.problems.size(), 1u);
  EXPECT_EQ(long_one.problems[0].reason, "\"" + std::string(40, 'x') + "...\" is longer than 42 characters");
}

}  // namespace
}  // namespace inv::importing

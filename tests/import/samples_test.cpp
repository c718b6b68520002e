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

// A fixed day instead of the clock's, so a rule that looks at today gives the same verdict
// whenever the tests run.
const int32_t TODAY = rt::day_number(2026, 6, 15);

std::string sample(const std::string& name) { return std::string(INV_SOURCE_DIR) + "/tests/import/samples/" + name; }

// What both passes leave behind. A row is either in taken or in refused; one with several problems
// has an entry in refused for each of them, so the size of refused is not a count of rows.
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
  // Declared outside the loop because rules.amounts has to outlive the first pass: it starts
  // empty, pass 0 fills it, and pass 1 reads by it.
  ValueRules rules{order, TODAY, {}};
  CsvRecord rec;
  for (int pass = 0; pass < 2; ++pass) {
    // Each pass opens the file anew, since the pass before has read its reader to the end.
    CsvReader reader = CsvReader::from_file(sample(file));
    // The first record is the header. EXPECT and ADD_FAILURE stand here rather than ASSERT, which
    // needs a function that returns void.
    EXPECT_EQ(reader.next(rec), CsvRead::Record) << reader.problem().reason;
    j.separator = reader.separator();
    // The header must be mapped before the loop, where the same rec is filled again by the rows.
    j.mapping = map_header(rec.fields, overrides);
    for (CsvRead got; (got = reader.next(rec)) != CsvRead::End;) {
      // The loop itself stops just at End, so a Fatal has to break out of it.
      if (got == CsvRead::Fatal) {
        ADD_FAILURE() << reader.problem().reason;
        break;
      }
      // Pass 0 reports no row. A Bad record is passed over here and put in refused by pass 1, so
      // it is listed once and not twice.
      if (pass == 0) {
        if (got == CsvRead::Record) observe_amounts(j.mapping, rec.fields, rules.amounts);
        continue;
      }
      if (got == CsvRead::Bad) {
        // A Bad record takes its line from the reader's problem and has no column part, unlike the
        // problems of a row that could be read.
        j.refused.push_back("line " + std::to_string(reader.problem().line) + ": " + reader.problem().reason);
        continue;
      }
      ItemRow row = read_item_row(j.mapping, rec.fields, rules);
      for (const RowProblem& p : row.problems)
        j.refused.push_back("line " + std::to_string(rec.line) + ": " + p.where + ": " + p.reason);
      // This comes after the loop over the problems, because the row is moved from here.
      if (row.ok()) j.taken.emplace(rec.line, std::move(row));
    }
  }
  return j;
}

// The columns that fill no field, in the order of the mapping, each with the reason. Tests compare
// the whole list, so a column that starts or stops being taken shows at once.
std::vector<std::string> not_taken(const HeaderMapping& m) {
  std::vector<std::string> out;
  for (const ColumnUse& c : m.columns)
    if (!c.field) out.push_back(c.header + ": " + c.not_taken);
  return out;
}

int32_t day(int y, int m, int d) { return rt::day_number(y, m, d); }

using Texts = std::vector<std::pair<ItemField, std::string>>;
using Numbers = std::vector<std::pair<ItemField, int64_t>>;

// Checks just the fields listed; the others of the row may hold anything. Amounts are whole cents,
// so 129900 stands for 1,299.00. The field's name is added to a failure, as the loop's line alone
// would not tell which one differed.
void expect_values(const ItemRow& row, const Texts& texts, const Numbers& numbers = {}) {
  for (const auto& [f, text] : texts) EXPECT_EQ(row[f].text, text) << field_info(f).name;
  for (const auto& [f, n] : numbers) EXPECT_EQ(row[f].number, n) << field_info(f).name;
}

TEST(Samples, HomeboxExport) {
  const Judged j = judge("homebox_export.csv", DateOrder::MonthDayYear);
  ASSERT_TRUE(j.mapping.ok());
  EXPECT_EQ(j.mapping.peer, "Homebox");
  // Columns without a field are left aside and named; they neither spoil the mapping nor refuse a
  // row, as the ok() above and the empty refused below show.
  EXPECT_EQ(
      not_taken(j.mapping),
      (std::vector<std::string>{"HB.import_ref: no field has this name", "HB.archived: no field has this name",
                                "HB.insured: no field has this name", "HB.lifetime_warranty: no field has this name",
                                "HB.sold_to: no field has this name", "HB.sold_price: no field has this name",
                                "HB.sold_time: no field has this name", "HB.sold_notes: no field has this name",
                                "HB.field.Colour: no field has this name"}));
  EXPECT_EQ(j.refused, std::vector<std::string>{});
  // ASSERT stops the test here when rows are missing; otherwise at() below would throw for a line
  // that is not there.
  ASSERT_EQ(j.taken.size(), 3u);

  const ItemRow& player = j.taken.at(2);
  expect_values(player,
                {{F::Description, "Record Player"},
                 {F::Location, "Living Room"},
                 {F::Source, "Sample Hi-Fi Shop"},
                 {F::Maker, "Acme Audio"},
                 {F::Model, "TT-200"},
                 {F::Serial, "AA-000111"}},
                {{F::Quantity, 1}, {F::Cost, 24999}, {F::Date, day(2021, 11, 20)}});
  // The notes begin with unlabelled text, followed by one "label: value" line for each column that
  // is kept without a field of its own. The drill below has just two such lines and no unlabelled
  // text.
  EXPECT_EQ(player[F::Notes].text,
            "Needle replaced once\nLabels: Electronics;Audio\nAsset ID: 000-001\n"
            "Description: Belt-drive turntable with cover\nWarranty expires: 2023-11-20\n"
            "Warranty: Two years, parts and labour");
  // The labels went into the notes and are not taken for a type.
  EXPECT_FALSE(player[F::Type].given);

  const ItemRow& drill = j.taken.at(3);
  expect_values(drill, {{F::Notes, "Labels: Tools\nAsset ID: 000-002"}}, {{F::Quantity, 2}, {F::Cost, 8950}});
  const ItemRow& lamp = j.taken.at(4);
  // The comma belongs to the description and does not split the cell. The lamp also shows that a
  // row without a date is taken, with NO_DATE as its number.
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
  expect_values(laptop,
                {{F::Description, "Reception Laptop"},
                 {F::Type, "Laptops"},
                 {F::Maker, "Sample Computers"},
                 {F::Model, "PB14-G2"},
                 {F::Serial, "SN-PB-0001"},
                 {F::Location, "Front Office"},
                 {F::Source, "Example Supply Co"},
                 {F::Invoice, "PO-7001"}},
                {{F::Date, day(2023, 1, 16)}, {F::Cost, 129900}});
  // The model's name goes to the notes because Model holds the number, PB14-G2. The screen below
  // has no number, and there the name does not step in: Model stays not given.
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
  // "$1.234" is refused rather than read as 1234, since the file's other amounts put the point
  // before the cents and three digits after it are too many. "31/12/2015" fails because month/day
  // order makes 31 the month.
  EXPECT_EQ(j.refused, (std::vector<std::string>{
                           "line 6: column 9 (Price): \"$1.234\" has more than 2 decimals",
                           "line 7: column 8 (Purchase Date): \"31/12/2015\" is no day of the calendar (read as "
                           "month/day/year)",
                       }));
  ASSERT_EQ(j.taken.size(), 4u);

  const ItemRow& sofa = j.taken.at(2);
  // Description is filled with the item's short name, so the file's own Description column ends up
  // as a labelled line in the notes.
  expect_values(sofa,
                {{F::Description, "Sofa"},
                 {F::Location, "Living Room"},
                 {F::Type, "Furniture"},
                 {F::Maker, "Sample Home"},
                 {F::Bank, "Visa"},
                 {F::Policy, "Home Contents"},
                 {F::Notes, "Description: Three-seater, grey linen"}},
                {{F::Date, day(2019, 3, 14)}, {F::Cost, 129900}, {F::Value, 80000}, {F::Quantity, 1}});

  const ItemRow& camera = j.taken.at(3);
  // The semicolon and the line break inside the notes survive, as neither ends a cell in this
  // file.
  expect_values(camera,
                {{F::Serial, "LM-5531-XZ"},
                 {F::Model, "M50 II"},
                 {F::Notes, "Bought with a 15-45 kit lens;\nbox in the attic\nDescription: Mirrorless body"}},
                {{F::Date, day(2021, 11, 2)}});

  // "$1,200" in a file whose other amounts put the point before the cents.
  const ItemRow& chairs = j.taken.at(5);
  // The comma groups thousands here: 1200 whole units are 120000 cents.
  expect_values(chairs, {}, {{F::Cost, 120000}, {F::Value, 100000}, {F::Quantity, 6}});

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
  // The literal for the location is split after \xBC because a hex escape takes every hex digit
  // that follows, and the c of "che" is one.
  expect_values(fridge,
                {{F::Description, "Fridge"},
                 {F::Location,
                  "K\xC3\xBC"
                  "che"},
                 {F::Maker, "K\xC3\xA4ltewerk"}},
                {{F::Date, day(2020, 5, 12)}, {F::Cost, 109900}, {F::Value, 70000}});
  EXPECT_EQ(j.taken.at(3)[F::Notes].text, "Entkalkt im M\xC3\xA4rz");
  // "1.250 €" in a file whose other amounts put the comma before the cents.
  const ItemRow& shelf = j.taken.at(4);
  // The point groups thousands here, so 1250 whole units are 125000 cents; a point with three
  // digits after it was refused in the US file.
  expect_values(shelf, {}, {{F::Cost, 125000}, {F::Quantity, 2}, {F::Date, day(2017, 3, 15)}});
}

// This reads a stored sample and not a fresh export, so a change in the export goes unnoticed here
// until the sample is changed too.
TEST(Samples, ThisProgramsOwnExport) {
  const Judged j = judge("inv_items_export.csv", DateOrder::MonthDayYear);
  ASSERT_TRUE(j.mapping.ok());
  EXPECT_EQ(j.refused, std::vector<std::string>{});
  const ItemRow& tv = j.taken.at(2);
  expect_values(tv,
                {{F::Description, "Television 40 inch"},
                 {F::Type, "Electronics"},
                 {F::Bank, "Visa"},
                 {F::Invoice, "INV-100"},
                 {F::Source, "Example Electric"},
                 {F::DateFor, "Purchase"},
                 {F::Location, "Living Room"},
                 {F::Policy, "Home Contents"}},
                {{F::Quantity, 1},
                 {F::Cost, 49900},
                 {F::Value, 35000},
                 {F::InsuredValue, 50000},
                 {F::Check, 0},
                 {F::Date, day(2020, 2, 1)}});
}

TEST(ItemRows, EveryCellIsCheckedAndAnEmptyDescriptionRefused) {
  const HeaderMapping m = map_header({"Item", "Room", "Date", "Cost", "Qty", "Notes"});
  const ValueRules rules{DateOrder::MonthDayYear, TODAY, {}};
  // One row with a fault in five of its six cells: checking must go on after the first problem.
  // The blank in the first cell counts as no description. No amounts were observed, so
  // rules.amounts is empty.
  const ItemRow row = read_item_row(m, {" ", "Hall\x1b", "someday", "12 apples", "-1", "ok"}, rules);
  std::vector<std::string> problems;
  for (const RowProblem& p : row.problems) problems.push_back(p.where + ": " + p.reason);
  // The problems come in column order, and the message shows the control character as a space, so
  // that it cannot disturb the screen or list that prints it.
  EXPECT_EQ(problems, (std::vector<std::string>{
                          "column 1 (Item): the item has no description",
                          "column 2 (Room): \"Hall \" holds the control character U+001B",
                          "column 3 (Date): \"someday\" is not a date (write 2024-03-31 or 3/31/2024)",
                          "column 4 (Cost): \"12 apples\" is not an amount",
                          "column 5 (Qty): \"-1\" is below 0",
                      }));
  // 43 characters are one more than the description may have. The empty cells beside it bring no
  // problem of their own, so the count is 1.
  const ItemRow long_one = read_item_row(m, {std::string(43, 'x'), "", "", "", "", ""}, rules);
  ASSERT_EQ(long_one.problems.size(), 1u);
  // The message quotes the first 40 characters and then dots, while the limit it names is 42.
  EXPECT_EQ(long_one.problems[0].reason, "\"" + std::string(40, 'x') + "...\" is longer than 42 characters");
}

}  // namespace
}  // namespace inv::importing

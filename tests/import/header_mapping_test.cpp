/*
 * Checks how the header names of an imported file are matched to item fields. map_header() takes
 * the names and the user's overrides and returns, for each column, its field or the reason it has
 * none, along with errors that stop the import and the program the file seems to come from. The
 * tests cover synonyms, columns that compete for one field, notes gathered from several columns,
 * overrides, and the columns of this program's own export. Columns are indexed from 0 in the code
 * but numbered from 1 in messages.
 */
#include "import/header_mapping.h"

#include <gtest/gtest.h>

namespace inv::importing {
namespace {

using F = ItemField;

// The added "Item" column supplies the description that a mapping needs, leaving the tested header
// free to take its own field.
std::optional<ItemField> field_of(const std::string& header) { return map_header({header, "Item"}).columns[0].field; }

struct Synonym {
  const char* header;
  ItemField field;
};

class Synonyms : public ::testing::TestWithParam<Synonym> {};

// Prints the header on failure, because the test's own name shows just an index.
TEST_P(Synonyms, NameTheirField) { EXPECT_EQ(field_of(GetParam().header), GetParam().field) << GetParam().header; }

// Letter case, blanks and punctuation do not count.
INSTANTIATE_TEST_SUITE_P(
    Import, Synonyms,
    ::testing::Values(Synonym{"Room", F::Location}, Synonym{"LOCATION", F::Location}, Synonym{"Category", F::Type},
                      Synonym{"type", F::Type}, Synonym{"Manufacturer", F::Maker}, Synonym{"Brand", F::Maker},
                      Synonym{"Serial No.", F::Serial}, Synonym{"serial_number", F::Serial}, Synonym{"S/N", F::Serial},
                      Synonym{"Model Number", F::Model}, Synonym{"Model #", F::Model},
                      Synonym{"Date Purchased", F::Date}, Synonym{"purchase-date", F::Date},
                      Synonym{"Purchase Price ($)", F::Cost}, Synonym{"Cost", F::Cost}, Synonym{"Price", F::Cost},
                      Synonym{"Current Value", F::Value}, Synonym{"value", F::Value},
                      Synonym{"Insured Value", F::InsuredValue}, Synonym{"Qty.", F::Quantity},
                      Synonym{" quantity ", F::Quantity}, Synonym{"Comments", F::Notes}, Synonym{"Notes", F::Notes},
                      Synonym{"Vendor", F::Source}, Synonym{"Purchased From", F::Source}, Synonym{"Store", F::Source},
                      Synonym{"Bank/Card", F::Bank}, Synonym{"Payment", F::Bank}, Synonym{"Invoice No.", F::Invoice},
                      Synonym{"Check No.", F::Check}, Synonym{"Policy", F::Policy},
                      Synonym{"Date Description", F::DateFor},
                      // The item record's own names, as an export of this program writes them.
                      Synonym{"SELLOR", F::Source}, Synonym{"INSVALUE", F::InsuredValue},
                      Synonym{"DATEDESC", F::DateFor}, Synonym{"INSUR", F::Policy}));

TEST(HeaderMapping, TheStrongestNameTakesAFieldTheOthersFallBackOrAreReported) {
  // "Item" wins the description although it stands second, so the order of columns does not
  // decide. "Description" can fall back to the notes; "Name" has nowhere to go and is reported
  // with the column that beat it.
  const HeaderMapping m = map_header({"Description", "Item", "Name", "Cost", "Price", "Colour", ""});
  EXPECT_TRUE(m.ok());
  EXPECT_EQ(m.peer, "");
  EXPECT_EQ(m.columns[1].field, F::Description);
  EXPECT_EQ(m.columns[0].field, F::Notes);
  EXPECT_EQ(m.columns[0].label, "Description");
  EXPECT_EQ(m.columns[2].field, std::nullopt);
  EXPECT_EQ(m.columns[2].not_taken, "the description is taken from column 2 (Item)");
  EXPECT_EQ(m.columns[3].field, F::Cost);
  EXPECT_EQ(m.columns[4].not_taken, "the cost is taken from column 4 (Cost)");
  EXPECT_EQ(m.columns[5].not_taken, "no field has this name");
  EXPECT_EQ(m.columns[6].not_taken, "the column has no name");
  EXPECT_EQ(m.where(F::Description), "column 2 (Item)");
}

TEST(HeaderMapping, ADescriptionColumnIsNeeded) {
  // Both columns are recognised, yet the mapping fails: a missing description is an error, not
  // just a remark on a column.
  const HeaderMapping m = map_header({"Room", "Price"});
  EXPECT_FALSE(m.ok());
  EXPECT_EQ(
      m.errors,
      (std::vector<std::string>{"no column gives the item's description: name it with --map COLUMN=description"}));
}

TEST(HeaderMapping, TheNoteGathersItsColumnsItselfFirst) {
  const HeaderMapping m =
      map_header({"Warranty", "Item", "Notes", "Description", "Comments"}, {{"warranty", F::Notes}});
  ASSERT_TRUE(m.ok());
  // The columns come in file order, which is not the order in which text() joins them.
  EXPECT_EQ(m.columns_of(F::Notes), (std::vector<std::size_t>{0, 2, 3, 4}));
  // The real note columns come first, bare: brass, then chipped. The others follow with their
  // label, spelled as in the file ("Warranty") and not as in the override ("warranty").
  EXPECT_EQ(m.text(F::Notes, {"2 years", "Lamp", "brass", "desk lamp", "chipped"}),
            "brass\nchipped\nWarranty: 2 years\nDescription: desk lamp");
  // Empty and blank cells add neither a line nor a label, so "Description: " does not appear
  // alone.
  EXPECT_EQ(m.text(F::Notes, {"", "Lamp", "", "  ", "chipped"}), "chipped");
  EXPECT_EQ(m.text(F::Description, {"", "Lamp"}), "Lamp");
  // One column alone is the note as it stands.
  EXPECT_EQ(map_header({"Item", "Remarks"}).text(F::Notes, {"x", "  as it is "}), "  as it is ");
}

TEST(Overrides, ParseAndNameFields) {
  struct In {
    const char* text;
    const char* column;
    // Empty both for "none" and for refused texts; the error tells them apart.
    std::optional<ItemField> field;
    const char* error;
  };
  // "A=B=model" splits at the last equals sign, so a column name may contain one. A field can be
  // given by its name, by a synonym such as manufacturer, or by its record name such as SELLOR.
  for (const In& c : {In{"Colour=notes", "Colour", F::Notes, ""}, In{"Made By=manufacturer", "Made By", F::Maker, ""},
                      In{"A=B=model", "A=B", F::Model, ""}, In{"Paid=SELLOR", "Paid", F::Source, ""},
                      In{"Tag=Insured Value", "Tag", F::InsuredValue, ""}, In{"Old=none", "Old", std::nullopt, ""},
                      In{"Colour", "", std::nullopt, "\"Colour\" is not COLUMN=FIELD"},
                      In{"=model", "", std::nullopt, "\"=model\" is not COLUMN=FIELD"},
                      In{"x=", "", std::nullopt, "\"x=\" is not COLUMN=FIELD"},
                      In{"x=colour", "", std::nullopt,
                         "\"colour\" is no field; the fields are description, location, type, date description, date, "
                         "quantity, value, cost, maker, serial, model, source, bank, check, invoice, policy, insured "
                         "value, notes, or none"}}) {
    const Parsed<ColumnOverride> p = parse_override(c.text);
    EXPECT_EQ(p.error, c.error) << c.text;
    // A refused text has no value worth comparing.
    if (!p.ok()) continue;
    EXPECT_EQ(p.value.column, c.column) << c.text;
    EXPECT_EQ(p.value.field, c.field) << c.text;
  }
}

TEST(Overrides, TheUsersChoiceComesFirst) {
  // Overrides find their column whatever the letter case: PAID matches "Paid". The chosen column
  // pushes out "Cost", which would have won by its name, and an override without a field leaves
  // its column out.
  const HeaderMapping m = map_header({"Item", "Cost", "Paid", "Colour", "Value"},
                                     {{"PAID", F::Cost}, {"colour", F::Notes}, {"value", std::nullopt}});
  ASSERT_TRUE(m.ok());
  EXPECT_EQ(m.columns[2].field, F::Cost);
  EXPECT_EQ(m.columns[1].not_taken, "the cost is taken from column 3 (Paid)");
  EXPECT_EQ(m.columns[3].field, F::Notes);
  EXPECT_EQ(m.columns[4].field, std::nullopt);
  EXPECT_EQ(m.columns[4].not_taken, "left out by --map");
  // The user may name the description when no header does.
  EXPECT_TRUE(map_header({"Was", "Where"}, {{"was", F::Description}}).ok());
}

TEST(Overrides, WrongChoicesStopTheImport) {
  // All four mistakes are reported in one go. "C" matches both "C" and "c", so it is ambiguous.
  // The second choice for "A" is refused but the first still counts, which is why A and B then
  // clash over the cost. Notes could not clash this way, as several columns may feed them.
  const HeaderMapping m =
      map_header({"Item", "A", "B", "C", "c"},
                 {{"Z", F::Notes}, {"A", F::Cost}, {"B", F::Cost}, {"C", F::Notes}, {"A", F::Value}});
  EXPECT_EQ(m.errors, (std::vector<std::string>{
                          "--map \"Z\": no column has that name",
                          "--map \"C\": 2 columns have that name; rename one of them in the file",
                          "--map \"A\" is given twice",
                          "--map gives the cost to both column 2 (A) and column 3 (B)",
                      }));
}

// One telling column is not enough. "Item Name" and "Model Name" could come from anywhere, and so
// could a single "HB.name"; a second column of the same export settles it, in any letter case.
TEST(HeaderMapping, APeerIsKnownByColumnsOnlyItsExportsHaveTogether) {
  EXPECT_EQ(map_header({"Item Name", "Order Number", "Purchase Cost", "Model Name"}).peer, "");
  EXPECT_EQ(map_header({"Item Name", "Asset Tag", "Model Name"}).peer, "Snipe-IT");
  EXPECT_EQ(map_header({"HB.name", "Price"}).peer, "");
  EXPECT_EQ(map_header({"hb.name", "HB.Location"}).peer, "Homebox");
  // Without its export's other columns, "Model Name" is a model as anywhere.
  EXPECT_EQ(map_header({"Item Name", "Model Name"}).columns[1].field, F::Model);
}

TEST(HeaderMapping, RecognisesItsOwnExportsColumns) {
  // Of these 23 columns, 17 feed one field each and the six checked at the end feed none.
  const HeaderMapping m =
      map_header({"TYPE",   "INVID", "SOUID",   "MAKID",    "INS_SYSID", "QTY",       "COST",      "VALUE",
                  "BANK",   "CHECK", "INVOICE", "INSVALUE", "DESCRIP",   "DESCRIP_A", "DESCRIP_B", "MAKER",
                  "SERIAL", "MODEL", "SELLOR",  "DATEDESC", "DATE",      "ROOM",      "INSUR"});
  ASSERT_TRUE(m.ok());
  for (const ItemFieldInfo& f : item_fields()) {
    // None of the columns above feeds the notes.
    if (f.field == F::Notes) continue;
    // Must hold before the next line takes the first element.
    ASSERT_EQ(m.columns_of(f.field).size(), 1u) << f.name;
    EXPECT_EQ(m.columns[m.columns_of(f.field)[0]].header, f.record);
  }
  // The four identifiers and the two extra description columns: they must not be taken for near
  // matches such as DESCRIP.
  for (std::size_t c : {1, 2, 3, 4, 13, 14}) EXPECT_EQ(m.columns[c].not_taken, "no field has this name") << c;
}

}  // namespace
}  // namespace inv::importing

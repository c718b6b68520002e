// Text written by another tool that a field does not hold as it is (not in
// NFC, wider than the field, not UTF-8 at all) is shown as the field can
// hold it; a form stores what the user edited and leaves every other field
// as it was stored, byte for byte.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "data/records/company.h"
#include "data/records/inven.h"
#include "data/working_storage.h"
#include "insurance/businesses.h"
#include "inventory/items.h"
#include "platform/runtime/keyboard/keys.h"
#include "scenarios/inventory_fixture.h"

namespace inv::test {
namespace {

const std::string EURO = "\xE2\x82\xAC", L_STROKE = "\xC5\x81", GRIN = "\xF0\x9F\x98\x80";
// A decomposed accent (NFC is "é"), a byte that is no UTF-8, and more
// cells than a field of 35 or 25 holds.
const std::string DECOMPOSED = "Cafe\xCC\x81", LATIN1 = "Caf\xE9", WIDE = "東京都庁舎の南側にある倉庫の棚の上の段";

// One statement on the set's database, as the sqlite3 tool would run it.
void run_sql(const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open("DATA/SET00001.db", &db), SQLITE_OK);
  sqlite3_busy_timeout(db, 2000);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

std::string hex(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char b : bytes) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

std::string stored_text(const std::string& table, const std::string& column, int32_t recno) {
  sqlite3* db = nullptr;
  std::string out = "<none>";
  if (sqlite3_open("DATA/SET00001.db", &db) == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    const std::string sql = "SELECT " + column + " FROM " + table + " WHERE RECNO = ?";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) == SQLITE_OK) {
      sqlite3_bind_int(s, 1, recno);
      if (sqlite3_step(s) == SQLITE_ROW) {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(s, 0));
        out.assign(bytes ? bytes : "", static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
      }
    }
    sqlite3_finalize(s);
  }
  sqlite3_close(db);
  return out;
}

struct Foreign {
  std::string column, text;
};

struct FormCase {
  const char* name;
  const char* table;
  std::vector<Foreign> foreign;  // written with raw SQL, never edited in the form
  std::vector<int> keys;          // the edit; none: the record stored as it is
  std::string edited_column, edited_text;
};

void PrintTo(const FormCase& c, std::ostream* os) { *os << c.name; }

class UntouchedText : public InventorySet, public ::testing::WithParamInterface<FormCase> {};

TEST_P(UntouchedText, KeepsWhatWasStoredWhateverTheScreenShowed) {
  const FormCase& c = GetParam();
  add_rooms({"Kitchen"});
  add_types({"Misc"});
  const int32_t id = std::string(c.table) == "COMPANY" ? add_business("Acme") : add_item({.description = "Lamp"});
  for (const Foreign& f : c.foreign)
    run_sql(std::string("UPDATE ") + c.table + " SET " + f.column + " = CAST(x'" + hex(f.text) +
            "' AS TEXT) WHERE RECNO = " + std::to_string(id));
  for (int k : c.keys) s().key(k);
  s().key(keys::CTRL_ENTER);
  if (std::string(c.table) == "COMPANY") {
    ASSERT_TRUE(business(id));
    EXPECT_TRUE(open_form(insurance::COMF, data::action::CHANGE).written());
  } else {
    load_item(id);
    EXPECT_TRUE(open_form(inventory::INVFF, data::action::CHANGE).written());
  }
  for (const Foreign& f : c.foreign) EXPECT_EQ(stored_text(c.table, f.column, id), f.text) << f.column;
  if (!c.edited_column.empty()) {
    EXPECT_EQ(stored_text(c.table, c.edited_column, id), c.edited_text);
  }
}

std::vector<int> typed(std::vector<int> before, const std::string& text) {
  for (char ch : text) before.push_back(static_cast<unsigned char>(ch));  // ASCII
  return before;
}

INSTANTIATE_TEST_SUITE_P(
    Forms, UntouchedText,
    ::testing::Values(
        FormCase{"BusinessStoredUnchanged", "COMPANY",
                 {{"ADDRESS1", "Rue " + L_STROKE + "odz 5"}, {"PHONE1", GRIN + " 555"}}, {}, "", ""},
        FormCase{"BusinessWithAnotherFieldChanged", "COMPANY",
                 {{"ADDRESS1", "Rue " + L_STROKE + "odz 5"}, {"ADDRESS3", "Fee 5 " + EURO}},
                 typed({keys::TAB, keys::TAB}, "Suite 2"), "ADDRESS2", "Suite 2"},
        FormCase{"ItemWithItsQuantityChanged", "INVEN",
                 {{"MAKER", L_STROKE + "ucja " + EURO}, {"SERIAL", GRIN}, {"INVOICE", "No " + EURO + " 7"}},
                 typed({keys::alt('3')}, "4"), "QTY", "4"},
        FormCase{"ItemWhoseTextsTheFieldsDoNotHoldAsTheyAre", "INVEN",
                 {{"MAKER", DECOMPOSED}, {"SELLOR", WIDE}, {"SERIAL", LATIN1}, {"INVOICE", WIDE}},
                 typed({keys::alt('3')}, "4"), "QTY", "4"},
        FormCase{"BusinessWhoseTextsTheFieldsDoNotHoldAsTheyAre", "COMPANY",
                 {{"ADDRESS1", DECOMPOSED}, {"ADDRESS3", WIDE}, {"PHONE1", LATIN1}},
                 typed({keys::TAB, keys::TAB}, "Suite 2"), "ADDRESS2", "Suite 2"}),
    [](const ::testing::TestParamInfo<FormCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace inv::test

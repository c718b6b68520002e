#pragma once
// Printers and the configuration record in a temporary working directory,
// with the screen positions of the printer list and the printer form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/harness.h"

namespace inv::test {

struct StoredPrinter {
  std::string name;
  int id = 0;
  std::string setup, condense, finish;
};

class Printers : public ::testing::Test {
 protected:
  Printers();
  ~Printers() override;

  // A printer with codes in decimal form; its identifier is given.
  void add_printer(const std::string& name, int id, const std::string& setup = "", const std::string& condense = "",
                   const std::string& finish = "");
  // Configuration record 1, stored with this printer selected.
  void store_configuration(int selected);
  // The printers in name order, as stored.
  std::vector<StoredPrinter> stored_printers();
  int stored_selection();  // INC:PRNID of the stored record 1

  Script& s() { return h.script(); }

  // The printer list: list row n is screen row 7 + n; the name at column 29,
  // the check mark at column 50.
  static constexpr int LIST_ROW = 8, NAME_COL = 29, MARK_COL = 50;
  static std::string listed(int n);
  static bool marked(int n);
  // The printer form: window row r is screen row r + 2; fields at column 14.
  static constexpr int FORM_NAME_ROW = 6, SETUP_ROW = 8, CONDENSE_ROW = 9, FINISH_ROW = 10;
  static constexpr int FIELD_COL = 14, ASCII_MARK_ROW = 13, DECIMAL_MARK_ROW = 15, MARK_CELL = 4;
  // Empties the form's field under the cursor (80 characters at most).
  static void clear_field(Script& script);

  Headless h;

 private:
  TempDir dir_;
};

}  // namespace inv::test

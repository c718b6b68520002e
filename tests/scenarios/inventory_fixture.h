#pragma once
// An inventory file set 1 in a temporary working directory, filled by the
// test, and the records read back after a scenario.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/form/form_request.h"
#include "scenarios/shell_program.h"
#include "support/harness.h"

namespace inv::test {

struct Item {
  std::string description = "", room = "Kitchen", type = "Misc";
  int32_t quantity = 1;
  double value = 0, cost = 0, insured = 0;
  std::string maker = "", source = "", policy = "";
  int32_t maker_id = 0, source_id = 0, policy_id = 0;
  int32_t date = 0;
};

struct Claim {
  int32_t policy = 0;
  std::string description = "Storm";
  int32_t date = 0;
  double overhead = 0, profit = 0, tax = 0;
};

class InventorySet : public ::testing::Test {
 protected:
  InventorySet();
  ~InventorySet() override;

  void add_rooms(const std::vector<std::string>& names);
  void add_types(const std::vector<std::string>& names);
  // Numbered as the tables number them: the highest identifier + 1.
  int32_t add_item(const Item& item);
  int32_t add_policy(const std::string& type, int32_t start = 0, int32_t expiration = 0, double premium = 0,
                     int32_t carrier = 0, const std::string& carrier_name = "");
  int32_t add_business(const std::string& name);
  int32_t add_task(int32_t item, int32_t date, const std::string& description, int32_t flag = 0);
  void add_note(const std::string& owner, int32_t id, const std::string& text);
  int32_t add_claim_record(const Claim& claim);
  int32_t add_line(int32_t claim, int32_t item, double amount, const std::string& task = "Replace");

  // Reading back: the record into its buffer (false when absent).
  static bool item(int32_t id);
  static bool policy(int32_t id);
  static bool business(int32_t id);
  static bool task(int32_t id);
  static bool claim(int32_t id);
  static bool line(int32_t id);
  // The identifiers of a claim's lines in the order of the line table.
  static std::vector<int32_t> lines_of(int32_t claim);
  // The owner's note text; "<none>" when there is no note.
  static std::string note(const std::string& owner, int32_t id);
  // The descriptions of an item's tasks in date order.
  static std::vector<std::string> tasks(int32_t item);
  static int count(const char* file);  // records of a set file by its label

  // Puts the item into the INVEN buffer, as a table does before its form.
  static void load_item(int32_t id);
  // The claim and its policy in memory, as the claim form leaves them for
  // its lines, its batch processes and its print.
  static void load_claim(int32_t id);
  // A form run on the record in its buffer, as its table opens it.
  engine::FormResult open_form(engine::FormResult (*form)(const engine::FormRequest&), uint8_t action);

  Script& s() { return h.script(); }
  TempDir dir;
  Headless h;
};

// The text shown at a screen position, without trailing blanks.
std::string shown(int row, int col, int length);

}  // namespace inv::test

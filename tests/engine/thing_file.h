#pragma once
// A small keyed file for the engine's tests, with a table and a form over it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/browse/browse_config.h"
#include "engine/form/form_config.h"
#include "engine/form/form_request.h"
#include "platform/runtime/records/record_file.h"
#include "support/harness.h"

namespace inv::test {

struct ThingRecord {
  rt::Str<20> NAME;
  rt::Str<10> GRP;
  int32_t ID = 0;
  int32_t AMOUNT = 0;
  rt::Dec<11, 2> PRICE;

  static const rt::FileDef layout;
  static const rt::Key BY_NAME;
  static const rt::Key BY_GRP;
  static const rt::Key KID;
};
inline ThingRecord THG;
rt::RecordFile& things();

// A second file, in a database of its own, whose record pointers run
// alongside the things' own.
struct PlaceRecord {
  rt::Str<10> PLACE;
  static const rt::FileDef layout;
  static const rt::Key BY_PLACE;
};
inline PlaceRecord PLC;
rt::RecordFile& places();

// Adds records name/group/amount, numbered from 1.
void add_things(const std::vector<std::string>& names, const std::string& group = "", int amount = 0);
std::vector<std::string> thing_names();  // by name
int32_t thing_id(const std::string& name);  // 0 when absent

// Screen rows of the test table's list, from list row 6 of a canvas at row 2.
constexpr int FIRST_ROW = 7;
constexpr int PAGE = 5;
std::string row_name(int n);  // the name shown on list row n

// The test table: names by BY_NAME, 5 rows, a locator, the test form.
engine::BrowseConfig thing_table();
engine::FormConfig thing_form();
engine::FormResult THINGF(const engine::FormRequest& request);  // the form as the table calls it

// A form test: two things in a temporary folder, and the form run on one of
// them (or on a cleared buffer for an add) as a table would call it.
class ThingFormTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  engine::FormResult run_thing_form(uint8_t action, const std::string& name, engine::FormConfig c = thing_form());

  TempDir dir;
  Headless h;
};

// Keys that empty a field of the given width (the cursor to its start, then Del).
void clear_field(Script& s, int width);

}  // namespace inv::test

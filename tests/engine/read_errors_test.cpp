// A file error is never taken for the end of the data: a damaged file stops
// with the stop box when the table opens (not an empty table that starts an
// add), and a write that fails for any reason but a duplicate key ends in
// the stop box with every file's writes of the rule rolled back.
#include <gtest/gtest.h>

#include <fstream>

#include "data/records/layout.h"
#include "data/working_storage.h"
#include "engine/browse/browse_table.h"
#include "engine/form/record_form.h"
#include "engine/thing_file.h"
#include "platform/kit/idle.h"
#include "platform/runtime/keyboard/keys.h"
#include "platform/runtime/procedures/procedures.h"
#include "platform/runtime/records/record_file.h"
#include "support/harness.h"

namespace inv::test {
namespace {

// Every page after the first (which holds the schema) overwritten.
void damage(const std::string& path) {
  std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
  f.seekg(0, std::ios::end);
  std::streamoff size = f.tellg();
  std::string garbage(static_cast<std::size_t>(size - 4096), '\xAB');
  f.seekp(4096);
  f.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
}

class ReadErrors : public ::testing::Test {
 protected:
  void SetUp() override { data::G.ACTION = 0; }
  void TearDown() override {
    things().close();
    places().close();
  }

  // Runs proc as the program would, so the stop box can end it; true when
  // the stop box was shown with the text.
  bool stops_with(const std::string& text, const std::function<void()>& proc) {
    bool shown = false;
    h.script().check([&] { shown = Headless::dump().find(text) != std::string::npos; }).key(keys::ENTER);
    h.run([&] { rt::run_program(rt::Procedure{"T", proc}); });
    return shown;
  }
  TempDir dir;
  Headless h;
};

TEST_F(ReadErrors, ADamagedFileStopsWhenTheTableOpensInsteadOfShowingNothing) {
  std::vector<std::string> names;
  for (int i = 0; i < 400; ++i) names.push_back("Thing " + std::to_string(1000 + i));
  add_things(names);
  things().close();
  damage("DATA/THING.db");
  bool form_opened = false;
  engine::BrowseConfig c = thing_table();
  c.form = [&form_opened](const engine::FormRequest&) {
    form_opened = true;
    return engine::FormResult{};
  };
  EXPECT_TRUE(stops_with("46", [&] { engine::BrowseTable(std::move(c)).run(); })) << Headless::dump();
  EXPECT_FALSE(form_opened) << "a damaged file must not look empty and start an add";
}

TEST_F(ReadErrors, AWriteThatFailsOtherwiseThanByADuplicateStopsAndRollsBackTheOtherFiles) {
  add_things({"Bed"});
  places().open_or_create();
  engine::FormConfig f = thing_form();
  // The rule writes into another file, then one of its steps fails.
  f.rules.apply = [](engine::RecordForm&, uint8_t) {
    places().clear();
    PLC.PLACE = "Attic";
    places().add();
    return places().error() ? places().error() : rt::error_code::DISK_FULL;
  };
  h.script().text("Lamp").key(keys::CTRL_ENTER);
  EXPECT_TRUE(stops_with("Disk Full", [&] {
    things().clear();
    engine::RecordForm(std::move(f)).run({data::action::ADD, 0});
  }));
  EXPECT_EQ(thing_names(), (std::vector<std::string>{"Bed"}));
  places().set_start(PlaceRecord::BY_PLACE);
  places().next();
  EXPECT_EQ(places().error(), rt::error_code::NOT_AVAILABLE) << "the rule's write was rolled back";
}

}  // namespace
}  // namespace inv::test

/*
 * Sets up two small keyed files, a table and a form over the first, and the steps tests use to
 * fill, read and edit them. Records travel through the global buffers THG and PLC: a caller puts
 * values in the buffer, adds or gets by a key, and reads the outcome from the same buffer. The
 * table and form bind to THG's fields as well, so a record loaded by a helper is the one the form
 * edits.
 */
#include "engine/thing_file.h"

#include "data/records/layout.h"
#include "data/working_storage.h"
#include "engine/form/record_form.h"
#include "platform/kit/idle.h"
#include "platform/runtime/keyboard/keys.h"
#include "platform/runtime/values/strings.h"
#include "support/harness.h"

namespace inv::test {

const rt::FileDef ThingRecord::layout = data::layout::make(
    "THING", "THG",
    {INV_FIELD(ThingRecord, NAME), INV_FIELD(ThingRecord, GRP), INV_FIELD(ThingRecord, ID),
     INV_FIELD(ThingRecord, AMOUNT), INV_FIELD(ThingRecord, PRICE)},
    {}, {{"BY_NAME", {"NAME"}}, {"BY_GRP", {"GRP", "NAME"}}, {"KID", {"ID"}, true}});
// The number is the key's position in the list given to make above, so the two must be reordered
// together.
const rt::Key ThingRecord::BY_NAME{&ThingRecord::layout, 0};
const rt::Key ThingRecord::BY_GRP{&ThingRecord::layout, 1};
const rt::Key ThingRecord::KID{&ThingRecord::layout, 2};

rt::RecordFile& things() {
  static rt::RecordFile f(ThingRecord::layout, &THG, [] { return std::string("DATA\\THING"); });
  return f;
}

const rt::FileDef PlaceRecord::layout =
    data::layout::make("PLACE", "PLC", {INV_FIELD(PlaceRecord, PLACE)}, {}, {{"BY_PLACE", {"PLACE"}, true}});
const rt::Key PlaceRecord::BY_PLACE{&PlaceRecord::layout, 0};
rt::RecordFile& places() {
  static rt::RecordFile f(PlaceRecord::layout, &PLC, [] { return std::string("DATA\\PLACE"); });
  return f;
}

void add_things(const std::vector<std::string>& names, const std::string& group, int amount) {
  rt::RecordFile& f = things();
  if (!f.is_open()) f.open_or_create();
  for (const std::string& n : names) {
    // Past the end of KID, one step back loads the highest ID into THG; an error means there is no
    // record, and numbering starts at 1. With IDs 1 and 2 stored, the next is 3. The ID must be
    // read before clear wipes the buffer.
    f.set_end(ThingRecord::KID);
    f.previous();
    int32_t id = f.error() ? 1 : THG.ID + 1;
    f.clear();
    THG.NAME = n;
    THG.GRP = group;
    THG.ID = id;
    THG.AMOUNT = amount;
    f.add();
  }
}

std::vector<std::string> thing_names() {
  rt::RecordFile& f = things();
  if (!f.is_open()) f.open_or_create();
  std::vector<std::string> out;
  f.set_start(ThingRecord::BY_NAME);
  for (f.next(); !f.error(); f.next()) out.push_back(THG.NAME.clip());
  return out;
}

int32_t thing_id(const std::string& name) {
  rt::RecordFile& f = things();
  if (!f.is_open()) f.open_or_create();
  f.clear();
  THG.NAME = name;
  f.get(ThingRecord::BY_NAME);
  return f.error() ? 0 : THG.ID;
}

// Column 3 and width 20 match the name column of thing_table. Row n counts from 1, so row_name(1)
// reads screen row 7.
std::string row_name(int n) { return rt::clip(Headless::text(FIRST_ROW + n - 1, 3, 20)); }

engine::BrowseConfig thing_table() {
  engine::BrowseConfig c;
  c.procedure = "TstTu";
  c.file = &things();
  c.key = ThingRecord::BY_NAME;
  c.page_rows = PAGE;
  c.box = {1, 1, 18, 40};
  c.list_row = 6;
  c.list_col = 2;
  c.list_width = 38;
  c.title = {2, 10, "Things", std::nullopt};
  c.locator = engine::Locator{{4, 3, "Locate :", std::nullopt}, 4, 12, 16, rt::VarRef(THG.NAME)};
  c.columns = {engine::Column::text(3, rt::VarRef(THG.NAME), 20)};
  c.form = THINGF;
  c.id_field = rt::VarRef(THG.ID);
  c.id_key = ThingRecord::KID;
  return c;
}

engine::FormConfig thing_form() {
  engine::FormConfig c;
  c.procedure = "TstF";
  c.file = &things();
  c.place = [](const engine::FormRequest&) { return rt::Rect{5, 41, 6, 38}; };
  c.texts = {{2, 2, "Name", std::nullopt}, {3, 2, "Amount", std::nullopt}};
  c.fields = {{2, 10, rt::Picture::text(20), rt::VarRef(THG.NAME), nullptr, nullptr, ""},
              {3, 10, rt::Picture::numeric("#6"), rt::VarRef(THG.AMOUNT), nullptr, nullptr, ""}};
  return c;
}

engine::FormResult THINGF(const engine::FormRequest& request) { return engine::RecordForm(thing_form()).run(request); }

void ThingFormTest::SetUp() {
  data::G.ACTION = 0;
  kit::message_line() = "";
  add_things({"Bed", "Chair"}, "", 5);
}

// The files are statics that outlive the fixture. Left open, they would make the next test's
// add_things skip open_or_create and write to this test's file.
void ThingFormTest::TearDown() {
  things().close();
  places().close();
}

engine::FormResult ThingFormTest::run_thing_form(uint8_t action, const std::string& name, engine::FormConfig c) {
  things().clear();
  if (action != data::action::ADD) {
    THG.NAME = name;
    things().get(ThingRecord::BY_NAME);
  }
  data::G.ACTION = action;
  engine::FormResult result;
  // A failed expectation does not stop the test: the screen is dumped and a default result is
  // returned.
  EXPECT_TRUE(h.run([&] { result = engine::RecordForm(std::move(c)).run({action, 0}); })) << Headless::dump();
  return result;
}

void clear_field(Script& s, int width) {
  s.key(keys::HOME);
  for (int i = 0; i < width; ++i) s.key(keys::DEL);
}

}  // namespace inv::test

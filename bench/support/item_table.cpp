/*
 * Describes a browse table over an item file, and the form that it opens for a record. Columns,
 * locator and form fields are bound to the one shared record data::INV, so they show whatever that
 * record holds at the time. The returned configuration keeps a reference to the file, which must
 * therefore outlive it.
 */
#include "item_table.h"

#include "data/records/inven.h"
#include "engine/form/record_form.h"
#include "platform/runtime/fields/fields.h"
#include "platform/runtime/values/strings.h"

namespace inv::bench {

namespace {

using data::INV;
using data::InvenRecord;

// A form over the location and the description, as the item form writes them.
engine::FormResult item_form(rt::RecordFile& file, const engine::FormRequest& request) {
  // Built anew for each request and moved into a form that lives only for this one run.
  engine::FormConfig c;
  c.procedure = "BenchF";
  c.file = &file;
  c.place = [](const engine::FormRequest&) { return rt::Rect{6, 10, 6, 60}; };
  c.texts = {{2, 2, "Location", std::nullopt}, {3, 2, "Item", std::nullopt}};
  c.fields = {{2, 12, rt::Picture::text(25), rt::VarRef(INV.ROOM), nullptr, nullptr, ""},
              {3, 12, rt::Picture::text(8), rt::VarRef(INV.DESCRIP_A), nullptr, nullptr, ""},
              {3, 21, rt::Picture::text(34), rt::VarRef(INV.DESCRIP_B), nullptr, nullptr, ""}};
  return engine::RecordForm(std::move(c)).run(request);
}

}  // namespace

engine::BrowseConfig item_table(rt::RecordFile& file) {
  engine::BrowseConfig c;
  c.procedure = "BenchTu";
  c.file = &file;
  c.key = InvenRecord::BY_LOCATION;
  c.page_rows = 12;
  c.title = {3, 30, "Items By Location", std::nullopt};
  c.labels = {{5, 4, "Location", std::nullopt}, {5, 26, "Type", std::nullopt}, {5, 42, "Item", std::nullopt}};
  c.tag_col = 2;
  c.tagging = engine::Tagging::EmptyOnOpenClose;
  c.tag_buttons = true;
  c.batch_add = true;
  c.locator = engine::Locator{{4, 53, "Locate :", std::nullopt}, 4, 61, 16, rt::VarRef(INV.ROOM)};
  // Each column starts where its label does. The item text is put together on each call and padded
  // to the 36 given as the column's width.
  c.columns = {engine::Column::text(4, rt::VarRef(INV.ROOM), 20), engine::Column::text(26, rt::VarRef(INV.TYPE), 15),
               engine::Column::computed(42, 36, [] { return rt::pad(INV.DESCRIP(), 36); })};
  // Captures the file by reference but takes the request anew on each call.
  c.form = [&file](const engine::FormRequest& r) { return item_form(file, r); };
  c.id_field = rt::VarRef(INV.INVID);
  c.id_key = InvenRecord::KINVID;
  return c;
}

}  // namespace inv::bench

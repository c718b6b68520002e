// The item tables: every item by location or by type, the items of one type
// or of one policy type with their values, and the picker of items by type.
#include <string>

#include "data/records/ins.h"
#include "data/records/inven.h"
#include "data/records/types.h"
#include "data/working_storage.h"
#include "engine/browse/browse_table.h"
#include "engine/file_errors.h"
#include "engine/form/lookup_field.h"
#include "find/find_table.h"
#include "inventory/item_tables.h"
#include "inventory/items.h"
#include "inventory/rooms_types.h"
#include "links/pickers.h"
#include "platform/runtime/values/numbers.h"
#include "platform/runtime/values/strings.h"
#include "reports/reports.h"

namespace inv::inventory {

namespace {

const std::string CHECK = "√";
// Parsed once, when the program's statics are set up; the dereference needs a picture text that
// the parser accepts.
const rt::NumberPicture VALUE_PICTURE = *rt::parse_number_picture("$8");

// What every item table shares: the file, the form, numbering and tags.
engine::BrowseConfig item_table(const std::string& procedure, rt::Key key, int page_rows, const std::string& title,
                                int title_col) {
  // The base that four of the tables build on. It already fills labels and keys, so a caller has
  // to append to those two lists; assigning them would lose the blank bottom line or the find key.
  engine::BrowseConfig c;
  c.procedure = procedure;
  c.file = &data::file::INVEN;
  c.key = key;
  c.page_rows = page_rows;
  c.list_row = 6;
  c.title = {2, title_col, title, std::nullopt};
  c.form = INVFF;
  c.id_field = rt::VarRef(data::INV.INVID);
  c.id_key = data::InvenRecord::KINVID;
  c.tag_buttons = true;
  // The bottom line holds the print label alone, whatever screen is below.
  c.labels = {{19, 1, std::string(80, ' '), std::nullopt}};
  c.keys.push_back({find::FIND_KEY, [](engine::BrowseTable& t) {
                      find::FINDTU();
                      // The find table has drawn over this one, so the frame comes first; the
                      // totals are then worked out again in case items were changed meanwhile.
                      t.redraw_frame();
                      t.recompute_totals();
                    }});
  return c;
}

// INRMTU and INTYTU: location and type in the order of the key, then the item.
struct NameColumn {
  std::string heading;
  // Points into the INV buffer, so the column shows the name of whichever item is in the buffer at
  // that moment.
  rt::Str<25>* name;
};
// The caller must pass as `first` the name that leads `key`, because the locator searches on it:
// BY_LOCATION goes with INV.ROOM, BY_TYPE with INV.TYPE.
engine::BrowseConfig all_items(const std::string& procedure, rt::Key key, const std::string& title, int title_col,
                               const NameColumn& first, const NameColumn& second) {
  engine::BrowseConfig c = item_table(procedure, key, 12, title, title_col);
  c.locator = engine::Locator{{3, 29, "Locate :", std::nullopt}, 3, 37, 16, rt::VarRef(*first.name)};
  c.labels.insert(c.labels.end(),
                  {{5, 3, first.heading, std::nullopt}, {5, 20, second.heading, std::nullopt}, {5, 37, "Item", std::nullopt}});
  // The columns start where their headings do and leave one blank between them: 3 to 18, 20 to 35
  // and 37 to 78. Names can hold 25 characters but get 16 columns here.
  c.columns = {engine::Column::text(3, rt::VarRef(*first.name), 16), engine::Column::text(20, rt::VarRef(*second.name), 16),
               engine::Column::computed(37, 42, [] { return data::INV.DESCRIP(); })};
  c.tag_col = 2;
  c.tagging = engine::Tagging::EmptyOnOpenClose;
  c.batch_add = true;
  c.report = reports::INVTR;
  // Lies on row 19 over the blank line from item_table, and a click on it stands for Alt+P.
  c.click_labels = {{engine::Label{19, 2, "Print list of tagged (" + CHECK + ") item", std::nullopt}, keys::alt('P'), 0}};
  return c;
}

// The amount one item adds to the total; the range tables hand this function to their Totals.
double item_value() { return data::INV.VALUE.value() * data::INV.QTY; }

// Multiplies the stored integer, not the floating-point value. A unit value of 12.50 is held as
// 1250; with a quantity of 3 the product is 3750, which the scale of 2 turns into 37.50 for the
// picture.
std::string value_column() { return rt::format_scaled(data::INV.VALUE.scaled * data::INV.QTY, 2, VALUE_PICTURE); }

// The header field's value confirmed: Ctrl+Enter takes a value the related
// file holds as typed; Enter, and a value it does not hold, open the lookup at
// the value, and a picked record's value replaces the text. A lookup left
// without a pick gives `left`.
engine::HeaderStep confirm_header(bool always_lookup, const engine::Lookup& lookup, rt::VarRef header,
                                  engine::HeaderStep left) {
  rt::RecordFile& file = *lookup.file;
  // Emptied first, so that the key field set next is the one value the search starts from.
  file.clear();
  lookup.key_field.set_text(header.text());
  if (!always_lookup) {
    file.get(lookup.key);
    // The header keeps its text as typed here; the spelling of the related record is copied only
    // after a pick.
    if (!engine::ended(file)) return engine::HeaderStep::Confirmed;
    // The read that found nothing may have altered the buffer, so the text is put back for the
    // lookup to open at.
    lookup.key_field.set_text(header.text());
  }
  // Without a pick the header is not touched, and `left` tells the table whether to stay in the
  // field or close.
  if (!engine::pick_with(lookup.table)) return left;
  header.set_text(lookup.key_field.text());
  return engine::HeaderStep::Confirmed;
}

}  // namespace

engine::BrowseConfig by_location_table() {
  // The title column is worked out by hand: 26 characters from column 28 end at 53, which leaves
  // 27 columns free on either side of an 80-column screen.
  return all_items("InRmTu", data::InvenRecord::BY_LOCATION, "Inventory List By Location", 28, {"Location", &data::INV.ROOM},
                {"Type", &data::INV.TYPE});
}

engine::BrowseConfig by_type_table() {
  return all_items("InTyTu", data::InvenRecord::BY_TYPE, "Inventory List By Type", 31, {"Type", &data::INV.TYPE},
                {"Location", &data::INV.ROOM});
}

engine::BrowseConfig value_by_type_table() {
  // Ten rows, not the twelve of the full lists: starting at row 6 they end at row 15, while twelve
  // would reach row 17, where the totals stand.
  engine::BrowseConfig c = item_table("INValTu", data::InvenRecord::BY_TYPE, 10, "Inventory By Type", 33);
  // Named here because confirming the header reads this file and may open its table.
  c.other_files = {&data::file::TYPES};
  c.access = engine::Access::Range;
  // The range field and the header field are the same variable, so confirming another type in the
  // header also changes which items are listed.
  c.range_field = rt::VarRef(data::INV.TYPE);
  c.header = engine::HeaderField{{3, 30, "Show :", std::nullopt},
                                 2,
                                 3,
                                 36,
                                 rt::Picture::text(25),
                                 rt::VarRef(data::INV.TYPE),
                                 [](bool always_lookup) {
                                   // Stay keeps the user in the header when the type lookup is
                                   // left without a pick; by_policy_table passes Leave instead.
                                   return confirm_header(always_lookup, {&data::file::TYPES, data::TypesRecord::BY_TYPE,
                                                                         rt::VarRef(data::TYP.TYPE), TYTU},
                                                         rt::VarRef(data::INV.TYPE), engine::HeaderStep::Stay);
                                 }};
  c.labels.insert(c.labels.end(), {{5, 4, "Item", std::nullopt},
                                   {5, 50, "Qty", std::nullopt},
                                   {5, 57, "Unit Value", std::nullopt},
                                   {5, 72, "Value", std::nullopt},
                                   {17, 6, "Total Items", std::nullopt},
                                   {17, 56, "Total Value", std::nullopt}});
  // Numbers line up with the ends of their headings: the last column runs from 69 to 76, and
  // "Value" from 72 also ends at 76.
  c.columns = {engine::Column::computed(4, 42, [] { return data::INV.DESCRIP(); }),
               engine::Column::field(47, rt::VarRef(data::INV.QTY), rt::Picture::numeric("#6")),
               engine::Column::field(54, rt::VarRef(data::INV.VALUE), rt::Picture::numeric("$13.2")),
               engine::Column::computed(69, 8, value_column)};
  c.tag_col = 3;
  c.tagging = engine::Tagging::Keep;
  // QTY and VALUE are the two fields item_value reads, so this list has to change together with
  // that function. The count and the sum are drawn just after their labels: "Total Items" ends at
  // column 16 and the count starts at 18.
  c.totals = engine::Totals{item_value, {"QTY", "VALUE"}, [](const rt::Window& canvas, int64_t count, double sum) {
                              canvas.show(17, 18, rt::format_number(static_cast<double>(count), "#4"));
                              canvas.show(17, 68, rt::format_number(sum, "$9"));
                            }};
  c.report = reports::INVTR;
  c.click_labels = {{engine::Label{19, 2, "Print tagged (" + CHECK + ") items", std::nullopt}, keys::alt('P'), 0}};
  return c;
}

engine::BrowseConfig by_policy_table() {
  // The key and the range go by the policy's type text, not by INS_SYSID, so items linked to
  // different policies of one type appear together.
  engine::BrowseConfig c = item_table("InvInsTu", data::InvenRecord::KINSUR, 10, "Listing by Insurance Policy", 28);
  c.other_files = {&data::file::INS};
  c.access = engine::Access::Range;
  c.range_field = rt::VarRef(data::INV.INSUR);
  // Leaving the policy lookup without a pick leaves the table.
  c.header = engine::HeaderField{{3, 23, "Show :", std::nullopt},
                                 2,
                                 3,
                                 29,
                                 rt::Picture::text(30),
                                 rt::VarRef(data::INV.INSUR),
                                 [](bool always_lookup) {
                                   // Several policies may share a type, but finding any one of
                                   // them is enough here, since only the type text goes into the
                                   // header.
                                   return confirm_header(always_lookup, {&data::file::INS, data::InsRecord::KTYPE,
                                                                         rt::VarRef(data::INS.TYPE), links::policy_table},
                                                         rt::VarRef(data::INV.INSUR), engine::HeaderStep::Leave);
                                 }};
  c.labels.insert(c.labels.end(), {{5, 3, "Item", std::nullopt},
                                   {5, 45, "Qty", std::nullopt},
                                   {5, 52, "Unit Value", std::nullopt},
                                   {5, 66, "Value", std::nullopt},
                                   {5, 75, "Date", std::nullopt},
                                   {17, 3, "Total", std::nullopt},
                                   {17, 14, "Items", std::nullopt}});
  // The item column is four narrower than in value_by_type_table, which helps make room for the
  // date: the item ends at column 40, the value at 70, and the date starts at 72.
  c.columns = {engine::Column::computed(3, 38, [] { return data::INV.DESCRIP(); }),
               engine::Column::field(42, rt::VarRef(data::INV.QTY), rt::Picture::numeric("#6")),
               engine::Column::field(49, rt::VarRef(data::INV.VALUE), rt::Picture::numeric("$13.2")),
               engine::Column::computed(63, 8, value_column),
               engine::Column::field(72, rt::VarRef(data::INV.DATE), rt::Picture::short_date(8))};
  c.tag_col = 2;
  c.tagging = engine::Tagging::Keep;
  c.totals = engine::Totals{item_value, {"QTY", "VALUE"}, [](const rt::Window& canvas, int64_t count, double sum) {
                              // The count goes between the two labels: "Total" ends at column 7,
                              // the number starts at 9 and "Items" follows at 14.
                              canvas.show(17, 9, rt::format_number(static_cast<double>(count), "#4"));
                              canvas.show(17, 62, rt::format_number(sum, "$9"));
                            }};
  c.report = reports::INVINSTR;
  c.click_labels = {{engine::Label{19, 2, "Print tagged (" + CHECK + ") items", std::nullopt}, keys::alt('P'), 0}};
  return c;
}

engine::BrowseConfig item_picker_table() {
  // Built from an empty configuration, not from item_table, because a picker only chooses: it sets
  // no form, tags, find key, report or totals.
  engine::BrowseConfig c;
  c.procedure = "InTyLu";
  c.file = &data::file::INVEN;
  c.key = data::InvenRecord::BY_TYPE;
  c.page_rows = 12;
  c.box = {1, 18, 18, 62};
  c.list_row = 6;
  // The list spans columns 19 to 78, and the item column, 42 wide from 37, ends on that same last
  // column.
  c.list_col = 19;
  c.list_width = 60;
  c.title = {2, 39, "Inventory List By Type", std::nullopt};
  c.locator = engine::Locator{{3, 38, "Locate :", std::nullopt}, 3, 46, 16, rt::VarRef(data::INV.TYPE)};
  c.labels = {{5, 20, "Type", std::nullopt}, {5, 37, "Item", std::nullopt}};
  c.columns = {engine::Column::text(20, rt::VarRef(data::INV.TYPE), 16),
               engine::Column::computed(37, 42, [] { return data::INV.DESCRIP(); })};
  return c;
}

void INRMTU() { engine::BrowseTable(by_location_table()).run(); }
void INTYTU() { engine::BrowseTable(by_type_table()).run(); }
void INVALTU() { engine::BrowseTable(value_by_type_table()).run(); }
void INVINSTU() { engine::BrowseTable(by_policy_table()).run(); }
void INTYLU() { engine::BrowseTable(item_picker_table()).run(); }

}  // namespace inv::inventory

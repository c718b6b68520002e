// The claim's lines below its heading, and the form of one line: the item
// it claims, the purpose and the amount.
#include <string>

#include "attachments/attachment_list.h"
#include "attachments/removing.h"
#include "data/records/claims.h"
#include "data/records/ins.h"
#include "data/records/inven.h"
#include "data/records/itemlist.h"
#include "data/records/notes.h"
#include "data/working_storage.h"
#include "engine/browse/browse_table.h"
#include "engine/file_errors.h"
#include "engine/form/lookup_field.h"
#include "engine/form/record_form.h"
#include "insurance/claims.h"
#include "links/notes.h"
#include "links/pickers.h"
#include "platform/kit/boxes.h"
#include "platform/kit/colours.h"
#include "platform/runtime/fields/fields.h"
#include "platform/runtime/values/dates.h"
#include "platform/runtime/values/numbers.h"
#include "platform/runtime/values/strings.h"
#include "reports/reports.h"

namespace inv::insurance {

namespace {

const std::string CHECK = "√";
// Rows within the table's own area, not of the screen: the box takes rows 1 to 12, so the totals
// stand inside it and the commands just below.
constexpr int TOTALS_ROW = 11, COMMAND_ROW = 13;

// The item a claim line names into the INV buffer; false, and the buffer
// blank, when the item is gone.
bool read_line_item() {
  rt::RecordFile& items = data::file::INVEN;
  items.clear();
  data::INV.INVID = data::ITE.INVID;
  items.get(data::InvenRecord::KINVID);
  if (!engine::ended(items)) return true;
  // The INVID set for the search would otherwise stay in the buffer; show_item counts on a blank
  // one to show an empty description.
  items.clear();
  return false;
}

// A line's amount to the cent, as the printed claim sums it.
double line_amount() { return static_cast<double>(rt::VarRef(data::ITE.AMOUNT).scaled(2)) / 100; }

// A batch process, then the table redrawn with its totals where its page stands.
void run_process(engine::BrowseTable& t, void (*process)()) {
  process();
  t.redraw_frame();
  // The process may have added or removed lines, so the earlier count and sum no longer hold.
  t.recompute_totals();
}

// Parsed once at start; the dereference relies on the literal being a valid picture.
const rt::NumberPicture MONEY_PICTURE = *rt::parse_number_picture("$13.2");
// Takes whole cents: 12345 is shown as 123.45.
std::string money(int64_t cents) { return rt::format_scaled(cents, 2, MONEY_PICTURE); }

// The item's description and figures; blank for an item that is gone.
void show_item(const rt::Window& w, bool found) {
  const data::InvenRecord& i = data::INV;
  // Written even for a missing item, so that blanks cover whatever description stood there.
  w.show(2, 13, rt::pad(i.DESCRIP(), 42));
  if (!found) return;
  w.show(8, 23, rt::format_number(i.QTY, "#9"));
  w.show(8, 57, money(i.COST.scaled));
  // Multiplied in whole cents, so nothing is rounded: 1250 cents times 3 is 3750, shown as 37.50.
  // Cost and insured amount are shown as stored, without the quantity.
  w.show(9, 23, money(i.VALUE.scaled * i.QTY));
  w.show(9, 57, money(i.INSVALUE.scaled));
  w.show(10, 24, rt::pad(i.DATEDESC.str(), 25));
  w.show(10, 51, rt::format_short_date(i.DATE));
}

}  // namespace

// Prime settles the item before any field is edited: an added line picks one from the lookup,
// another line reads its own by INVID. Both leave it in the INV buffer for show_item. The claim
// has to be in the CLA buffer already, as new lines take their CLAID from it.
engine::FormResult ITEF(const engine::FormRequest& request) {
  engine::FormConfig c;
  c.procedure = "IteF";
  c.file = &data::file::ITEMLIST;
  c.other_files = {&data::file::INVEN, &data::file::NOTES};
  c.place = [](const engine::FormRequest&) { return rt::Rect{7, 1, 14, rt::SCREEN_COLS}; };
  c.frame = rt::Frame::None;
  c.texts = {{4, 13, "Claim Purpose :", std::nullopt}, {6, 13, "Claim Amount  :", std::nullopt},
             {8, 13, "Quantity :", std::nullopt},      {8, 49, "Cost   :", std::nullopt},
             {9, 13, "Value", std::nullopt},           {9, 22, ":", std::nullopt},
             {9, 41, "Insured Amount :", std::nullopt}, {10, 50, ":", std::nullopt}};
  c.fields = {{4, 37, rt::Picture::option({"Replace", "Repair", "Clean", "Finish", "Other"}, 1),
               rt::VarRef(data::ITE.TASK), nullptr, nullptr, ""},
              {6, 28, rt::Picture::numeric("#12.2"), rt::VarRef(data::ITE.AMOUNT), nullptr, nullptr, ""}};
  c.buttons = {{14, 13, "Notes", keys::alt('N')}, {14, 21, "Attach", keys::alt('A')}};
  c.prime = [](engine::RecordForm& f) {
    const rt::Window& w = f.window();
    w.frame(1, 11, 13, 61, rt::Frame::Double);
    if (f.action() == data::action::ADD) {
      // The item first, from the top of the item lookup by type.
      data::file::INVEN.clear();
      // Leaving the lookup without a choice returns before any field of the line is set.
      if (!engine::pick_with(links::item_table)) return false;
      f.redraw_frame();
      data::ITE.CLAID = data::CLA.CLAID;
      data::ITE.INVID = data::INV.INVID;
      data::ITE.DESCRIPA = data::INV.DESCRIP_A.view();
      data::ITE.AMOUNT = data::INV.VALUE.value();
      show_item(w, true);
      // Only a warning, since prime still returns true and the line can be added. An item with a
      // blank INSUR gives none.
      if (!data::INV.INSUR.blank() && data::INV.INS_SYSID != data::CLA.INSID) {
        // Drawn first, so that the form's values stand on the screen behind the message.
        f.display();
        kit::MESSAGE("Note: mismatched item insurance and claim policy");
      }
      return true;
    }
    const bool found = read_line_item();
    show_item(w, found);
    // A change is refused after the message.
    if (!found) {
      f.display();
      kit::MESSAGE("Item not found in INVEN file");
      // A line whose item is gone can still be deleted.
      return f.action() == data::action::DELETE;
    }
    return true;
  };
  c.keys = {{keys::alt('N'), [](engine::RecordForm& f) {
               // The note is kept under ITEID, so the line has to be stored first; a blank purpose
               // holds that back.
               if (links::stored_for_attachments(f, !data::ITE.TASK.blank(), "Select Task before adding notes."))
                 links::open_note(f, "ITEMLIST", data::ITE.ITEID);
             }},
            {keys::alt('A'), [](engine::RecordForm& f) {
               attachments::open_attachments(f, !data::ITE.TASK.blank(), "Select Task before adding attachments.",
                                             [] { return attachments::Owner{"ITEMLIST", data::ITE.ITEID}; });
             }}};
  // Removes only what hangs on the line, leaving the record to the form. The batch delete goes
  // through delete_line_with_notes instead, which deletes the record too.
  c.rules.apply = [](engine::RecordForm&, uint8_t action) {
    if (action != data::action::DELETE) return 0;
    if (int e = links::delete_note("ITEMLIST", data::ITE.ITEID)) return e;
    return attachments::delete_owner_links({"ITEMLIST", data::ITE.ITEID});
  };
  return engine::RecordForm(std::move(c)).run(request);
}

// Shows the lines of one claim, in a window that leaves the claim's heading visible above it.
// Sums, tags and batch processes all work on that claim.
engine::BrowseConfig line_table() {
  engine::BrowseConfig c;
  c.procedure = "IteTu";
  c.file = &data::file::ITEMLIST;
  c.key = data::ItemlistRecord::KCLAID;
  c.other_files = {&data::file::INVEN, &data::file::NOTES, &data::file::CLAIMS, &data::file::INS};
  c.access = engine::Access::Range;
  c.range_field = rt::VarRef(data::ITE.CLAID);
  // This value fixes the range, so the CLA buffer must hold the wanted claim when the table opens.
  c.on_open = [] { data::ITE.CLAID = data::CLA.CLAID; };
  c.page_rows = 9;
  c.area = {8, 1, 13, rt::SCREEN_COLS};
  c.box = {1, 1, 12, rt::SCREEN_COLS};
  c.list_row = 2;
  // Read from the item for each row shown, not from the copy in DESCRIPA, so a line whose item is
  // gone shows blank. Drawing a row therefore replaces the INV buffer.
  c.columns = {engine::Column::computed(9, 42, [] { return read_line_item() ? data::INV.DESCRIP() : std::string(); }),
               engine::Column::text(52, rt::VarRef(data::ITE.TASK), 7),
               engine::Column::field(61, rt::VarRef(data::ITE.AMOUNT), rt::Picture::numeric("#12.2"))};
  c.tag_col = 7;
  c.tagging = engine::Tagging::EmptyOnOpenClose;
  c.tag_buttons = true;
  c.batch_add = true;
  c.totals = engine::Totals{line_amount, {"AMOUNT"}, [](const rt::Window& canvas, int64_t count, double sum) {
                              canvas.show(TOTALS_ROW, 2, rt::format_number(static_cast<double>(count), "#7"));
                              // Fifteen columns from 58 end at 72, as do the twelve of the amount
                              // column from 61, so the sum stands right under the amounts.
                              canvas.show(TOTALS_ROW, 58, rt::format_number(sum, "#15.2"));
                            }};
  // The command words below the box, their first letters highlighted; a
  // click on one sends its key.
  const rt::Attr hot = kit::colour(14, 1);
  // The order matters: the blank row comes first, then each word, then its highlighted letter over
  // it.
  c.labels = {{COMMAND_ROW, 1, std::string(rt::SCREEN_COLS, ' '), std::nullopt},
              {TOTALS_ROW, 10, "Items", std::nullopt},
              {TOTALS_ROW, 42, "Total Claim", std::nullopt},
              {COMMAND_ROW, 3, "Print claim", std::nullopt},
              {COMMAND_ROW, 3, "P", hot},
              {COMMAND_ROW, 18, "Add items", std::nullopt},
              {COMMAND_ROW, 18, "A", hot},
              {COMMAND_ROW, 31, "Remove tagged (" + CHECK + ") items", std::nullopt},
              {COMMAND_ROW, 31, "R", hot}};
  // The labels are empty because the words are drawn above; only place and width count. "Remove
  // tagged (√) items" is 23 columns, from 31 to 53.
  c.click_labels = {{engine::Label{COMMAND_ROW, 3, "", std::nullopt}, keys::ctrl('P'), 11},
                    {engine::Label{COMMAND_ROW, 18, "", std::nullopt}, keys::alt('A'), 9},
                    {engine::Label{COMMAND_ROW, 31, "", std::nullopt}, keys::alt('R'), 23}};
  c.keys = {{keys::alt('A'), [](engine::BrowseTable& t) { run_process(t, ITEA_P); }},
            {keys::alt('R'), [](engine::BrowseTable& t) { run_process(t, ITER_PT); }}};
  c.report = reports::ITER;
  // Must stay the key that a click on "Print claim" sends.
  c.print_key = keys::ctrl('P');
  c.form = ITEF;
  c.id_field = rt::VarRef(data::ITE.ITEID);
  c.id_key = data::ItemlistRecord::KITEID;
  // A claim without lines keeps its table open, for "Add items" and the print.
  c.empty_rule = engine::EmptyRule::AddThenStay;
  return c;
}

// The claim form calls this once its heading is stored, so that CLA.CLAID is there for the lines
// to refer to.
void ITETU() { engine::BrowseTable(line_table()).run(); }

}  // namespace inv::insurance

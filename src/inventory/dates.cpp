#include "inventory/dates.h"

#include "data/records/dates.h"
#include "data/records/notes.h"
#include "data/working_storage.h"
#include "engine/browse/browse_table.h"
#include "engine/form/record_form.h"
#include "engine/rewrite_walk.h"
#include "links/notes.h"
#include "platform/kit/colours.h"
#include "platform/kit/key_aliases.h"
#include "platform/runtime/values/clock.h"
#include "reports/reports.h"

namespace inv::inventory {

namespace {

constexpr int FORM_COL = 2, FORM_WIDTH = 78;
// The table's bottom line: the print label and the reminder of the form's keys.
constexpr int BOTTOM_ROW = 19, NOTES_COL = 62, CALENDAR_COL = 70;
const std::string DIAMOND = "♦", CHECK = "√";


}  // namespace

engine::FormResult DATF(const engine::FormRequest& request) {
  engine::FormConfig c;
  c.procedure = "DatF";
  c.file = &data::file::DATES;
  c.other_files = {&data::file::NOTES};
  c.place = [](const engine::FormRequest& r) { return rt::Rect{r.row_or(10), FORM_COL, 1, FORM_WIDTH}; };
  c.frame = rt::Frame::None;
  c.texts = {{1, 1, DIAMOND, std::nullopt}, {1, FORM_WIDTH, DIAMOND, std::nullopt}};
  c.fields = {{1, 4, rt::Picture::short_date(), rt::VarRef(data::DAT.ITEMDATE), &data::DAT.ITEMDATE, nullptr, ""},
              {1, 15, rt::Picture::text(60), rt::VarRef(data::DAT.DESCRIPTION), nullptr, nullptr, ""}};
  // The command words on the table's bottom line, below the form, work while
  // a task is edited (the form's window does not reach them: they are not
  // drawn twice).
  int anchor = request.row_or(10);
  int words_row = BOTTOM_ROW + 1 - anchor + 1;
  c.buttons = {{words_row, NOTES_COL - FORM_COL + 1, "(Notes)", keys::alt('N')},
               {words_row, CALENDAR_COL - FORM_COL + 1, "(Calendar)", keys::alt('C')}};
  c.prime = [](engine::RecordForm& f) {
    if (f.action() == data::action::ADD) data::DAT.ITEMDATE = rt::clock().today();
    return true;
  };
  c.keys = {{keys::alt('N'),
             [](engine::RecordForm& f) {
               bool complete = data::DAT.ITEMDATE != 0 && !data::DAT.DESCRIPTION.blank();
               if (links::stored_for_attachments(f, complete, "Complete date and task before adding notes."))
                 links::open_note(f, "DATES", data::DAT.INVID);
             }},
            {keys::alt('C'), [](engine::RecordForm& f) { f.calendar(2); }}};
  return engine::RecordForm(std::move(c)).run(request);
}

void DATTU(int32_t item) {
  engine::BrowseConfig c;
  c.procedure = "DatTu";
  c.file = &data::file::DATES;
  c.key = data::DatesRecord::KITEMDATE;
  c.other_files = {&data::file::NOTES};
  c.access = engine::Access::Range;
  c.range_field = rt::VarRef(data::DAT.INVID);
  c.page_rows = 13;
  c.list_row = 5;
  c.title = {2, 39, "Dates", std::nullopt};
  rt::Attr hot = kit::colour(14, 1);
  // The bottom line holds its own words alone, whatever screen is below.
  c.labels = {{BOTTOM_ROW, 1, std::string(80, ' '), std::nullopt},
              {4, 5, "Date", std::nullopt},
              {4, 16, "Description", std::nullopt},
              {BOTTOM_ROW, 48, "During Entry", std::nullopt},
              {BOTTOM_ROW, 60, "→", std::nullopt},
              {BOTTOM_ROW, NOTES_COL, "(Notes)", std::nullopt},
              {BOTTOM_ROW, NOTES_COL + 1, "N", hot},
              {BOTTOM_ROW, CALENDAR_COL, "(Calendar)", std::nullopt},
              {BOTTOM_ROW, CALENDAR_COL + 1, "C", hot}};
  c.columns = {engine::Column::field(5, rt::VarRef(data::DAT.ITEMDATE), rt::Picture::short_date()),
               engine::Column::text(16, rt::VarRef(data::DAT.DESCRIPTION), 60),
               engine::Column::computed(76, 1, [] { return (data::DAT.FLAG & 1) ? CHECK : std::string(" "); })};
  c.tag_col = 4;
  c.tagging = engine::Tagging::EmptyOnOpenClose;
  c.tag_buttons = true;
  c.form = DATF;
  c.form_on_bar_row = true;
  c.report = reports::DATRT;
  c.click_labels = {{engine::Label{BOTTOM_ROW, 2, "Print tagged (" + CHECK + ") report", std::nullopt}, keys::alt('P'), 0},
                    {engine::Label{BOTTOM_ROW, NOTES_COL, "", std::nullopt}, keys::alt('N'), 7},
                    {engine::Label{BOTTOM_ROW, CALENDAR_COL, "", std::nullopt}, keys::alt('C'), 10}};
  c.id_field = rt::VarRef(data::DAT.DATID);
  c.id_key = data::DatesRecord::KDATID;
  // The range is the item the table was opened for.
  c.on_open = [item] { data::DAT.INVID = item; };
  // On the list the words act on the task under the bar: its note, its date
  // in the calendar.
  c.keys = {{keys::alt('N'),
             [](engine::BrowseTable& t) {
               if (!t.load_current()) return;
               // The shared note, its title showing the task under the bar.
               links::NTESTP("DATES", data::DAT.INVID);
               t.redraw_frame();
             }},
            {keys::alt('C'), [](engine::BrowseTable& t) {
               if (t.page().empty()) return;
               kit::PRESS(keys::ENTER);
               kit::PRESS(keys::alt('C'));
             }}};
  engine::BrowseTable(std::move(c)).run();
}

int delete_item_tasks(int32_t item) {
  rt::RecordFile& tasks = data::file::DATES;
  int e = engine::delete_in_key_order(
      tasks,
      [item, &tasks] {
        tasks.clear(rt::ClearMode::Lowest);
        data::DAT.INVID = item;
        tasks.set(data::DatesRecord::KITEMDATE);
      },
      [item] { return data::DAT.INVID == item; },
      [&tasks] {
        tasks.del();
        return tasks.error();
      });
  return e ? e : links::delete_note("DATES", item);
}

}  // namespace inv::inventory

/*
 * Runs the search screen: FINDTU() makes the readers, the rows and the table, then loops over keys
 * until the table is done. find_table() ties them together: the text of the search line goes
 * through find_terms() into FoundRows::search(), and the columns show the row FoundRows last read.
 * The index is handed over only after the table has opened the files.
 */
#include "find/find_table.h"

#include "data/find_index.h"
#include "data/records/inven.h"
#include "data/working_storage.h"
#include "engine/browse/browse_table.h"
#include "find/find_terms.h"
#include "find/openers.h"
#include "platform/kit/boxes.h"
#include "platform/runtime/screen/display.h"
#include "platform/runtime/values/strings.h"

namespace inv::find {

namespace {

constexpr int MESSAGE_ROW = 4, MESSAGE_COL = 3, MESSAGE_WIDTH = 76;
constexpr int LINE_WIDTH = 60;

// What the line under the search line says about what was typed.
std::string said(const FoundRows& rows, int shown) {
  if (rows.terms().empty()) return "Type a word, a part of one or \"a phrase\": every record that holds it is listed.";
  if (!rows.searchable())
    return "Type at least " + std::to_string(rows.shortest_term()) + " letters of a word.";
  if (shown == 0) return "No item, note, task, business or policy holds that.";
  return "Enter opens the record, Esc goes back.";
}

void show_said(const rt::Window& canvas, const FoundRows& rows, int shown) {
  // Padded to the full width so that a shorter message wipes out a longer one shown before it.
  canvas.show(MESSAGE_ROW, MESSAGE_COL, rt::pad(said(rows, shown), MESSAGE_WIDTH));
}

void open_found(engine::BrowseTable& t, FoundRows& rows) {
  // load_current() has to come first: rows.row() gives the row last read, which need not be the
  // current one of the table.
  if (t.page().empty() || !t.load_current()) return;
  const FoundRow row = rows.row();
  // opens is empty when FoundRows found no kind of record to open for the row; that beeps, as does
  // a false from open_record().
  if (row.opens.empty() || !open_record(row.opens, row.id)) {
    rt::beep();
    return;
  }
  t.redraw_frame();
  t.refresh();
}

}  // namespace

engine::BrowseConfig find_table(SetReaders& readers, const std::shared_ptr<FoundRows>& rows) {
  engine::BrowseConfig c;
  c.procedure = "FindTu";
  c.file = &readers.items.file;
  c.key = data::InvenRecord::KINVID;
  for (rt::RecordFile* f : readers.all())
    if (f != c.file) c.other_files.push_back(f);
  c.rows = rows;
  c.page_rows = 12;
  c.list_row = 6;
  c.title = {2, 38, "Find", std::nullopt};
  c.labels = {{5, 3, "Found", std::nullopt}, {5, 18, "Where", std::nullopt}, {5, 41, "What", std::nullopt}};
  // The callbacks below keep this plain pointer, so the rows must live as long as the table that
  // calls them.
  FoundRows* found = rows.get();
  c.columns = {engine::Column::computed(3, 14, [found] { return found->row().kind; }),
               engine::Column::computed(18, 22, [found] { return found->row().where; }),
               engine::Column::computed(41, FoundRows::MATCH_WIDTH, [found] { return found->row().match; })};
  c.locator = engine::Locator{{3, 3, "Find :", std::nullopt}, 3, 10, LINE_WIDTH, rt::VarRef()};
  c.locator->search = [found](const std::string& line) { found->search(find_terms(line)); };
  c.locator->delay_ms = SEARCH_DELAY_MS;
  c.locator->searched = [found](const rt::Window& canvas, int shown) { show_said(canvas, *found, shown); };
  c.edit_buttons = false;
  c.buttons = {{"Open", keys::ENTER}};
  c.keys = {{keys::ENTER, [found](engine::BrowseTable& t) { open_found(t, *found); }},
            {keys::CTRL_ENTER, [found](engine::BrowseTable& t) { open_found(t, *found); }}};
  c.empty_rule = engine::EmptyRule::Stay;
  c.status = " F1=Help │ Type to find │ ↕ PgUp PgDn │ Enter=open │ Backspace=erase │ Esc=back";
  return c;
}

void FINDTU() {
  // A set opened before its index was made (or whose making was stopped)
  // gets it now: without it nothing could be found.
  if (!data::keep_find_index()) return;
  // Saved after the early return above, and put back at the end whether or not the table opened.
  const uint8_t saved = data::G.ACTION;
  data::G.ACTION = data::action::NONE;
  SetReaders readers;
  auto rows = std::make_shared<FoundRows>(readers);
  engine::BrowseTable table(find_table(readers, rows));
  if (table.open()) {
    // The set's files are there now (opening made the missing ones), and
    // with them the index.
    rt::Failure f;
    rows->use(rt::open_find_index(data::file::INVEN.path(), f));
    // No terms are set yet, so said() gives the hint about what to type.
    show_said(table.canvas(), *rows, 0);
    while (table.handle(table.next_key())) {
    }
  }
  table.close();
  data::G.ACTION = saved;
}

}  // namespace inv::find

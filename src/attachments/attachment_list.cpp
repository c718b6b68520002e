/*
 * Builds the table of one owner's links and runs it. The configuration limits the ATTACH file to
 * that owner by two leading key fields, lays out the columns and the clickable command words, and
 * sends adding, captions and deletes to ATTF. The keys for showing, opening and saving first
 * reload the link under the bar, work on a copy of it, then repaint what they covered. The owner's
 * record must already be in its buffer when the configuration is built, because the title is made
 * at that moment.
 */
#include "attachments/attachment_list.h"

#include "attachments/attachment_forms.h"
#include "attachments/desktop_viewer.h"
#include "attachments/limits.h"
#include "attachments/save_as.h"
#include "attachments/viewer.h"
#include "data/records/attach.h"
#include "engine/browse/browse_table.h"
#include "engine/form/record_form.h"
#include "links/notes.h"
#include "platform/kit/boxes.h"
#include "platform/kit/colours.h"
#include "platform/runtime/values/strings.h"

namespace inv::attachments {

namespace {

using data::ATT;

// The columns must not overlap: the name fills 3 to 35, the kind starts at 37, the size fills 42
// to 50, the date starts at 53, and the caption fills 63 to 78.
constexpr int NAME_COL = 3, NAME_WIDTH = 33, KIND_COL = 37, SIZE_COL = 42, SIZE_CELLS = 9, ADDED_COL = 53,
              CAPTION_COL = 63, CAPTION_WIDTH = 16;
constexpr int WORDS_ROW = 19;

// The command words below the box: each sends its key when clicked.
struct Word {
  int col;
  std::string text;
  int key;
};
// A word's length is also its clickable width, so a longer text needs the columns after it moved.
const Word WORDS[] = {{2, "Show (Enter)", keys::ENTER},
                      {16, "Open (Alt+O)", keys::alt('O')},
                      {30, "Save as (Alt+S)", keys::alt('S')},
                      {47, "Caption (F2)", keys::CTRL_ENTER}};

// The link under the bar as it is stored now, for the steps that use it;
// false when the page is empty or it is gone.
bool current(engine::BrowseTable& t, data::AttachRecord& link) {
  // Reloading catches a link deleted since the page was drawn. The copy keeps its values even if a
  // later step changes the shared ATT buffer.
  if (!t.load_current()) return false;
  link = ATT;
  return true;
}

}  // namespace

engine::BrowseConfig attachment_table(const Owner& owner) {
  engine::BrowseConfig c;
  c.procedure = "AttTu";
  c.file = &data::file::ATTACH;
  c.key = data::AttachRecord::KOWNER;
  c.access = engine::Access::Range;
  c.range_field = rt::VarRef(ATT.OWNER);
  c.more_range_fields = {rt::VarRef(ATT.OWNERID)};
  // Sets the two range fields that select the owner's links. The owner is captured by value
  // because the configuration outlives this call and its reference parameter.
  c.on_open = [owner] {
    ATT.OWNER = owner.file;
    ATT.OWNERID = owner.id;
  };
  c.page_rows = 13;
  c.list_row = 5;
  c.title = {2, 3, rt::pad("Attachments  " + owner_title(owner), 76), std::nullopt};
  const rt::Attr hot = kit::colour(14, 1);
  // "Size" starts at 42 + 5 = 47 and so ends at 50, the last cell of the right-aligned sizes below
  // it.
  c.labels = {{4, NAME_COL, "Name", std::nullopt},       {4, KIND_COL, "Kind", std::nullopt},
              {4, SIZE_COL + 5, "Size", std::nullopt},   {4, ADDED_COL, "Added", std::nullopt},
              {4, CAPTION_COL, "Caption", std::nullopt}, {WORDS_ROW, 1, std::string(80, ' '), std::nullopt}};
  // The word comes first, then its first letter again in the highlight colour. The click area has
  // no text of its own, only the word's length: 12 cells for "Show (Enter)".
  for (const Word& w : WORDS) {
    c.labels.push_back({WORDS_ROW, w.col, w.text, std::nullopt});
    c.labels.push_back({WORDS_ROW, w.col, w.text.substr(0, 1), hot});
    c.click_labels.push_back({engine::Label{WORDS_ROW, w.col, "", std::nullopt}, w.key, static_cast<int>(w.text.size())});
  }
  c.columns = {engine::Column::text(NAME_COL, rt::VarRef(ATT.NAME), NAME_WIDTH),
               engine::Column::text(KIND_COL, rt::VarRef(ATT.KIND), 4),
               engine::Column::computed(SIZE_COL, SIZE_CELLS, [] { return rt::right(size_text(ATT.SIZE), SIZE_CELLS); }),
               engine::Column::field(ADDED_COL, rt::VarRef(ATT.ADDED), rt::Picture::short_date()),
               engine::Column::text(CAPTION_COL, rt::VarRef(ATT.CAPTION), CAPTION_WIDTH)};
  c.form = [owner](const engine::FormRequest& r) { return ATTF(owner, r); };
  c.buttons = {{"Add", keys::INS}, {"Show", keys::ENTER}, {"Del", keys::DEL}};
  c.keys = {{keys::ENTER,
             [](engine::BrowseTable& t) {
               data::AttachRecord link;
               if (!current(t, link)) return;
               ATTVIEW(link);
               t.redraw_frame();
               t.refresh();
             }},
            {keys::alt('O'),
             [](engine::BrowseTable& t) {
               data::AttachRecord link;
               if (!current(t, link)) return;
               const std::string why = open_with_desktop(link);
               // Both outcomes are told: an empty reason means the viewer was started.
               kit::MESSAGE(why.empty() ? link.NAME.clip() + " was handed to the desktop's viewer." : why);
               t.redraw_frame();
             }},
            {keys::alt('S'), [](engine::BrowseTable& t) {
               data::AttachRecord link;
               if (!current(t, link)) return;
               save_as(link);
               t.redraw_frame();
               t.refresh();
             }}};
  // A list with nothing in it yet stays open for Ins.
  c.empty_rule = engine::EmptyRule::AddThenStay;
  return c;
}

void ATTTU(const Owner& owner) { engine::BrowseTable(attachment_table(owner)).run(); }

void open_attachments(engine::RecordForm& form, bool complete, const std::string& incomplete,
                      const std::function<Owner()>& owner) {
  // When the form's record is not stored, the list does not open and the form's frame is left
  // alone.
  if (!links::stored_for_attachments(form, complete, incomplete)) return;
  ATTTU(owner());
  form.redraw_frame();
}

}  // namespace inv::attachments

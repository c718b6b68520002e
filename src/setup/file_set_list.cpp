#include <string>

#include "data/configuration.h"
#include "data/current_set.h"
#include "data/find_index.h"
#include "data/records/fil.h"
#include "data/records/invcfg.h"
#include "data/working_storage.h"
#include "engine/browse/browse_table.h"
#include "engine/file_errors.h"
#include "engine/procedure_scope.h"
#include "platform/kit/boxes.h"
#include "platform/runtime/keyboard/keys.h"
#include "setup/configuration.h"
#include "setup/file_set_row.h"
#include "setup/file_sets.h"

namespace inv::setup {

namespace {

constexpr int BOX_COL = 23, BOX_WIDTH = 36;
// How long a Select waits for another copy that is deleting the set.
constexpr int SELECT_WAIT_MS = 3000;

int row_col(int col) { return file_set_row::LEFT + col - 1; }

// The current set's record into the buffer, for the caller's "File:" line
// (and so that the list opens on it).
void read_current_set() {
  data::FIL.FILID = data::current_set();
  data::file::FIL.get(data::FilRecord::KFILID);
  if (engine::ended(data::file::FIL)) {
    data::file::FIL.clear();
    data::FIL.FILID = data::current_set();
  }
}

// The set the next start opens, in the configuration.
void store_for_next_start(int32_t set) {
  if (int e = data::update_configuration([set] { data::INC.FILID = static_cast<int16_t>(set); }); e != 0)
    kit::MESSAGE("The inventory could not be kept for the next start: " + std::to_string(e) + " " +
                 rt::error_text(e));
}

// The set becomes this copy's current one: held first, so that no other copy
// deletes it from now on, and still listed once it is held. The
// configuration keeps it for the next start.
void select(int32_t chosen) {
  std::unique_ptr<rt::UseLock> hold = data::hold_set(chosen, SELECT_WAIT_MS);
  if (!hold) {
    kit::MESSAGE("This inventory is being deleted by another copy of inv.");
    return;
  }
  data::FIL.FILID = chosen;
  data::file::FIL.get(data::FilRecord::KFILID);
  if (engine::ended(data::file::FIL)) {
    kit::MESSAGE("This inventory was deleted by another copy of inv.");
    return;
  }
  data::make_current(chosen, std::move(hold));
  store_for_next_start(chosen);
  data::keep_find_index();
}

engine::BrowseConfig file_set_table() {
  engine::BrowseConfig c;
  c.procedure = "FilTu";
  c.file = &data::file::FIL;
  c.key = data::FilRecord::KNAME;
  c.page_rows = 11;
  c.box = {1, BOX_COL, 18, BOX_WIDTH};
  c.list_row = 6;
  c.list_col = file_set_row::LEFT;
  c.list_width = file_set_row::WIDTH;
  c.title = {3, BOX_COL + (BOX_WIDTH - 15) / 2, "Inventory Files", std::nullopt};
  c.labels = {{5, row_col(file_set_row::NAME), "Name", std::nullopt},
              {5, row_col(file_set_row::NUMBER), "No.", std::nullopt},
              {17, BOX_COL + (BOX_WIDTH - 21) / 2, "Press F2 to Edit Name", std::nullopt}};
  c.columns = {
      engine::Column::computed(
          row_col(file_set_row::MARK), 1,
          [] { return std::string(data::FIL.FILID == data::current_set() ? "√" : " "); }),
      engine::Column::text(row_col(file_set_row::NAME), rt::VarRef(data::FIL.NAME), 25),
      engine::Column::computed(row_col(file_set_row::NUMBER), 4,
                               [] { return file_set_row::number_text(data::FIL.FILID); }),
  };
  c.form = FILF;
  c.form_on_bar_row = true;
  c.id_field = rt::VarRef(data::FIL.FILID);
  c.id_key = data::FilRecord::KFILID;
  // In this list Enter selects; the name is edited with F2 (Ctrl+Enter).
  c.buttons = {{"Add", keys::INS}, {"Edit", keys::CTRL_ENTER}, {"Del", keys::DEL}, {"Select", keys::ENTER}};
  c.lookup_on_open = true;
  return c;
}

}  // namespace

void FILTU() {
  engine::ProcedureScope scope("FilTu", "", {&data::file::FIL, &data::file::invcfg});
  // The list shows this copy's own current set; only a set 0 stored for the
  // next start is mended here, as the set list counts it set 1.
  read_configuration();
  if (data::INC.FILID == 0) store_for_next_start(1);
  read_current_set();

  engine::BrowseTable table(file_set_table());
  table.run();

  // Only a Select switches: any other way out leaves the buffer with whatever
  // record the list read last (a set just deleted, one scrolled past).
  if (table.picked() && data::FIL.FILID != 0 && data::FIL.FILID != data::current_set()) select(data::FIL.FILID);
  read_current_set();
}

}  // namespace inv::setup

#include <string>

#include "data/fil_stp.h"
#include "data/records/fil.h"
#include "data/records/invcfg.h"
#include "data/working_storage.h"
#include "engine/browse/browse_table.h"
#include "engine/file_errors.h"
#include "engine/procedure_scope.h"
#include "platform/runtime/keyboard/keys.h"
#include "setup/configuration.h"
#include "setup/file_set_row.h"
#include "setup/file_sets.h"

namespace inv::setup {

namespace {

constexpr int BOX_COL = 23, BOX_WIDTH = 36;

int row_col(int col) { return file_set_row::LEFT + col - 1; }

// The current set's record into the buffer, for the caller's "File:" line
// (and so that the list opens on it).
void read_current_set() {
  data::FIL.FILID = data::INC.FILID;
  data::file::FIL.get(data::FilRecord::KFILID);
  if (engine::ended(data::file::FIL)) {
    data::file::FIL.clear();
    data::FIL.FILID = data::INC.FILID;
  }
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
          [] { return std::string(data::FIL.FILID == data::INC.FILID ? "√" : " "); }),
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
  read_configuration();
  if (data::INC.FILID == 0) {
    data::INC.FILID = 1;
    write_configuration();
  }
  data::FIL_STP();
  read_current_set();

  engine::BrowseTable table(file_set_table());
  table.run();

  // Only a Select switches: any other way out leaves the buffer with whatever
  // record the list read last (a set just deleted, one scrolled past).
  if (table.picked() && data::FIL.FILID != 0 && data::FIL.FILID != data::INC.FILID) {
    const int32_t chosen = data::FIL.FILID;
    read_configuration();
    data::INC.FILID = static_cast<int16_t>(chosen);
    write_configuration();
    data::FIL_STP();
  }
  read_current_set();
}

}  // namespace inv::setup

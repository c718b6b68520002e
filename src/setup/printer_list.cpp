/*
 * Sets up and runs the browse table over the printer file, in name order, with PRNF as the form
 * for single records. The same list serves for upkeep and for picking: G.ACTION, which the caller
 * sets beforehand, decides which buttons appear and what Enter does.
 */
#include "data/records/invcfg.h"
#include "data/records/prncfg.h"
#include "data/working_storage.h"
#include "engine/browse/browse_table.h"
#include "setup/printers.h"

namespace inv::setup {

namespace {

// A window of 20 rows by 27 columns in the middle of the screen.
constexpr int BOX_COL = 27, BOX_ROWS = 20, BOX_COLS = 27;
// The name takes columns 29 to 48, so the mark in column 50 stands one blank after it.
constexpr int NAME_COL = BOX_COL + 2, MARK_COL = NAME_COL + 21;
const std::string CHECK_MARK = "√";

// The selected printer's row carries the check mark.
std::string selected_mark() {
  // Number 0 means that no printer is selected; without that test a record buffer numbered 0 would
  // carry the mark.
  return data::INC.PRNID != 0 && data::PRN.PRNID == data::INC.PRNID ? CHECK_MARK : " ";
}

std::vector<engine::Button> buttons(bool selecting) {
  std::vector<engine::Button> b{{"Add", keys::INS},
                                {"~Copy", engine::COPY_ADD_KEY},
                                // In selection mode Enter picks; Edit changes the printer and stays.
                                {"Edit", selecting ? keys::CTRL_ENTER : keys::ENTER},
                                {"Del", keys::DEL}};
  if (selecting) b.push_back({"Select", keys::ENTER});
  return b;
}

}  // namespace

void PRNTU() {
  engine::BrowseConfig c;
  c.procedure = "PRNTU";
  c.file = &data::file::PRNCFG;
  c.key = data::PrncfgRecord::KPRINTER;
  // Twelve rows from row 7 end at row 18, which leaves row 19 to the copy label.
  c.page_rows = 12;
  c.area = {2, 1, BOX_ROWS, 80};
  c.box = {1, BOX_COL, BOX_ROWS, BOX_COLS};
  c.list_row = 7;
  c.list_col = BOX_COL + 1;
  c.list_width = BOX_COLS - 2;
  c.title = {3, BOX_COL + 10, "Printer", std::nullopt};
  c.locator = engine::Locator{{4, NAME_COL, "Locate :", std::nullopt}, 5, NAME_COL, 20, rt::VarRef(data::PRN.PRINTER)};
  c.columns = {engine::Column::text(NAME_COL, rt::VarRef(data::PRN.PRINTER), 20),
               engine::Column::computed(MARK_COL, 1, selected_mark)};
  c.form = PRNF;
  c.id_field = rt::VarRef(data::PRN.PRNID);
  c.id_key = data::PrncfgRecord::KPRNID;
  c.copy_add = true;
  c.buttons = buttons(data::G.ACTION == data::action::PICK);
  c.click_labels = {{engine::Label{19, BOX_COL + 4, "CTRL+C=Copy Record", std::nullopt}, engine::COPY_ADD_KEY, 0}};
  engine::BrowseTable(std::move(c)).run();
}

}  // namespace inv::setup

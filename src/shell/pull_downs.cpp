/*
 * Builds and runs the pull-down menus, each from a fixed position, size and list of items with the
 * functions they call. The sizes are kept in step by hand: a menu has two rows more than it has
 * items, so an added item needs another row. Choices that can change the main window's top line
 * show it again afterwards, and leaving the program goes through a restart.
 */
#include "dossier/dossier_form.h"
#include "engine/menu/menu.h"
#include "find/find_table.h"
#include "importer/import_form.h"
#include "insurance/businesses.h"
#include "insurance/claims.h"
#include "insurance/policies.h"
#include "inventory/items.h"
#include "inventory/rooms_types.h"
#include "platform/runtime/procedures/procedures.h"
#include "reports/reports.h"
#include "setup/colour_sets.h"
#include "setup/file_sets.h"
#include "setup/owner_name.h"
#include "setup/regional_settings.h"
#include "setup/printers.h"
#include "shell/documents.h"
#include "shell/main_status.h"
#include "shell/shell.h"

namespace inv::shell {

namespace {

using engine::menu::Item;
using engine::menu::ItemColours;
using engine::menu::Menu;
using engine::menu::STANDARD_COLOURS;

// A pull-down of rows x cols at its design position; items one a row from
// row 2, all at one column and width.
Menu pull_down(const std::string& name, int rows, int cols, int row, int col) {
  // Items are placed later, in rows counted from the menu's own top: row 2 of a menu at row 4 is
  // screen row 5.
  Menu m;
  m.name = name;
  m.rows = rows;
  m.cols = cols;
  m.row = row;
  m.col = col;
  m.fg = 15;
  m.bg = 2;
  m.frame = rt::Frame::Single;
  return m;
}

Item row_item(int row, int col, int width, std::string text, char hot, std::function<void()> calls,
              ItemColours colours = STANDARD_COLOURS) {
  return Item{std::move(text), hot, row, col, width, std::move(calls), colours};
}

}  // namespace

void LISTM() {
  Menu m = pull_down("LISTM", 9, 17, 4, 4);
  m.items = {
      row_item(2, 2, 15, " Inventory...", 'I', INVM),
      row_item(3, 2, 15, " Policies", 'P', insurance::INSTU),
      row_item(4, 2, 15, " Claims", 'C', insurance::CLATU),
      row_item(5, 2, 15, " Businesses", 'B', insurance::COMTU),
      row_item(6, 2, 15, " Select File", 'S', [] {
        // The status line prints the name in the FIL record as it stands at that moment, so it has
        // to wait until FILTU has returned.
        setup::FILTU();
        show_main_status();
      }),
      row_item(7, 2, 15, " Find", 'F', find::FINDTU),
      row_item(8, 2, 15, " Import", 'm', importer::IMPORTF),
  };
  engine::menu::run(std::move(m));
}

void INVM() {
  // Opened from the first item of LISTM, which is on screen row 5, so row 6 puts this menu just
  // below it.
  Menu m = pull_down("INVM", 6, 27, 6, 3);
  // The first item starts one column further left but has two leading spaces, so its words line up
  // with the others: 1 + 2 and 2 + 1 both give column 3.
  m.items = {
      row_item(2, 1, 26, "  Items By Location", 'L', inventory::INRMTU),
      row_item(3, 2, 25, " Items By Type", 'T', inventory::INTYTU),
      row_item(4, 2, 25, " Value by Type", 'V', inventory::INVALTU),
      row_item(5, 2, 25, " Insured Items by Policy", 'I', inventory::INVINSTU),
  };
  engine::menu::run(std::move(m));
}

void RPTM() {
  Menu m = pull_down("rptm", 8, 22, 4, 13);
  m.items = {
      row_item(2, 2, 20, " Location Report", 'L', reports::INRMR),
      row_item(3, 2, 20, " Type Report", 'T', reports::INTYR),
      row_item(4, 2, 20, " Insured Items List", 'I', reports::ININSR),
      row_item(5, 2, 20, " Policies", 'P', reports::INSR),
      row_item(6, 2, 20, " Insurance Dossier", 'D', dossier::DOSSF),
      row_item(7, 2, 20, " Select Printer", 'S', setup::PRNTUN),
  };
  engine::menu::run(std::move(m));
}

void SETUPM() {
  Menu m = pull_down("SETUPM", 9, 20, 4, 28);
  m.items = {
      row_item(2, 2, 18, " Locations", 'L', inventory::RMTU),
      row_item(3, 2, 18, " Types", 'T', inventory::TYTU),
      row_item(4, 2, 18, " Edit Printers", 'E', setup::PRNTU),
      row_item(5, 2, 18, " Edit Color", 'C', setup::YCMFEN),
      row_item(6, 2, 18, " Select Color", 'S', [] {
        // The line also prints the colour set's name, so it is shown only after the choice is
        // made.
        setup::COLORLU();
        show_main_status();
      }),
      row_item(7, 2, 18, " Owner Name", 'O', setup::OWNERF),
      row_item(8, 2, 18, " Regional Settings", 'R', setup::REGIONF),
  };
  engine::menu::run(std::move(m));
}

void DOCM() {
  // " Read Me" paints its other characters on magenta when it is not current.
  ItemColours read_me = STANDARD_COLOURS;
  read_me.text_bg = 5;
  Menu m = pull_down("DOCM", 7, 22, 4, 40);
  m.items = {
      row_item(2, 2, 20, " Manual", 'M', [] { show_document("zuldoc/zul.doc"); }),
      row_item(3, 2, 20, " Quinnard Software", 'S', [] { show_document("zuldoc/products.doc"); }),
      row_item(4, 2, 20, " History", 'H', [] { show_document("zuldoc/history.doc"); }),
      row_item(5, 2, 20, " Packing List", 'P', [] { show_document("zuldoc/packing.lst"); }),
      row_item(6, 2, 20, " Read Me", 'a', [] { show_document("zuldoc/read.me"); }, read_me),
  };
  engine::menu::run(std::move(m));
}

void QUIT2DOS() {
  ItemColours colours = STANDARD_COLOURS;
  // Changed on a copy, so other menus keep the standard colours; 2 is also the background
  // pull_down gives the menu.
  colours.current_hot_bg = 2;
  Menu m = pull_down("QUIT2DOS", 3, 22, 4, 55);
  // The item restarts the run into EXIT_DOS, which does nothing itself.
  m.items = {
      row_item(2, 2, 20, " Exit this Program?", 'E', [] { rt::restart(rt::Procedure{"EXIT_DOS", EXIT_DOS}); },
               colours),
  };
  engine::menu::run(std::move(m));
}

}  // namespace inv::shell

/*
 * Turns a NameList into a browse table with a locator, one name column, a form and a print label,
 * and runs it.
 */
#include "engine/browse/browse_table.h"
#include "inventory/name_list.h"

namespace inv::inventory {

void run_name_table(const NameList& list) {
  engine::BrowseConfig c;
  c.procedure = list.table_procedure;
  c.file = list.file;
  c.key = list.key;
  c.page_rows = 12;
  c.box = {1, 50, 18, 29};
  c.list_row = 6;
  // Columns 51 to 77, inside a box from 50 to 78. The form in name_list_form.cpp has the same
  // column and width, so it fits over the bar's row.
  c.list_col = 51;
  c.list_width = 27;
  c.title = {3, list.title_col, list.title, std::nullopt};
  c.locator = engine::Locator{{4, 53, "Locate :", std::nullopt}, 4, 61, 16, rt::VarRef(*list.name)};
  c.columns = {engine::Column::text(52, rt::VarRef(*list.name), 25)};
  c.form = list.form;
  c.form_on_bar_row = true;
  c.report = list.report;
  c.click_labels = {{engine::Label{19, 2, list.print_label, std::nullopt}, keys::alt('P'), 0}};
  engine::BrowseTable(std::move(c)).run();
}

}  // namespace inv::inventory

// The location and type lists: one name a line, without printer codes.
#include "data/records/room.h"
#include "data/records/types.h"
#include "reports/layouts/layouts.h"
#include "reports/layouts/layout_parts.h"

namespace inv::reports::layouts {

namespace {

// The detail item keeps a reference to name, so it must be a field of the lasting record that file
// reads into.
ReportDef name_list(std::string procedure, rt::RecordFile& file, const rt::Key& key, int title_col,
                    std::string_view title, const rt::Str<25>& name) {
  ReportDef d;
  d.procedure = std::move(procedure);
  d.file = &file;
  d.key = key;
  d.printer_codes = false;
  d.warn_no_printer = false;
  d.ask_detail = false;
  d.body_length = 52;
  // The caller's column centres the title over the 80 hyphens: "TYPES LIST" fills 36 to 45,
  // leaving 35 columns on each side.
  d.header = Section({{lit(title_col, title)}, {hyphens(1, 80)}});
  d.detail = Section({{text(1, 25, name)}});
  d.closing = Section::bytes("\r");
  d.footer = page_footer({{hyphens(1, 80)}, {}, {lit(37, "PAGE"), page_number(42)}, {}});
  return d;
}

}  // namespace

// The run goes unused because these lists show no codes, notes or totals.
ReportDef roor(RunState&) {
  return name_list("ROOR", data::file::ROOM, data::RoomRecord::BY_ROOM, 35, "LOCATION LIST", data::ROO.ROOM);
}

ReportDef typr(RunState&) {
  return name_list("TYPR", data::file::TYPES, data::TypesRecord::BY_TYPE, 36, "TYPES LIST", data::TYP.TYPE);
}

}  // namespace inv::reports::layouts

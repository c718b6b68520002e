#pragma once
// A CSV file of items, from a spreadsheet or another program's export, into
// a set: its columns mapped by their header names (import/header_mapping.h,
// with the user's COLUMN=FIELD choices first), every row read by the value
// rules and checked before anything is written, the locations, types and
// businesses it names made where the set lacks them (and the policies, by
// their type, for the user to complete), and every item taken
// written in one transaction (with its note). A row that cannot be taken is
// reported with its line and why; text is stored as it stands, never run.
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "data/records/records.h"
#include "import/header_mapping.h"
#include "import/item_row.h"
#include "importer/import_files.h"
#include "importer/import_report.h"

namespace inv::importer {

struct ItemImportSettings {
  std::vector<importing::ColumnOverride> overrides;  // --map COLUMN=FIELD
  // The order of a date's numbers that is not ISO 8601: the regional
  // settings' (month/day/year unless set otherwise).
  importing::DateOrder date_order = importing::DateOrder::MonthDayYear;
  int32_t today = 0;  // day number: two-digit years fall in the hundred years before it and 20 after
};

// Where an item's location or type is not given.
inline constexpr const char* UNSORTED = "Unsorted";

class ItemImport {
 public:
  ItemImport(std::filesystem::path file, ItemImportSettings settings, ImportFiles& target);

  // Reads the file through twice (first what its amounts show, then every
  // row by it) and checks every row against the set. False when nothing can
  // be imported (the file cannot be read, its header names no description,
  // progress(n, -1) stopped it after n rows).
  bool judge(const std::function<bool(int64_t, int64_t)>& progress = {});
  // Writes the items judge() took, refused rows left out, in one
  // transaction; progress(n, m) may stop it (nothing is kept then).
  bool write(const std::function<bool(int64_t, int64_t)>& progress = {});

  const ImportReport& report() const { return report_; }

 private:
  // The names a file gives one kind of record, matched as the file's key
  // matches them (letter case aside): the set's spelling where it has the
  // name, the file's first spelling where it does not.
  struct Names {
    std::map<std::string, std::string> known;  // normalised -> as stored
    std::vector<std::string> added;            // in the order first met
  };
  struct Named {
    Names* names;
    const char* file;   // "ROOM"
    const char* field;  // "ROOM": the name
    rt::Key key;        // by the name
    int width;
  };
  const std::string& name(const Named& kind, const std::string& text);
  Named location() { return {&locations_, "ROOM", "ROOM", data::RoomRecord::BY_ROOM, 25}; }
  Named type() { return {&types_, "TYPES", "TYPE", data::TypesRecord::BY_TYPE, 25}; }
  Named business() { return {&businesses_, "COMPANY", "COMPANY", data::CompanyRecord::KCOMPANY, 35}; }
  Named policy() { return {&policies_, "INS", "TYPE", data::InsRecord::KTYPE, 30}; }
  // Checks a row read by the value rules; the reason it is refused, or empty.
  std::string check(const importing::ItemRow& row, long line);
  bool read_pass(int pass, const std::function<bool(long, const std::vector<std::string>&)>& each);
  void say_columns();
  bool refused(long line) const { return refused_lines_.count(line) != 0; }

  std::filesystem::path file_;
  ItemImportSettings settings_;
  ImportFiles& target_;
  importing::HeaderMapping mapping_;
  importing::ValueRules rules_;
  Names locations_, types_, businesses_, policies_;
  std::set<long> refused_lines_;
  std::size_t taken_ = 0, notes_ = 0, unsorted_ = 0, formulas_ = 0;
  std::vector<std::string> formula_lines_;
  std::function<bool(int64_t, int64_t)> checking_;  // judge()'s progress
  int64_t read_ = 0;                                // rows read by judge()
  ImportReport report_;
};

// A note's text (lines split by '\n') as the note record keeps it: lines
// of `width` cells, a longer line broken at its last blank (or at the
// width), each but the last padded. Empty when it takes more than `lines`.
std::optional<std::string> note_lines(const std::string& text, int width, int lines);

}  // namespace inv::importer

#pragma once
// A report as data for the one report family: the records it reads and their
// order, what it computes per record, its sections and its page. Every report
// procedure is a layout (a function that declares its ReportDef over the
// values of one run) handed to run_report.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/records/notes.h"
#include "platform/runtime/records/record_file.h"
#include "platform/runtime/report/section.h"

namespace inv::reports {

// Whose notes are printed: the owner kind (NTE:FILE) and identifier (NTE:SYSID).
struct NotesOwner {
  std::string kind;
  std::function<int32_t()> id;
};

enum class Order : uint8_t {
  Key,    // the whole file in the order of `key`
  Range,  // from `range.start` in the order of `key` while `range.in` holds
  Tags,   // the tagged records of `file`, in the order their table showed them
};

struct Range {
  std::function<void()> start;  // puts the first key value into the record buffer
  std::function<bool()> in;     // the record just read still belongs
};

// A header whenever the break field changes, a subtotal after each group.
struct Group {
  std::function<std::string()> field;  // the break field of the record in the buffer
  std::optional<NotesOwner> notes;     // read before the header, which prints them
  rt::Section header;                  // shows RunState::group_value (and group notes line 1)
  rt::Section header_continuation;     // the group notes' lines 2 to n
  rt::Section header_end;              // after those lines
  rt::Section subtotal;
};

// A count and sums, for the group and for the whole report.
struct Totals {
  int32_t count = 0;
  std::vector<rt::Figure> sums;
};

// What the family keeps during one run and the layout's fields show.
struct RunState {
  std::string setup, condense, finishup;  // the selected printer's codes, converted
  std::string group_value;                // break value of the group headed last, upper-cased
  Totals group, all;
  std::string notes;         // the record's notes
  std::string group_notes;   // the notes the group header prints
  std::string continuation;  // the notes line a continuation section prints now
};

// The lines of a notes text, kept as fixed lines of 63 cells (fixed_lines),
// each padded; line k (from 1), blank past the last.
std::vector<std::string> notes_lines(const std::string& notes);
std::string notes_line(const std::string& notes, int k);
// The last line of the first `lines` that is not blank; 0 when all are.
int last_notes_line(const std::string& notes, int lines);

struct ReportDef {
  std::string procedure;               // "INRMR": help context and file handle
  std::vector<rt::RecordFile*> files;  // made available for the run besides `file`
  rt::RecordFile* file = nullptr;      // the records printed
  Order order = Order::Key;
  rt::Key key;
  Range range;
  std::function<bool()> select;     // none: every record
  std::function<void()> compute;    // the selected record's values (and the records it needs)
  std::optional<NotesOwner> notes;  // none: the records have no notes
  int notes_lines = data::NotesRecord::LINES;
  std::vector<std::function<rt::Figure()>> sums;  // what each record adds to the totals

  bool printer_codes = true;    // read the configuration record and the printer's codes
  bool warn_no_printer = true;  // say so when no printer's codes can be used
  bool ask_detail = true;       // "Include report detail"; without it always included
  bool page_per_record = false;

  int body_length = 0;
  rt::Section header, footer;
  rt::Section detail;        // shows notes line 1
  rt::Section continuation;  // notes lines 2 to n
  rt::Section after_notes;   // before every record, and after its notes lines
  std::optional<Group> group;
  rt::Section closing;  // the totals, or a section of no lines
};

using Layout = ReportDef (*)(RunState& run);

}  // namespace inv::reports

/*
 * Runs one report from its definition: the whole output is built in a work file and handed to
 * routing only when nothing failed. run_report prepares files, printer codes and the detail
 * choice; build then takes records from the loop one at a time, and Printer and add work on the
 * record in the buffer. Values pass to the layout's sections through RunState, so they must be set
 * before a section prints. A cancel or a read failure during the build comes up as an exception,
 * which run_report catches.
 */
#include "reports/family/report_run.h"

#include <optional>

#include "data/printer_codes.h"
#include "data/configuration.h"
#include "data/records/invcfg.h"
#include "data/records/notes.h"
#include "data/records/prncfg.h"
#include "data/working_storage.h"
#include "engine/procedure_scope.h"
#include "platform/kit/boxes.h"
#include "platform/kit/help.h"
#include "platform/kit/work_file.h"
#include "platform/runtime/report/report.h"
#include "platform/runtime/values/strings.h"
#include "reports/family/keyboard_poll.h"
#include "reports/family/progress.h"
#include "reports/family/record_loop.h"
#include "reports/routing/routing.h"

namespace inv::reports {

namespace {

// The work file goes however the run ends: routed, cancelled, failed or unwound.
struct WorkFileGuard {
  WorkFileGuard() = default;
  WorkFileGuard(const WorkFileGuard&) = delete;
  WorkFileGuard& operator=(const WorkFileGuard&) = delete;
  // Runs too when the detail question is cancelled, before a work file was claimed.
  ~WorkFileGuard() { kit::release_work_file(); }
};

// The selected printer's codes, converted into the run's own strings: no
// printer record (none selected, or the selected one gone) means no codes.
void read_printer_codes(RunState& run, bool warn) {
  data::get_configuration();
  bool found = false;
  if (data::INC.PRNID != 0) {
    // The key field must hold the wanted identifier before get looks it up by KPRNID.
    data::PRN.PRNID = data::INC.PRNID;
    data::file::PRNCFG.get(data::PrncfgRecord::KPRNID);
    found = data::file::PRNCFG.error() == 0;
  }
  if (!found) {
    if (warn) kit::MESSAGE("Warning - No Printer Selected.");
    return;
  }
  run.setup = data::PRNTOG(data::PRN.SETUP.view(), data::code_mode::ASCII);
  run.condense = data::PRNTOG(data::PRN.CONDENSE.view(), data::code_mode::ASCII);
  run.finishup = data::PRNTOG(data::PRN.FINISHUP.view(), data::code_mode::ASCII);
}

// Group breaks compare as the keys order: letter case and trailing blanks
// make no new group.
std::string group_value(const Group& g) { return rt::upper(rt::clip(g.field())); }

// Prints records and group headers with their notes lines.
class Printer {
 public:
  Printer(const ReportDef& def, RunState& run, rt::Report& report, bool detail)
      : def_(def), run_(run), report_(report), detail_(detail) {}

  void record() {
    report_.print(def_.after_notes);
    if (!detail_) return;
    const int n = last_notes_line(run_.notes, def_.notes_lines);
    report_.print(def_.detail);
    notes_lines(run_.notes, n, def_.continuation);
    report_.print(def_.after_notes);
  }

  void group_header() {
    const Group& g = *def_.group;
    // Set even when the group has no notes, so that the header does not show those of an earlier
    // group.
    run_.group_notes = g.notes ? read_notes(*g.notes) : std::string();
    report_.print(g.header);
    notes_lines(run_.group_notes, last_notes_line(run_.group_notes, def_.notes_lines), g.header_continuation);
    report_.print(g.header_end);
  }

 private:
  void notes_lines(const std::string& notes, int last, const rt::Section& section) {
    if (last < 2) return;
    const std::vector<std::string> lines = reports::notes_lines(notes);
    for (int k = 2; k <= last; ++k) {
      run_.continuation = lines[static_cast<std::size_t>(k - 1)];
      report_.print(section);
    }
  }

  const ReportDef& def_;
  RunState& run_;
  rt::Report& report_;
  bool detail_;
};

// The sums read the record in the buffer, so this must run before the next one is read. build
// calls it twice a record, for the group and for the whole report, so a sum function must not
// change anything.
void add(Totals& totals, const ReportDef& def) {
  ++totals.count;
  for (std::size_t i = 0; i < def.sums.size(); ++i) totals.sums[i] += def.sums[i]();
}

std::string write_failure(const rt::Report& r) {
  return "The report could not be written (" + r.error_text() + "), so it is not sent anywhere.";
}

// Builds the complete work file; the reason when it cannot.
std::optional<std::string> build(const ReportDef& def, RunState& run, bool detail) {
  Progress progress;
  kit::LOGIXHELP("Building");
  RecordLoop loop(def, run, detail, [&] { progress.show(data::G.PAGECOUNT, data::G.LINECOUNT); });
  // add indexes the sums without growing them, so each Totals needs its full size before the first
  // record.
  run.group = run.all = Totals{0, std::vector<rt::Figure>(def.sums.size())};

  const std::string name = kit::claim_work_file();
  if (name.empty()) return "The report work file cannot be created in this folder.";
  // The window counts from page 0 until the report opens on the first record.
  data::G.LINECOUNT = 0;
  data::G.PAGECOUNT = 0;
  // Reads one record ahead: the first group header needs its break value, and the loop below needs
  // to know whether there is a record at all.
  bool more = loop.next();
  // The work file starts with a single carriage return.
  static const rt::Section start = rt::Section::bytes("\r");
  rt::Report report({.body_length = def.body_length, .header = &def.header, .footer = &def.footer, .preamble = &start},
                    data::G.LINECOUNT, data::G.PAGECOUNT);
  if (!report.open(name)) return write_failure(report);
  Printer printer(def, run, report, detail);
  if (def.group) {
    run.group_value = more ? group_value(*def.group) : std::string();
    printer.group_header();
  }
  while (more && report.error() == 0) {
    printer.record();
    add(run.group, def);
    add(run.all, def);
    more = loop.next();
    if (def.group && more) {
      const std::string value = group_value(*def.group);
      if (value != run.group_value) {
        // The record of the new group is already in the buffer, but run.group and run.group_value
        // still describe the old one, so the subtotal comes before both are replaced. For groups
        // A, A, B it prints a count of 2 when B is read.
        report.print(def.group->subtotal);
        run.group = Totals{0, std::vector<rt::Figure>(def.sums.size())};
        run.group_value = value;
        printer.group_header();
      }
    }
    if (def.page_per_record && more) report.new_page();
  }
  // The last group has no following break to print its subtotal. With no records at all, the
  // header, this subtotal and the closing section still print, with zero totals.
  if (def.group) report.print(def.group->subtotal);
  report.print(def.closing);
  // A last chance to cancel: Interrupted leaves from here to run_report, which returns without
  // routing.
  poll_keyboard();
  report.close();
  // Checked after close, so that an error in finishing the file counts too.
  if (report.error() != 0) return write_failure(report);
  return std::nullopt;
}

// The printed file first, then the others the layout names.
std::vector<rt::RecordFile*> files_of(const ReportDef& def) {
  std::vector<rt::RecordFile*> files{def.file};
  files.insert(files.end(), def.files.begin(), def.files.end());
  if (def.printer_codes) {
    files.push_back(&data::file::invcfg);
    files.push_back(&data::file::PRNCFG);
  }
  if (def.notes || (def.group && def.group->notes)) files.push_back(&data::file::NOTES);
  return files;
}

}  // namespace

void run_report(Layout layout) {
  // Declared before def, because the layout's functions may refer to it and it must outlive them.
  RunState run;
  const ReportDef def = layout(run);
  engine::ProcedureScope scope(def.procedure, "Report", files_of(def));
  WorkFileGuard work_file;
  if (def.printer_codes) read_printer_codes(run, def.warn_no_printer);
  bool detail = true;
  if (def.ask_detail) {
    kit::LOGIXHELP("Detail");
    const int answer = kit::ASK("Include report detail");
    // A negative answer gives up the report; 1 includes the detail and any other leaves it out.
    if (answer < 0) return;
    detail = answer == 1;
  }
  std::optional<std::string> failure;
  try {
    failure = build(def, run, detail);
  } catch (const Interrupted&) {
    return;
  } catch (const ReadFailure& e) {
    failure = std::string("The report stopped: ") + e.what() + ".";
  }
  if (failure) {
    kit::MESSAGE(*failure);
    return;
  }
  // Reached only with a complete work file, which work_file releases after this call returns.
  SAAREDIR();
}

}  // namespace inv::reports

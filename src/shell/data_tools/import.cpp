// inv import [--set N] [--dry-run] [--skip-bad] [--map COLUMN=FIELD]...
// DIRECTORY|FILE.csv: a folder inv export wrote, or a CSV file of items,
// into an inventory.
#include <charconv>
#include <filesystem>

#include "data/configuration.h"
#include "data/records/invcfg.h"
#include "data/stored_records.h"
#include "import/header_mapping.h"
#include "importer/item_import.h"
#include "importer/set_import.h"
#include "platform/runtime/values/clock.h"
#include "shell/command_line.h"
#include "shell/data_tools/data_tools.h"
#include "shell/data_tools/folder_lock.h"
#include "shell/data_tools/tool_args.h"

namespace inv::shell {

namespace fs = std::filesystem;

// The option names here must agree with the lists given to parse_tool_args in parse_import_args;
// nothing ties the two together.
const std::string_view IMPORT_HELP =
    "Usage: inv [--dir DIRECTORY] import [--set N] [--dry-run] [--skip-bad]\n"
    "                                    [--map COLUMN=FIELD]... DIRECTORY|FILE.csv\n"
    "\n"
    "Brings records into inventory N (default: the one inv opens).\n"
    "\n"
    "A DIRECTORY that inv export wrote (CSV or JSON) brings back every record\n"
    "of its inventory into an inventory that holds none; the files all\n"
    "inventories share (printers, configuration, help pages, colour sets) are\n"
    "taken where the working directory has none of their records. An export\n"
    "of the result is the folder imported.\n"
    "\n"
    "A FILE.csv of items, from a spreadsheet or another program, has its\n"
    "columns mapped by their header names (description, name or item;\n"
    "location or room; type or category; maker, manufacturer or brand; serial;\n"
    "model; purchase date; price or cost; value; quantity; notes, and many\n"
    "more; letter case and spacing do not count). The exports of Homebox and\n"
    "Snipe-IT are recognised by their headers. Dates are ISO 8601 (2024-03-31)\n"
    "or in the order of the regional settings (month/day/year unless set\n"
    "otherwise); amounts take either separator convention where the\n"
    "file's amounts tell which. The locations, types and businesses the file\n"
    "names are made where the inventory lacks them; an item without a\n"
    "location or type goes to \"Unsorted\"; a policy must exist already. Text is\n"
    "stored as it stands and never run, formulas such as =HYPERLINK(...) too.\n"
    "\n"
    "Every row is checked before anything is written. A row that cannot be\n"
    "taken is reported with its line number and why, and then nothing is\n"
    "imported, unless --skip-bad says to take the others. All that is taken\n"
    "is written in one transaction.\n"
    "\n"
    "  --set N              the inventory numbered N\n"
    "  --dry-run            check every row and say what would be written;\n"
    "                       write nothing\n"
    "  --skip-bad           import the rows that can be taken, leave the others\n"
    "  --map COLUMN=FIELD   the file's COLUMN fills FIELD (description,\n"
    "                       location, type, maker, serial, model, source, bank,\n"
    "                       check, invoice, policy, date, date description,\n"
    "                       quantity, value, cost, insured value, notes); none\n"
    "                       leaves the column out; may be given many times\n"
    "\n"
    "Exit status: 0 imported (or, with --dry-run, every row can be), 1 rows\n"
    "refused or the data cannot be read or written, 2 a wrong command line.\n";

namespace {

constexpr std::string_view NAME = "import";

// The other members count only while error is empty. A set of -1 means that no --set was given;
// run_import then puts the configured one in its place.
struct ImportArgs {
  int32_t set = -1;
  bool dry_run = false, skip_bad = false;
  std::vector<importing::ColumnOverride> overrides;
  std::vector<std::string> plain;
  std::string error;
};

ImportArgs parse_import_args(const std::vector<std::string>& args) {
  ToolArgs t = parse_tool_args(args, {"--set"}, {"--map"}, {"--dry-run", "--skip-bad"});
  ImportArgs out;
  out.error = t.error;
  out.plain = t.plain;
  out.dry_run = t.has("--dry-run");
  out.skip_bad = t.has("--skip-bad");
  // Each --map is parsed, but error keeps the first problem met, with one from parse_tool_args
  // ahead of the rest. The value of a faulty override lands in the list too, but run_import stops
  // on the error before it uses the list.
  for (const std::string& value : t.repeated["--map"]) {
    auto o = importing::parse_override(value);
    if (!o.ok() && out.error.empty()) out.error = "--map " + value + ": " + o.error;
    out.overrides.push_back(std::move(o.value));
  }
  if (t.options.count("--set") && out.error.empty()) {
    const std::string& value = t.options["--set"];
    auto r = std::from_chars(value.data(), value.data() + value.size(), out.set);
    // The whole value must be digits: 12 passes, 12a is refused because from_chars stops at the a.
    // 0 is refused as well, where export accepts it.
    if (r.ec != std::errc() || r.ptr != value.data() + value.size() || out.set < 1 || out.set > 99999)
      out.error = "--set needs an inventory number from 1 to 99999, not " + value;
  }
  return out;
}

// What the configuration says: the set inv opens (else 1) and the regional
// settings, whose date order a spreadsheet's dates are read in.
struct Configured {
  int32_t set = 1;
  rt::Formats formats;
};

// One reading of the shared files answers both questions. Without a configuration record the
// defaults stand; with one whose FILID is 0 or less, set stays 1 but the formats are still taken
// from the record.
Configured configured() {
  std::map<std::string, data::StoredFile> shared = data::read_shared(".");
  const data::StoredRecord* cfg = data::configuration_record(shared.at("invcfg"));
  Configured out;
  if (!cfg) return out;
  const auto& record = *static_cast<const data::InvcfgRecord*>(cfg->data());
  if (record.FILID > 0) out.set = record.FILID;
  out.formats = data::configured_formats(record);
  return out;
}

// Works for a type that has judge(), report() and write(); SetImport and ItemImport are both run
// through it. judge() comes first and write() last, so a failed judgement, refused rows without
// --skip-bad and --dry-run all return before write() is called. Each way out prints the report
// once.
template <typename Import>
int run(Import& import, const ImportArgs& a) {
  const bool judged = import.judge();
  const importer::ImportReport& report = import.report();
  auto out = [&] { command_out() << report.text(); };
  if (!judged) {
    out();
    return EXIT_DATA;
  }
  // Comes before the --dry-run test, so a trial run with refused rows returns EXIT_DATA as a real
  // one would, unless --skip-bad is given.
  if (report.refused > 0 && !a.skip_bad) {
    out();
    command_out() << "Nothing was imported: " << importer::count(report.refused, "row is", "rows are")
                  << " refused (--skip-bad imports the others).\n";
    return EXIT_DATA;
  }
  if (a.dry_run) {
    out();
    command_out() << "Nothing was written (--dry-run).\n";
    return 0;
  }
  const bool written = import.write();
  out();
  return written ? 0 : EXIT_DATA;
}

}  // namespace

int run_import(const std::vector<std::string>& args) {
  ImportArgs a = parse_import_args(args);
  if (!a.error.empty()) return usage_error(NAME, a.error);
  if (a.plain.size() != 1) return usage_error(NAME, "give the DIRECTORY or FILE.csv to import");
  const fs::path source = user_path(a.plain[0]);
  std::error_code ec;
  // is_directory answers false for a missing path as well, so such a path goes on to not_a_file,
  // which gives the reason to report.
  const bool folder = fs::is_directory(source, ec);
  if (folder && !a.overrides.empty()) return usage_error(NAME, "--map is for a CSV file of items, not a folder");
  if (!folder) {
    if (std::string why = not_a_file(source); !why.empty()) return data_error(NAME, why);
  }
  // A shared lock lets other copies of the program keep the folder open but keeps a restore out.
  // It has to be held even for --dry-run: export goes on without one in a read-only folder that
  // has no lock file, import does not. Declared before target and the import object, it is let go
  // after both are gone.
  FolderLock lock(".", FolderLock::Kind::Shared);
  if (!lock.held())
    return data_error(NAME, lock.busy() ? "a restore is under way in " + fs::current_path().string() : lock.error());
  const Configured configuration = configured();
  // The configuration is read under the lock, so only now can the -1 be replaced.
  if (a.set < 0) a.set = configuration.set;
  importer::ImportFiles target(".", a.set);
  if (folder) {
    importer::SetImport import(source, target);
    return run(import, a);
  }
  importer::ItemImportSettings settings;
  settings.overrides = a.overrides;
  // Decides how a date such as 03/04/2024 reads: 4 March with the month first, 3 April with the
  // day first.
  settings.date_order = configuration.formats.date_order;
  settings.today = rt::clock().today();
  importer::ItemImport import(source, settings, target);
  return run(import, a);
}

}  // namespace inv::shell

// inv export [--set N] [--format csv|json] DIRECTORY: every record of a set
// and of the shared files, one file per record file.
#include <charconv>
#include <filesystem>

#include "data/configuration.h"
#include "data/databases.h"
#include "data/records/fil.h"
#include "data/records/invcfg.h"
#include "data/stored_records.h"
#include "data/table_text.h"
#include "platform/runtime/os/dos.h"
#include "platform/runtime/os/new_files.h"
#include "platform/runtime/records/reading_only.h"
#include "shell/command_line.h"
#include "shell/data_tools/data_tools.h"
#include "shell/data_tools/export_attachments.h"
#include "shell/data_tools/folder_lock.h"
#include "shell/data_tools/tool_args.h"

namespace inv::shell {

namespace fs = std::filesystem;

// The text is kept by hand: the options are parsed in run_export and the attachment paths are
// built in export_attachments, so a change there needs one here.
const std::string_view EXPORT_HELP =
    "Usage: inv [--dir DIRECTORY] export [--set N] [--format csv|json] DIRECTORY\n"
    "\n"
    "Writes every record of one inventory into DIRECTORY, one file per kind of\n"
    "record: INVEN (items), ROOM (locations), TYPES, INS (policies), DATES\n"
    "(dated tasks), NOTES, COMPANY (businesses), CLAIMS, ITEMLIST (claim items),\n"
    "ATTACH (attached files);\n"
    "and the files all inventories share: FIL (the inventories), PRNCFG\n"
    "(printers), invcfg (configuration), DAD_Help (help pages), LDycm (colour\n"
    "sets). Nothing is left out: every field of every record, notes in full.\n"
    "\n"
    "  --set N        the inventory numbered N (default: the one inv opens)\n"
    "  --format csv   CSV files (RFC 4180, UTF-8), a header row of field names;\n"
    "                 the default\n"
    "  --format json  JSON files, each an array of objects keyed by field name\n"
    "\n"
    "Dates are ISO 8601 (2026-12-21; empty or null for none), amounts exact\n"
    "decimal text, a note its lines joined by line breaks. A text group such as\n"
    "an item's description (DESCRIP) has a column of its own before its parts.\n"
    "The attached files themselves (photos, receipts, documents) are written\n"
    "under DIRECTORY/attachments/, a folder for each record they belong to\n"
    "(INVEN-12/3-front.jpg), each checked against its SHA-256, with their index\n"
    "attachments/ATTACH.csv (or .json): the file, then the fields of ATTACH.\n"
    "DIRECTORY is made when missing; files of the same names are replaced. A\n"
    "relative DIRECTORY is taken from the folder you are in.\n"
    "\n"
    "Exit status: 0 written, 1 the data cannot be read or written, 2 a wrong\n"
    "command line.\n";

namespace {

// The set inv opens: the configuration's, else 1.
int32_t configured_set(const std::map<std::string, data::StoredFile>& shared) {
  // Without a configuration record, or with a FILID of 0 or less, the answer is 1, so the caller
  // gets a positive number in every case. at() throws if the map has no invcfg entry.
  const data::StoredRecord* cfg = data::configuration_record(shared.at("invcfg"));
  if (!cfg) return 1;
  int16_t set = static_cast<const data::InvcfgRecord*>(cfg->data())->FILID;
  return set > 0 ? set : 1;
}

// A set is known by its database file or, failing that, by a FIL record with its number. An error
// from exists() counts as no file, so the FIL records then decide.
bool set_is_known(const std::map<std::string, data::StoredFile>& shared, const fs::path& root, int32_t set) {
  std::error_code ec;
  if (fs::exists(data::set_database_file(root, set), ec)) return true;
  for (const data::StoredRecord& r : shared.at("FIL").records)
    if (static_cast<const data::FilRecord*>(r.data())->FILID == set) return true;
  return false;
}

}  // namespace

int run_export(const std::vector<std::string>& args) {
  constexpr std::string_view name = "export";
  // The arguments are judged in full before the lock is taken or a folder made, so a wrong command
  // line changes nothing on disk.
  ToolArgs a = parse_tool_args(args, {"--set", "--format"});
  if (!a.error.empty()) return usage_error(name, a.error);
  if (a.plain.size() != 1) return usage_error(name, "give the DIRECTORY to write into");
  std::string format = a.options.count("--format") ? a.options["--format"] : "csv";
  if (format != "csv" && format != "json") return usage_error(name, "--format is csv or json, not " + format);
  // -1 stands for no --set. The range check below refuses negative numbers, so it cannot come from
  // the command line.
  int32_t set = -1;
  if (a.options.count("--set")) {
    const std::string& t = a.options["--set"];
    auto r = std::from_chars(t.data(), t.data() + t.size(), set);
    // from_chars stops at the first character that is no digit, so its end pointer must be the end
    // of the text: 12 passes, 12x stops after the 2 and is refused, and so are an empty value and
    // a number too large for int32_t.
    if (r.ec != std::errc() || r.ptr != t.data() + t.size() || set < 0 || set > 99999)
      return usage_error(name, "--set needs an inventory number from 0 to 99999, not " + t);
  }
  fs::path target = user_path(a.plain[0]);
  std::error_code ec;
  if (fs::exists(target, ec) && !fs::is_directory(target, ec))
    return data_error(name, target.string() + " is a file, not a folder: give the folder to write into");

  // Locals end in reverse order, so reading ends before the lock is let go, on the error returns
  // too.
  FolderLock lock;
  if (std::string why = lock_for_reading(lock); !why.empty()) return data_error(name, why);
  rt::ReadingOnly reading;
  std::map<std::string, data::StoredFile> shared = data::read_shared(".");
  if (set < 0) set = configured_set(shared);
  // Asked before the target is made, so a wrong --set leaves no empty folder behind.
  if (!set_is_known(shared, ".", set))
    return data_error(name, "there is no inventory numbered " + std::to_string(set) + " in " +
                                fs::current_path().string());

  if (int e = rt::make_private_folders(target); e != 0)
    return data_error(name, target.string() + ": " + rt::dos_error_text(e));
  // Each database read as of one moment, a record at a time.
  std::size_t records = 0;
  std::unique_ptr<data::ReadTogether> together;
  fs::path held;
  for (const data::CatalogFile& f : data::record_catalog()) {
    fs::path database = data::database_file(f, ".", set);
    // Neighbouring catalog files that live in the same database share one ReadTogether and so show
    // one moment of it. A change of database ends the old one first: a plain assignment would make
    // the new one while the old was still open. A database that came back later in the catalog
    // would be read as of a new moment.
    if (!together || held != database) {
      together.reset();
      together = std::make_unique<data::ReadTogether>(database);
      held = database;
    }
    fs::path path = target / (f.label() + "." + format);
    rt::PrivateFile out(path);
    data::TableText table(f, format == "json");
    out.write(table.head());
    data::StoredFile read = data::each_stored_record(f, database, [&](int32_t, const data::RecordBuffer& r) {
      out.write(table.row(r.data()));
      ++records;
    });
    // A read that fails partway may already have written rows to out, so the error is looked at
    // before the tail and the commit. Record files committed in earlier turns of the loop stay in
    // the target.
    if (read.error) return data_error(name, f.label() + ": " + read.error_text);
    out.write(table.tail());
    if (int e = out.commit(); e != 0) return data_error(name, path.string() + ": " + rt::dos_error_text(e));
  }
  together.reset();
  const ExportedAttachments attached =
      export_attachments(data::set_database_file(".", set), target, format == "json");
  if (!attached.error.empty()) return data_error(name, attached.error);
  command_out() << "inv export: inventory " << set << " and the shared files: " << data::record_catalog().size()
            << " files, " << records << " records, " << attached.files << " attached files in " << target.string()
            << "\n";
  return 0;
}

}  // namespace inv::shell

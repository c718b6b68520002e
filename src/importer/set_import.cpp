/*
 * Brings a folder holding one CSV or JSON file per catalogue entry back into a set. judge()
 * settles the format, insists that the set's own files hold no records and tries each row's cells
 * on a scratch buffer; taken_ then lists the files to store with their refused lines. write()
 * reads those files again and stores them, the attachments and the set's entry in FIL in one
 * transaction. It relies on json_ and taken_, so it must follow a judge() that returned true on
 * the same object.
 */
#include "importer/set_import.h"

#include "data/records/attach.h"
#include "importer/exported_rows.h"
#include "platform/runtime/records/record_file.h"

namespace inv::importer {

namespace fs = std::filesystem;

namespace {

fs::path file_of(const fs::path& folder, const data::CatalogFile& f, bool json) {
  return folder / (f.label() + (json ? ".json" : ".csv"));
}

// Stops at the first file that is not there, in catalogue order, and gives its name through
// `missing` when the caller wants it.
bool all_there(const fs::path& folder, bool json, std::string* missing = nullptr) {
  std::error_code ec;
  for (const data::CatalogFile& f : data::record_catalog())
    if (!fs::is_regular_file(file_of(folder, f, json), ec)) {
      if (missing) *missing = file_of(folder, f, json).filename().string();
      return false;
    }
  return true;
}

// Whether the target file holds a record.
bool holds_records(ImportFiles& target, const std::string& label) {
  if (!target.present(label)) return false;
  rt::RecordFile& f = target.file(label);
  // Asks for the first record after position 0; an error means there is none.
  f.get_after(0);
  return f.error() == 0;
}

}  // namespace

bool is_export_folder(const fs::path& folder) { return all_there(folder, false) || all_there(folder, true); }

SetImport::SetImport(fs::path folder, ImportFiles& target) : folder_(std::move(folder)), target_(target) {}

bool SetImport::judge(const std::function<bool(int64_t, int64_t)>& progress) {
  const bool csv = all_there(folder_, false), json = all_there(folder_, true);
  // Equal means both formats are complete or neither is. Only in the second case does the call
  // below find a missing name, and it looks among the CSV names.
  if (csv == json) {
    std::string missing;
    all_there(folder_, false, &missing);
    report_.readable = false;
    report_.say(csv ? folder_.string() + " holds both CSV and JSON files: import one format at a time (move the others away)"
                    : folder_.string() + " is not a folder inv export wrote: " + missing + " is missing");
    return false;
  }
  json_ = json;
  report_.say("A folder inv export wrote (" + std::string(json ? "JSON" : "CSV") + "), into inventory " +
              std::to_string(target_.set()) + ":");
  for (const data::CatalogFile& f : data::record_catalog()) {
    // The set's files are tested before a row is read, so a set in use is turned down without
    // going through the whole folder.
    if (f.place == data::Place::Set && holds_records(target_, f.label())) {
      report_.readable = false;
      report_.say("Inventory " + std::to_string(target_.set()) + " is not empty (" + f.label() +
                  " holds records): a folder is imported into an inventory that holds none (--set N)");
      return false;
    }
  }
  std::vector<std::optional<std::string>> cells;
  for (const data::CatalogFile& f : data::record_catalog()) {
    // A shared file that already holds records is not put in taken_, so write() leaves it alone as
    // well.
    if (f.place != data::Place::Set && holds_records(target_, f.label())) {
      report_.say("  " + f.label() + ": kept as the working directory has it");
      continue;
    }
    Taken t{&f, file_of(folder_, f, json_)};
    ExportedRows rows(f, t.path, json_);
    // Cells are tried on this buffer and not on the target file's, so judging changes nothing in
    // the target.
    std::unique_ptr<data::RecordBuffer> scratch = f.make_buffer();
    const std::string name = t.path.filename().string();
    for (ExportedRows::Got got; (got = rows.next(cells)) != ExportedRows::Got::End;) {
      if (got == ExportedRows::Got::Fatal) {
        report_.readable = false;
        report_.say(name + " line " + std::to_string(rows.line()) + ": " + rows.why());
        return false;
      }
      ++report_.rows;
      if (progress && !progress(static_cast<int64_t>(report_.rows), -1)) {
        report_.readable = false;
        report_.say("Stopped: nothing was imported.");
        return false;
      }
      auto refuse = [&](const std::string& why) {
        t.refused.insert(rows.line());
        report_.refuse(name + " line " + std::to_string(rows.line()), why);
      };
      if (got == ExportedRows::Got::Bad) {
        refuse(rows.why());
        continue;
      }
      for (std::size_t c = 0; c < cells.size(); ++c) {
        std::string why = data::take_cell(f, rows.columns()[c], cells[c], scratch->data());
        if (why.empty()) continue;
        refuse(rows.columns()[c].name + " " + why);
        // One refusal per row is enough: going on would count the same row again for its next bad
        // cell.
        break;
      }
      // The loop above marks a bad row only by its line in t.refused, so that is what tells
      // whether the row is taken.
      if (!t.refused.count(rows.line())) {
        ++t.rows;
        ++report_.taken;
      }
    }
    report_.say("  " + f.label() + ": " + count(t.rows, "record", "records"));
    taken_.push_back(std::move(t));
  }
  return attached_.judge(folder_, json_, report_);
}

bool SetImport::write(const std::function<bool(int64_t, int64_t)>& progress) {
  int64_t total = 0, done = 0;
  for (const Taken& t : taken_) total += static_cast<int64_t>(t.rows);
  rt::Transaction transaction;
  std::vector<std::optional<std::string>> cells;
  auto failed = [&](const std::string& why) {
    report_.say("Nothing was imported: " + why);
    return false;
  };
  if (progress && !progress(0, total)) return failed("stopped");
  for (const Taken& t : taken_) {
    // A file without rows to take is passed over, so it is not created either.
    if (t.rows == 0) continue;
    rt::RecordFile& file = target_.file(t.file->label());
    // The kit's files too, which the program itself never makes empty.
    file.open();
    // Only a missing file is created and opened again; other errors, and a failure of this second
    // attempt, end the import at the check below.
    if (file.error() == rt::error_code::FILE_NOT_FOUND) {
      file.create();
      file.open();
    }
    if (file.error() != 0) return failed(file.error_text());
    ExportedRows rows(*t.file, t.path, json_);
    for (ExportedRows::Got got; (got = rows.next(cells)) != ExportedRows::Got::End;) {
      if (got == ExportedRows::Got::Fatal) return failed(t.path.filename().string() + " changed while it was imported");
      // Skips what judge() refused, matched by line number.
      if (got == ExportedRows::Got::Bad || t.refused.count(rows.line())) continue;
      file.clear();
      // These cells fitted the scratch buffer in judge(), so one that fails now shows that the
      // file has changed since.
      for (std::size_t c = 0; c < cells.size(); ++c)
        if (!data::take_cell(*t.file, rows.columns()[c], cells[c], file.buffer()).empty())
          return failed(t.path.filename().string() + " changed while it was imported");
      // judge() tries cells and does not compare keys between rows, so a duplicate key first shows
      // up here; it ends the import and is not treated as a refused row.
      file.add();
      if (file.error() != 0)
        return failed(t.path.filename().string() + " line " + std::to_string(rows.line()) + ": " +
                      (rt::is_duplicate_key(file.error()) ? "its key holds the value of another record"
                                                          : file.error_text()));
      if (++done; progress && !progress(done, total)) return failed("stopped");
    }
  }
  // Attachments come after the records but before the commit, so a failure here undoes the records
  // too.
  if (attached_.count() > 0) {
    rt::Contents contents(target_.file(data::AttachRecord::layout.label));
    std::string why;
    if (!attached_.store(contents, why)) return failed(why);
  }
  // Comes after the files because FIL may itself have been filled from the folder; list_set() adds
  // an entry only if the set still has none.
  if (!target_.list_set()) return failed(target_.file("FIL").error_text());
  transaction.commit();
  if (!transaction.committed()) return failed(rt::error_text(transaction.error()));
  report_.written = true;
  report_.say("Imported: " + count(static_cast<std::size_t>(total), "record", "records") + " into inventory " +
              std::to_string(target_.set()));
  return true;
}

}  // namespace inv::importer

#pragma once
// A folder that inv export wrote, brought back: every record of the nine
// files of a set into a set that holds none, and the shared files (the
// inventories, printers, configuration, help pages, colour sets) into a
// working directory that holds none of their records (a folder it keeps
// its own are left as they are), with the files attached to its records.
// Every row of every file, and every attached file, is read and checked
// first; then everything is written in one transaction, so an export of the
// result is the folder imported.
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "importer/attached_files.h"
#include "importer/import_files.h"
#include "importer/import_report.h"

namespace inv::importer {

// The folder holds what inv export writes: every file of the record catalog
// as CSV or JSON.
bool is_export_folder(const std::filesystem::path& folder);

class SetImport {
 public:
  SetImport(std::filesystem::path folder, ImportFiles& target);

  // Reads every file through and checks every row: false when nothing can
  // be imported (the target set holds records, a file is missing or not
  // export's, progress(n, -1) stopped it after n rows). The report says
  // what was found.
  bool judge(const std::function<bool(int64_t, int64_t)>& progress = {});
  // Writes what judge() found good (refused rows left out), in one
  // transaction; progress(n, m) may stop it (nothing is kept then). False
  // with the reason in the report when nothing was written.
  bool write(const std::function<bool(int64_t, int64_t)>& progress = {});

  const ImportReport& report() const { return report_; }

 private:
  struct Taken {
    const data::CatalogFile* file;
    std::filesystem::path path;
    std::size_t rows = 0;
    std::set<long> refused = {};  // lines
  };

  std::filesystem::path folder_;
  ImportFiles& target_;
  bool json_ = false;
  std::vector<Taken> taken_;
  AttachedFiles attached_;
  ImportReport report_;
};

}  // namespace inv::importer

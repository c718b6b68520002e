/*
 * Builds one table that ties each subcommand's name and usage texts to the function that runs it,
 * and hands it out read-only.
 */
#include "shell/subcommands.h"

#include "shell/data_tools/data_tools.h"

namespace inv::shell {

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference. Values go by position: restore and import stop after their help text, which leaves
// the sixth member at its default.
const std::vector<Subcommand>& subcommands() {
  // One entry per subcommand: {name, arguments, summary, run, help}.
  static const std::vector<Subcommand> table = {
      {"export", "[--set N] [--format csv|json] DIRECTORY", "every record of an inventory as CSV or JSON files",
       run_export, EXPORT_HELP, "export"},
      {"backup", "[FILE]", "one archive of everything the working directory keeps", run_backup, BACKUP_HELP,
       "back up"},
      {"restore", "FILE", "the working directory as a backup holds it, the replaced files kept", run_restore,
       RESTORE_HELP},
      {"check", "[--repair]", "the databases' structure and the data's invariants", run_check, CHECK_HELP, "check"},
      {"dossier", "[--set N] [--location NAME | --policy TYPE | --claim N] [--full-size] FILE.pdf",
       "the insurance dossier: the items with their photos and receipts as one PDF", run_dossier, DOSSIER_HELP,
       "write a dossier of"},
      {"import", "[--set N] [--dry-run] [--skip-bad] [--map COLUMN=FIELD]... DIRECTORY|FILE.csv",
       "a folder inv export wrote, or a spreadsheet of items, into an inventory", run_import, IMPORT_HELP},
  };
  return table;
}

}  // namespace inv::shell

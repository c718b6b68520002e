#pragma once
// The data subcommands: export, backup, restore, check, dossier and import, each run in the
// working directory with the arguments after its name; and the safety copy
// the full-screen program takes at start-up.
#include <string>
#include <string_view>
#include <vector>

namespace inv::shell {

int run_export(const std::vector<std::string>& args);
int run_backup(const std::vector<std::string>& args);
int run_restore(const std::vector<std::string>& args);
int run_check(const std::vector<std::string>& args);
int run_dossier(const std::vector<std::string>& args);
int run_import(const std::vector<std::string>& args);

extern const std::string_view EXPORT_HELP;
extern const std::string_view BACKUP_HELP;
extern const std::string_view RESTORE_HELP;
extern const std::string_view CHECK_HELP;
extern const std::string_view DOSSIER_HELP;
extern const std::string_view IMPORT_HELP;

}  // namespace inv::shell

#pragma once
// The files of a working directory that the program keeps, by the names a
// backup gives them: the databases (each set's and the shared one under
// DATA/, the help pages DAD_HELP.dat, the colour sets LDycm.dat) and the
// plain files (the help window text ZUL.HLP, the documents under zuldoc/,
// the ports file ports.txt). Report work files, the lock file, the safety
// copies and anything a user put there are not the program's to keep.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace inv::shell {

struct KeptFile {
  std::string name;            // '/'-separated, as spelled here: "DATA/SET00001.db"
  std::filesystem::path path;  // where it lies in the working directory
  bool database = false;
};

// Those present in the working directory root, databases first.
std::vector<KeptFile> kept_files(const std::filesystem::path& root);

// Whether a backup may hold a file of that name; database tells which kind.
// Anything else in an archive is refused.
bool kept_name(std::string_view name, bool* database = nullptr);

// The folders kept files lie in ("DATA", "zuldoc"), and the top-level
// entries a restore replaces: those folders and the files beside them.
const std::vector<std::string>& kept_folders();
std::vector<std::string> kept_entries();

}  // namespace inv::shell

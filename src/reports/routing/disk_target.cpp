#include "reports/routing/disk_target.h"

#include <cstdlib>
#include <utility>
#include <vector>

#include "data/folder_names.h"
#include "platform/kit/file_manager.h"
#include "platform/kit/help.h"
#include "platform/kit/kit_files.h"
#include "platform/kit/start_and_end.h"
#include "platform/runtime/os/paths.h"
#include "platform/runtime/os/regular_files.h"
#include "platform/runtime/values/strings.h"
#include "reports/routing/ports.h"
#include "resources/resources.h"

namespace inv::reports {

namespace fs = std::filesystem;

namespace {

std::string trimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return std::string(s);
}

// weakly_canonical follows links in the part of the path that exists and keeps the rest, so a file
// not yet created can be resolved too. If that fails, the path is tidied by its text alone.
fs::path resolved(const fs::path& p) {
  std::error_code ec;
  fs::path r = fs::weakly_canonical(fs::absolute(p, ec), ec);
  return ec ? fs::absolute(p, ec).lexically_normal() : r;
}

// A name to compare with many others, resolved once.
struct Candidate {
  explicit Candidate(fs::path p) : path(std::move(p)), real(resolved(path)) {}
  // The order counts: real is computed from path, which must be initialized first because p has
  // been moved from.
  fs::path path, real;
};

bool same_file(const Candidate& a, const fs::path& b) {
  std::error_code ec;
  // This also catches hard links, but needs files that exist; comparing resolved names covers
  // those that do not.
  if (fs::equivalent(a.path, b, ec)) return true;
  return a.real == resolved(b);
}

// Compares folder by folder, not by characters: /w/DATA2/x is not inside /w/DATA, though the text
// begins the same. The folder itself counts as inside.
bool inside(const Candidate& p, const fs::path& folder) {
  const fs::path f = resolved(folder);
  const fs::path& r = p.real;
  auto fi = f.begin(), ri = r.begin();
  for (; fi != f.end(); ++fi, ++ri)
    if (ri == r.end() || *fi != *ri) return false;
  return true;
}

// The program's own files in the working directory, by the names it uses:
// those it has open now, and those it keeps there whether or not it runs (a
// subcommand judges a name without any file open).
std::vector<fs::path> own_files() {
  std::vector<fs::path> files;
  auto database = [&files](const std::string& p) {
    for (const char* side : {"", "-wal", "-shm", "-journal"}) files.emplace_back(p + side);
  };
  for (const kit::KnownFile& k : kit::known_files())
    if (k.file) database(k.file->path());
  database(kit::help_pages_file().path());
  database(kit::colour_file().path());
  database(rt::dos_path("DAD_HELP.dat"));
  database(rt::dos_path("LDycm.dat"));
  const std::string& window = kit::help_window_file();
  files.push_back(rt::dos_path(window.empty() ? "ZUL.HLP" : window));
  files.emplace_back(PORTS_FILE);
  files.emplace_back(data::LOCK_FILE);
  for (const auto& r : resources::all()) files.push_back(rt::dos_path(r.path));
  const std::string work = rt::clip(kit::report_work_file());
  if (!work.empty()) files.push_back(rt::dos_path(work));
  return files;
}

}  // namespace

DiskTarget disk_target(std::string_view typed, const std::string& source) {
  DiskTarget t;
  t.name = trimmed(typed);
  std::string name = t.name;
  for (char& c : name)
    if (c == '\\') c = '/';
  if (name == "~" || name.starts_with("~/")) {
    const char* home = std::getenv("HOME");
    if (home && *home) name = std::string(home) + name.substr(1);
  }
  t.path = name;
  t.pdf = rt::equal_nocase(t.path.extension().string(), ".pdf");
  if (name.empty()) {
    t.refusal = "Give the name of the file to copy to.";
    return t;
  }
  std::error_code ec;
  if (name.back() == '/' || fs::is_directory(t.path, ec)) {
    t.refusal = t.name + " is a folder: give the name of a file.";
    return t;
  }
  // A device or a named pipe is never replaced by a file, nor written to.
  if (const char* other = rt::not_a_file(t.path)) {
    t.refusal = t.name + " is " + other + ": give the name of a file.";
    return t;
  }
  t.refusal = own_file_refusal(t.path, t.name, source);
  return t;
}

std::string own_file_refusal(const fs::path& path, const std::string& shown, const std::string& source) {
  // The program finds its own files without regard to letter case: a name
  // that it would take for one of them is refused as well.
  const Candidate as_typed(path), as_program_reads(rt::dos_path(path.string()));
  auto is = [&](const fs::path& p) { return same_file(as_typed, p) || same_file(as_program_reads, p); };
  if (!source.empty() && is(rt::dos_path(source))) return shown + " is the file being copied: give another name.";
  bool own = false;
  for (const fs::path& folder : {rt::dos_path("DATA"), rt::dos_path(data::SAFETY_FOLDER)})
    own = own || inside(as_typed, folder) || inside(as_program_reads, folder);
  for (const fs::path& p : own_files()) own = own || is(p);
  return own ? shown + " is one of the program's own files: give another name." : std::string();
}

}  // namespace inv::reports

#include "shell/data_tools/kept_files.h"

#include <algorithm>
#include <cctype>

#include "data/databases.h"
#include "data/record_catalog.h"
#include "platform/runtime/os/paths.h"
#include "platform/runtime/records/server_choice.h"
#include "platform/runtime/records/whole_database.h"
#include "reports/routing/ports.h"
#include "resources/resources.h"

namespace inv::shell {

namespace {

namespace fs = std::filesystem;

// The databases of their own in the working directory (help pages, colour sets).
const std::vector<std::string>& kit_databases() {
  // Built once, on the first call, so the reference handed out stays good for the rest of the run.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> kit;
    for (const data::CatalogFile& f : data::record_catalog())
      if (f.place == data::Place::Kit) kit.push_back(f.kit_file);
    return kit;
  }();
  return names;
}

// The plain files: the help window text, the ports file, the documents.
std::vector<std::string> plain_names() {
  std::vector<std::string> names = {"ZUL.HLP", reports::PORTS_FILE};
  for (const auto& r : resources::all())
    if (r.path.starts_with("zuldoc/")) names.emplace_back(r.path);
  return names;
}

bool set_database_name(std::string_view name) {
  constexpr std::string_view head = "DATA/SET", tail = ".db";
  // The length is fixed at 8 + 5 + 3 = 16 characters: DATA/SET00001.db passes, DATA/SET1.db and
  // DATA/SET00001.db-wal do not.
  if (name.size() != head.size() + 5 + tail.size() || !name.starts_with(head) || !name.ends_with(tail)) return false;
  std::string_view digits = name.substr(head.size(), 5);
  return std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); });
}

// A regular file, or a link to one: the program reads through links, so a
// backup must too, or a database kept elsewhere would be left out unsaid.
bool regular(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(fs::status(p, ec));
}

}  // namespace

std::vector<KeptFile> kept_files(const fs::path& root) {
  std::vector<KeptFile> out;
  rt::Failure ignored;
  const std::vector<std::string> on_server = rt::server_databases(ignored);
  auto add = [&](const std::string& name, bool database) {
    fs::path p = rt::dos_path((root / name).string());
    // A database on the server is there when the server holds it.
    if (database && rt::on_server(p.string())) {
      if (std::find(on_server.begin(), on_server.end(), name) != on_server.end()) out.push_back({name, p, database});
      return;
    }
    if (regular(p)) out.push_back({name, p, database});
  };
  for (int32_t set : data::sets_on_disk(root)) add(data::set_database_relative(set), true);
  add(data::SHARED_DATABASE_RELATIVE, true);
  for (const std::string& n : kit_databases()) add(n, true);
  for (const std::string& n : plain_names()) add(n, false);
  return out;
}

bool kept_name(std::string_view name, bool* database) {
  bool db = set_database_name(name) || name == data::SHARED_DATABASE_RELATIVE ||
            std::find(kit_databases().begin(), kit_databases().end(), name) != kit_databases().end();
  std::vector<std::string> plain = plain_names();
  bool ok = db || std::find(plain.begin(), plain.end(), name) != plain.end();
  // Written on a refusal too, where it is false.
  if (database) *database = db;
  return ok;
}

const std::vector<std::string>& kept_folders() {
  static const std::vector<std::string> folders = {"DATA", "zuldoc"};
  return folders;
}

std::vector<std::string> kept_entries() {
  std::vector<std::string> entries = {"DATA"};
  for (const std::string& n : kit_databases()) {
    entries.push_back(n);
    // SQLite's side files have to leave together with their database: an old -wal left behind
    // would lie beside the restored file of the same name.
    entries.push_back(n + "-wal");
    entries.push_back(n + "-shm");
  }
  // A name with a slash lies under zuldoc, which moves as a whole.
  for (const std::string& n : plain_names())
    if (n.find('/') == std::string::npos) entries.push_back(n);
  entries.push_back("zuldoc");
  return entries;
}

}  // namespace inv::shell

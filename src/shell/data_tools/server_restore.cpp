/*
 * Replaces the inventory on a database server with the databases of an unpacked backup. The
 * constructor lists what is there and takes the sets for itself, keep copies the present databases
 * to files, stage loads the new ones under temporary names, and put_in_place exchanges the two
 * groups in one call. A refusal by the constructor must be checked before the other steps; the
 * destructor drops whatever is still staged.
 */
#include "shell/data_tools/server_restore.h"

#include <algorithm>
#include <system_error>

#include "data/database_copy.h"
#include "platform/runtime/records/record_file.h"
#include "platform/runtime/records/whole_database.h"
#include "shell/data_tools/kept_files.h"

namespace inv::shell {

namespace fs = std::filesystem;

namespace {

// SET00001.db is staged as DATA/RESTORING-SET00001.db; the constructor knows leftovers by this
// prefix.
constexpr const char* STAGED_PREFIX = "DATA/RESTORING-";

std::string why(const rt::Failure& f) { return f.detail.empty() ? rt::error_text(f.code) : f.detail; }

}  // namespace

ServerRestore::ServerRestore() {
  rt::Failure f;
  std::vector<std::string> on_server = rt::server_databases(f);
  if (f.code) {
    refused_ = why(f);
    return;
  }
  // Dropped after the holds are taken: a restore still at work that holds one of these sets stops
  // this one first, so its staged databases stay.
  std::vector<std::string> left_over;
  for (const std::string& name : on_server) {
    bool database = false;
    if (kept_name(name, &database) && database)
      present_.push_back(name);
    else if (name.starts_with(STAGED_PREFIX))
      left_over.push_back(name);
  }
  for (const std::string& name : present_) {
    if (!name.starts_with("DATA/SET")) continue;
    auto hold = rt::lock_database_use(name, rt::UseLock::Kind::Alone, 0, f);
    if (!hold) {
      refused_ = f.code == rt::error_code::RECORD_HELD ? name + " on the server is open in a copy of inv; end it first"
                                                       : name + " on the server: " + why(f);
      return;
    }
    // Kept in the object, so the sets stay held from this check through the exchange.
    holds_.push_back(std::move(hold));
  }
  // What a restore cut short left behind.
  if (!left_over.empty())
    if (rt::Failure g = rt::replace_server_databases(left_over, {}); g.code) refused_ = why(g);
}

ServerRestore::~ServerRestore() {
  std::vector<std::string> staged;
  for (const auto& [name, place] : staged_) staged.push_back(name);
  if (!staged.empty()) rt::replace_server_databases(staged, {});
}

std::string ServerRestore::keep(const fs::path& keep) const {
  std::error_code ec;
  if (!present_.empty()) fs::create_directories(keep / "DATA", ec);
  if (ec) return (keep / "DATA").string() + ": " + ec.message();
  for (const std::string& name : present_)
    if (rt::Failure f = data::copy_database_records(name, (keep / name).string()); f.code)
      return name + " on the server cannot be kept: " + why(f);
  return "";
}

std::string ServerRestore::stage(const fs::path& staged_data) {
  std::error_code ec;
  std::vector<fs::path> files;
  // The databases alone: their logs are SQLite's own.
  for (fs::directory_iterator it(staged_data, ec), end; !ec && it != end; it.increment(ec)) {
    bool database = false;
    if (kept_name("DATA/" + it->path().filename().string(), &database) && database) files.push_back(it->path());
  }
  // Directory order is unspecified; sorting makes the order of copying repeatable.
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    const std::string place = "DATA/" + file.filename().string();
    const std::string name = STAGED_PREFIX + file.filename().string();
    // Noted before the copy, so that the destructor also drops one that failed halfway.
    staged_.emplace_back(name, place);
    if (rt::Failure f = data::copy_database_records(file.string(), name); f.code)
      return place + " cannot be put on the server: " + why(f);
  }
  return "";
}

std::string ServerRestore::put_in_place() {
  if (rt::Failure f = rt::replace_server_databases(present_, staged_); f.code)
    return "the server's inventory could not be replaced: " + why(f);
  // The staged databases now stand under their final names, so the destructor must find nothing to
  // drop.
  staged_.clear();
  return "";
}

}  // namespace inv::shell

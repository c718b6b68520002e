#pragma once
// A restore onto the chosen server: the databases a checked backup holds go
// there in place of the inventory the server holds, each first copied record
// for record under a name of its own, then all put in place in one
// transaction. The inventory they replace is kept first as the SQLite files
// of a working directory's DATA folder, so that backing that folder up and
// restoring it onto the server undoes the restore.
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/runtime/records/backend.h"

namespace inv::shell {

class ServerRestore {
 public:
  // Holds every inventory on the server alone for as long as it lasts:
  // refused() says why not (a copy of inv works in one).
  ServerRestore();
  // Databases copied onto the server and not put in place are removed.
  ~ServerRestore();
  ServerRestore(const ServerRestore&) = delete;
  ServerRestore& operator=(const ServerRestore&) = delete;

  const std::string& refused() const { return refused_; }
  bool holds_inventory() const { return !present_.empty(); }
  // The server's inventory as SQLite files in keep/DATA: "" or what went wrong.
  std::string keep(const std::filesystem::path& keep) const;
  // Copies each database of a backup's DATA folder onto the server under a
  // name of its own: "" or what went wrong.
  std::string stage(const std::filesystem::path& staged_data);
  // The databases staged in place of those the server holds, at once: "" or
  // what went wrong (the server as it was then).
  std::string put_in_place();

 private:
  std::vector<std::unique_ptr<rt::UseLock>> holds_;
  std::vector<std::string> present_;                          // "DATA/SET00001.db", ...
  std::vector<std::pair<std::string, std::string>> staged_;  // the name it was copied to, its place
  std::string refused_;
};

}  // namespace inv::shell

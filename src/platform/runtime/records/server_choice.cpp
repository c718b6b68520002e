/*
 * Keeps one connection string for the whole process and decides from it whether a database path
 * belongs on the server. While the string is empty, on_server answers false for every path, so
 * choose_server has to run first.
 */
#include "platform/runtime/records/server_choice.h"

#include <cctype>
#include <filesystem>

#include "platform/runtime/records/postgres/connection.h"

namespace inv::rt {

namespace {

std::string& server() {
  static auto* s = new std::string;
  return *s;
}

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

void choose_server(const std::string& conninfo) {
  // Connections kept for reuse are of the server chosen before.
  if (conninfo != server()) pg::close_idle_connections();
  server() = conninfo;
}
const std::string& chosen_server() { return server(); }
bool server_chosen() { return !server().empty(); }

bool on_server(const std::string& database) {
  if (!server_chosen() || database.empty()) return false;
  namespace fs = std::filesystem;
  std::error_code ec;
  // Normalised by its text alone, without following links: in /srv/inv, "DATA/../data/a.db" gives
  // the folder /srv/inv/data, which passes. The folder's name is compared without case, its parent
  // exactly.
  fs::path p = fs::absolute(fs::path(database), ec).lexically_normal();
  if (ec) return false;
  fs::path folder = p.parent_path();
  fs::path here = fs::current_path(ec);
  if (ec) return false;
  return lower(folder.filename().string()) == "data" && folder.parent_path() == here.lexically_normal();
}

std::string server_schema(const std::string& database) {
  return lower(std::filesystem::path(database).stem().string());
}

// Undoes server_schema only for upper-case names: "DATA/Set1.db" becomes set1, then
// "DATA/SET1.db".
std::string server_database_path(const std::string& schema) { return "DATA/" + upper(schema) + ".db"; }

}  // namespace inv::rt

// Which backend keeps a database: the chosen server for the inventory's
// databases once one is chosen (server_choice.h), SQLite for every other.
#include "platform/runtime/records/backend.h"
#include "platform/runtime/records/backends.h"
#include "platform/runtime/records/server_choice.h"

namespace inv::rt {

Backend& backend_for(const std::string& database) {
  return on_server(database) ? pg::server_backend() : sqlite::sqlite_backend();
}

std::vector<Backend*> every_backend() { return {&sqlite::sqlite_backend(), &pg::server_backend()}; }

}  // namespace inv::rt

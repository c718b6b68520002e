#pragma once
// Where the inventory's databases live: in the working directory's DATA
// folder (SQLite, the default) or, once a server is chosen (inv --server,
// INV_SERVER), on a PostgreSQL server, one schema per database named after
// its file ("DATA/SET00001.db" is the schema set00001, "DATA/SHARED.db"
// shared). The kit's own databases in the working directory (help pages,
// colour sets), copies in other folders and the safety copies stay SQLite
// files wherever a server is chosen.
#include <string>
#include <vector>

namespace inv::rt {

// A libpq connection string or URI; empty: no server. Kept in memory only.
void choose_server(const std::string& conninfo);
const std::string& chosen_server();
bool server_chosen();

// Whether the database named by a path lies on the chosen server: it is in
// the DATA folder of the working directory (the current directory).
bool on_server(const std::string& database);
// The schema that holds a database on the server: its file name without the
// extension, in lower case.
std::string server_schema(const std::string& database);
// The path a schema stands for in the working directory: "DATA/SET00001.db".
std::string server_database_path(const std::string& schema);

}  // namespace inv::rt

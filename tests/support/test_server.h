#pragma once
// The throw-away PostgreSQL server of a test run (tests/server): when the
// test runs against it (INV_TEST_SERVER_FILE names the file that holds its
// connection string), each working directory a test makes gets a database
// of its own there, chosen as the inventory's server while it lasts and
// dropped after; the programs the test starts get it as INV_SERVER.
#include <optional>
#include <string>

namespace inv::test {

// The connection string of the run's server, empty when the test runs on SQLite.
const std::string& test_server();
bool on_test_server();

class ServerDatabase {
 public:
  ServerDatabase();  // nothing when the test runs on SQLite
  ~ServerDatabase();
  ServerDatabase(const ServerDatabase&) = delete;
  ServerDatabase& operator=(const ServerDatabase&) = delete;
  // The connection string of this database; empty on SQLite.
  const std::string& conninfo() const { return conninfo_; }

 private:
  std::string name_;
  std::string conninfo_;
  std::string previous_;
  std::optional<std::string> previous_env_;
};

// Runs one statement on the run's server (its maintenance database): "" or the error.
std::string server_command(const std::string& conninfo, const std::string& sql);

}  // namespace inv::test

/*
 * Gives a test its own PostgreSQL database and makes it the chosen server, or does nothing when no
 * server is configured. The constructor creates the database and switches the process and
 * INV_SERVER to it; the destructor switches both back, then drops it. Lifetimes must nest, since
 * each object restores what it found.
 */
#include "support/test_server.h"

#include <libpq-fe.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>

#include "platform/runtime/records/server_choice.h"

namespace inv::test {

const std::string& test_server() {
  // Read once per process, so later changes to the variable or the file have no effect.
  static const std::string conninfo = [] {
    const char* file = std::getenv("INV_TEST_SERVER_FILE");
    std::string text;
    if (file && *file) std::getline(std::ifstream(file), text);
    return text;
  }();
  return conninfo;
}

bool on_test_server() { return !test_server().empty(); }

std::string server_command(const std::string& conninfo, const std::string& sql) {
  PGconn* c = PQconnectdb(conninfo.c_str());
  std::string error;
  if (PQstatus(c) != CONNECTION_OK) {
    error = PQerrorMessage(c);
  } else {
    PGresult* r = PQexec(c, sql.c_str());
    if (PQresultStatus(r) != PGRES_COMMAND_OK && PQresultStatus(r) != PGRES_TUPLES_OK) error = PQerrorMessage(c);
    PQclear(r);
  }
  PQfinish(c);
  return error;
}

ServerDatabase::ServerDatabase() {
  if (!on_test_server()) return;
  static std::atomic<int> made{0};
  // The pid keeps test processes apart and the counter the databases within one: process 4321
  // makes t4321_1, then t4321_2. The leading letter lets the name stand unquoted in SQL.
  name_ = "t" + std::to_string(getpid()) + "_" + std::to_string(++made);
  std::string error = server_command(test_server(), "CREATE DATABASE " + name_);
  if (!error.empty()) std::abort();
  // Appending works for libpq's keyword=value form, where a later dbname overrides an earlier one.
  conninfo_ = test_server() + " dbname=" + name_;
  previous_ = rt::chosen_server();
  rt::choose_server(conninfo_);
  // The program started by the test (inv check, a copy in tmux) works on it too.
  if (const char* env = std::getenv("INV_SERVER")) previous_env_ = env;
  setenv("INV_SERVER", conninfo_.c_str(), 1);
}

ServerDatabase::~ServerDatabase() {
  if (name_.empty()) return;
  rt::choose_server(previous_);
  if (previous_env_)
    setenv("INV_SERVER", previous_env_->c_str(), 1);
  else
    unsetenv("INV_SERVER");
  // Sent over the run's own connection string, as a database cannot be dropped from within. FORCE
  // ends sessions that are still connected.
  server_command(test_server(), "DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
}

}  // namespace inv::test

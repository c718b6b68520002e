/*
 * Starts and stops a PostgreSQL server through an external script and runs SQL on it over libpq. A
 * failed start is not thrown: conninfo_ stays empty, and that is what ok() tests, so callers ask
 * it before using the server. Each run() makes and ends its own connection, so temporary tables
 * and session settings do not last from one call to the next.
 */
#include "throwaway_server.h"

#include <libpq-fe.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <vector>

extern char** environ;

namespace inv::bench {

namespace {

bool script(const std::string& what, const std::string& folder) {
  std::vector<std::string> args{INV_THROWAWAY_SERVER, what, folder};
  std::vector<char*> argv;
  // argv points into the strings of args, so args must be complete before this loop and outlive
  // the spawn.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

ThrowawayServer::ThrowawayServer(const std::string& folder) : folder_(folder) {
  if (!script("start", folder_)) {
    std::fprintf(stderr, "the benchmark's server did not start in %s\n", folder_.c_str());
    return;
  }
  std::getline(std::ifstream(folder_ + "/conninfo"), conninfo_);
}

ThrowawayServer::~ThrowawayServer() { script("stop", folder_); }

bool ThrowawayServer::run(const std::string& sql) const {
  PGconn* c = PQconnectdb(conninfo_.c_str());
  bool done = PQstatus(c) == CONNECTION_OK;
  if (done) {
    PGresult* r = PQexec(c, sql.c_str());
    // A statement without rows ends in COMMAND_OK and a query in TUPLES_OK; either counts as done.
    done = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
    if (!done) std::fprintf(stderr, "%s: %s", sql.c_str(), PQerrorMessage(c));
    PQclear(r);
  }
  // libpq wants PQfinish even for a connection that failed, as the object is allocated all the
  // same.
  PQfinish(c);
  return done;
}

}  // namespace inv::bench

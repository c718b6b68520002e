#pragma once
// A PostgreSQL server of the benchmark's own, started as the tests start
// theirs (tests/server/throwaway_server.sh: a cluster in a folder, a unix
// socket there, an unprivileged user when run as root) and stopped when it
// goes.
#include <string>

namespace inv::bench {

class ThrowawayServer {
 public:
  explicit ThrowawayServer(const std::string& folder);
  ~ThrowawayServer();
  ThrowawayServer(const ThrowawayServer&) = delete;
  ThrowawayServer& operator=(const ThrowawayServer&) = delete;

  bool ok() const { return !conninfo_.empty(); }
  // The libpq connection string of its database over the unix socket.
  const std::string& conninfo() const { return conninfo_; }
  // Runs one statement there; false when it failed.
  bool run(const std::string& sql) const;

 private:
  std::string folder_, conninfo_;
};

}  // namespace inv::bench

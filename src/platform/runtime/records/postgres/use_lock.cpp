/*
 * Holds a schema's use lock as a session advisory lock on a connection that serves nothing else,
 * so closing that connection is what lets the lock go. lock_use connects, wraps the connection in
 * a lock object and takes the lock. Each object stands in a process-wide list while it lives, and
 * take_use_locks_again goes through that list to restore locks whose sessions were lost.
 */
#include "platform/runtime/records/postgres/use_lock.h"

#include <libpq-fe.h>

#include <algorithm>
#include <vector>

#include "platform/runtime/records/postgres/catalog.h"
#include "platform/runtime/records/postgres/connection.h"
#include "platform/runtime/records/postgres/errors.h"

namespace inv::rt::pg {

namespace {

class AdvisoryUseLock;

// Left for the process to free, like the connections' registry.
std::vector<AdvisoryUseLock*>& held() {
  static auto* h = new std::vector<AdvisoryUseLock*>;
  return *h;
}

class AdvisoryUseLock final : public UseLock {
 public:
  AdvisoryUseLock(PGconn* c, std::string schema, Kind kind) : c_(c), schema_(std::move(schema)), kind_(kind) {
    held().push_back(this);
  }
  ~AdvisoryUseLock() override {
    // The list holds bare pointers, so the entry goes before the connection it leads to is closed.
    std::erase(held(), this);
    PQfinish(c_);
  }
  AdvisoryUseLock(const AdvisoryUseLock&) = delete;
  AdvisoryUseLock& operator=(const AdvisoryUseLock&) = delete;

  // Nothing marks a schema's lock but the lock itself.
  void forget() override {}

  // Takes the lock on the connection, waiting up to wait_ms.
  Failure take(int wait_ms) {
    const std::string key = std::to_string(USE_LOCK_CLASS) + ", " + std::to_string(lock_key(schema_));
    const char* mode = kind_ == Kind::Shared ? "_shared" : "";
    // The try form answers at once with t or f; the other waits, and lock_timeout (milliseconds)
    // turns too long a wait into an SQL error. PQexec returns the last statement's result, so
    // SET's own is not seen.
    std::string sql = wait_ms <= 0 ? std::string("SELECT pg_try_advisory_lock") + mode + "(" + key + ")"
                                   : "SET lock_timeout = " + std::to_string(wait_ms) + "; SELECT pg_advisory_lock" +
                                         mode + "(" + key + ")";
    Result r(PQexec(c_, sql.c_str()), PQclear);
    Failure f = map_result(r.get(), c_, schema_ + " on the server");
    // A try that finds the lock taken is still a successful query, its one boolean being f, so
    // map_result sees no failure in it.
    if (f.code == 0 && wait_ms <= 0 && PQgetvalue(r.get(), 0, 0)[0] != 't') f.code = error_code::RECORD_HELD;
    if (f.code == error_code::RECORD_HELD) f.detail = schema_ + ": in use by another copy of the program";
    return f;
  }

  void take_again() {
    // A session that still answers has kept its lock, and the server would count a second taking
    // on top of it. The status alone does not tell: libpq notices a dead connection only when it
    // uses it, hence the SELECT 1.
    if (PQstatus(c_) == CONNECTION_OK) {
      Result r(PQexec(c_, "SELECT 1"), PQclear);
      if (PQresultStatus(r.get()) == PGRES_TUPLES_OK) return;
    }
    // A reset opens a new session, which starts without the lock; take(0) asks for it without
    // waiting.
    PQreset(c_);
    if (PQstatus(c_) == CONNECTION_OK) take(0);
  }

 private:
  PGconn* c_;
  std::string schema_;
  Kind kind_;
};

}  // namespace

std::unique_ptr<UseLock> lock_use(const std::string& schema, UseLock::Kind kind, int wait_ms, Failure& f) {
  PGconn* c = connect_server(f);
  if (!c) return nullptr;
  auto lock = std::make_unique<AdvisoryUseLock>(c, schema, kind);
  // On a failure the lock object is destroyed here, which takes it off the list and closes the
  // connection.
  if ((f = lock->take(wait_ms)).code) return nullptr;
  return lock;
}

void take_use_locks_again() {
  for (AdvisoryUseLock* lock : held()) lock->take_again();
}

}  // namespace inv::rt::pg

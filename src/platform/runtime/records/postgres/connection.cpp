#include "platform/runtime/records/postgres/connection.h"

#include <pthread.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <string_view>

#include "platform/runtime/records/postgres/catalog.h"
#include "platform/runtime/records/postgres/errors.h"
#include "platform/runtime/records/postgres/use_lock.h"
#include "platform/runtime/records/reconnect_question.h"
#include "platform/runtime/records/server_choice.h"
#include "platform/runtime/records/transaction_scope.h"

namespace inv::rt::pg {

namespace {

int g_lock_timeout_ms = 5000;

// Left for the process to free, like the scope: connections close from the
// destructors of global files after function statics would be gone.
std::map<std::string, std::weak_ptr<Server>>& registry() {
  static auto* r = new std::map<std::string, std::weak_ptr<Server>>;
  return *r;
}

// Connections no file holds, kept a little while: the program opens and
// closes its files with every procedure, and a connection is made in a
// round trip or several (TLS, a password) where a kept one is ready.
constexpr auto KEEP_IDLE = std::chrono::seconds(30);
constexpr std::size_t IDLE_MOST = 4;

struct Idle {
  std::string id;
  std::chrono::steady_clock::time_point since;
  Server* server;
};

std::vector<Idle>& idle() {
  static auto* i = new std::vector<Idle>;
  return *i;
}

// A process forked from this one must not speak on this one's sockets: its
// kept connections are let go without a word to the server.
void abandon_idle_in_child() {
  for (Idle& i : idle()) i.server->abandon();
  idle().clear();
}

void keep_or_close(Server* s) {
  static const bool forks_known = pthread_atfork(nullptr, nullptr, abandon_idle_in_child) == 0;
  if (!forks_known || !s->reusable()) {
    delete s;
    return;
  }
  idle().push_back({s->id(), std::chrono::steady_clock::now(), s});
  if (idle().size() > IDLE_MOST) {
    delete idle().front().server;
    idle().erase(idle().begin());
  }
}

// The kept connection of that schema on that server, when it is still fresh.
Server* kept(const std::string& id) {
  const auto now = std::chrono::steady_clock::now();
  Server* found = nullptr;
  for (auto it = idle().begin(); it != idle().end();) {
    if (now - it->since > KEEP_IDLE || (!found && it->id == id)) {
      if (!found && it->id == id && now - it->since <= KEEP_IDLE)
        found = it->server;
      else
        delete it->server;
      it = idle().erase(it);
    } else {
      ++it;
    }
  }
  return found;
}

}  // namespace

void close_idle_connections() {
  for (Idle& i : idle()) delete i.server;
  idle().clear();
}

const char* const* Params::values() const {
  pointers_.resize(static_cast<std::size_t>(n_));
  for (int i = 0; i < n_; ++i) pointers_[static_cast<std::size_t>(i)] = values_[static_cast<std::size_t>(i)].data();
  return pointers_.data();
}

void Params::add(std::string v, int format) {
  auto i = static_cast<std::size_t>(n_++);
  if (values_.size() <= i) {
    values_.resize(i + 1);
    lengths_.resize(i + 1);
    formats_.resize(i + 1);
  }
  values_[i] = std::move(v);
  lengths_[i] = static_cast<int>(values_[i].size());
  formats_[i] = format;
}

PGconn* connect_server(Failure& f) {
  const char* keys[] = {"dbname", "application_name", "client_encoding", nullptr};
  const char* values[] = {chosen_server().c_str(), "inv", "UTF8", nullptr};
  // expand_dbname: the chosen text is a whole connection string or URI;
  // a password comes only from libpq's own ways (~/.pgpass, PGPASSWORD, a
  // service file) or that text, and is never repeated in a message.
  PGconn* c = PQconnectdbParams(keys, values, 1);
  if (PQstatus(c) != CONNECTION_OK) {
    f = map_result(nullptr, c, "the server " + shown_conninfo(chosen_server()));
    PQfinish(c);
    return nullptr;
  }
  // Messages of the server's own (notices) are not the user's business.
  PQsetNoticeProcessor(c, [](void*, const char*) {}, nullptr);
  return c;
}

std::string change_channel(const std::string& schema) { return "inv " + schema; }

void set_lock_timeout_ms(int ms) {
  g_lock_timeout_ms = ms;
  for (auto& [schema, weak] : registry())
    if (auto s = weak.lock()) s->exec("SET lock_timeout = " + std::to_string(ms));
  close_idle_connections();
}

int lock_timeout_ms() { return g_lock_timeout_ms; }

Server::Server(PGconn* c, std::string schema, std::string id)
    : conn_(c), schema_(std::move(schema)), name_(schema_ + " on the server"), id_(std::move(id)) {}

Server::~Server() {
  for (auto it = registry().begin(); it != registry().end();)
    it = it->second.expired() ? registry().erase(it) : std::next(it);
  PQfinish(conn_);
}

std::shared_ptr<Server> Server::open(const std::string& schema, bool create, Failure& failure) {
  failure = {};
  // The same schema of another server (a test's database) is another one.
  const std::string id = chosen_server() + "\n" + schema;
  if (auto existing = registry()[id].lock()) return existing;
  std::shared_ptr<Server> s;
  if (Server* k = kept(id)) {
    s = std::shared_ptr<Server>(k, keep_or_close);
    // What others wrote meanwhile counts as their writes; what was found of
    // the tables is looked at again, as another program may have changed it.
    s->take_notices();
    s->keys_checked.clear();
    s->keys_current = false;
  } else {
    PGconn* c = connect_server(failure);
    if (!c) return nullptr;
    s = std::shared_ptr<Server>(new Server(c, schema, id), keep_or_close);
    failure = s->settings();
    if (failure.code) return nullptr;
  }
  // Another program may have removed the schema while the connection was kept.
  if ((failure = schema_ready(*s, create)).code) return nullptr;
  registry()[id] = s;
  return s;
}

bool Server::reusable() const {
  return keep_ && conn_ && PQstatus(conn_) == CONNECTION_OK && PQtransactionStatus(conn_) == PQTRANS_IDLE &&
         !in_write_ && !in_scope_ && !reading_ && deferred_.empty() && queued_.empty();
}

void Server::abandon() {
  if (conn_) ::close(PQsocket(conn_));
  // The connection's memory is left: freeing it would say goodbye on the socket.
  conn_ = nullptr;
}

Failure Server::settings() {
  // Straight to the connection: a connection being made again is not made
  // again from here.
  const std::string sql = "SET lock_timeout = " + std::to_string(g_lock_timeout_ms) + "; LISTEN " +
                          quoted_name(change_channel(schema_));
  Result r(PQexec(conn_, sql.c_str()), PQclear);
  return map_result(r.get(), conn_, name_);
}

void Server::take_notices() {
  const int self = PQbackendPID(conn_);
  while (PGnotify* n = PQnotifies(conn_)) {
    if (n->be_pid != self) ++changes_;
    PQfreemem(n);
  }
}

int64_t Server::change_counter() {
  // Reads what the socket holds and never waits: no key costs more.
  if (PQconsumeInput(conn_)) take_notices();
  return changes_;
}

int64_t Server::read_generation() { return change_counter() + own_; }

int Server::defer(std::function<Failure()> work) {
  deferred_.emplace_back(++next_deferred_, std::move(work));
  return next_deferred_;
}

void Server::cancel_deferred(int id) {
  std::erase_if(deferred_, [id](const auto& d) { return d.first == id; });
}

Failure Server::run_deferred() {
  if (running_deferred_ || deferred_.empty()) return {};
  running_deferred_ = true;
  auto work = std::move(deferred_);
  deferred_.clear();
  Failure f;
  for (auto& [id, w] : work)
    if (!f.code) f = w();
  running_deferred_ = false;
  return f;
}

void Server::lock_ended() {
  held_ = 0;
  wrote_ = false;
  next_identifier.clear();
  find_kept.clear();
}

std::string Server::table(const std::string& label) const { return quoted_name(schema_) + "." + quoted_name(label); }

bool Server::in_transaction() const { return PQtransactionStatus(conn_) != PQTRANS_IDLE; }

Failure Server::reconnect(const std::string& why) {
  // What the transaction had written is gone with it.
  in_write_ = false;
  reading_ = false;
  prepared_.clear();
  queued_.clear();
  deferred_.clear();
  lock_ended();
  // Notices of the time without a connection are lost: whatever was open
  // is read again.
  ++changes_;
  for (;;) {
    PQreset(conn_);
    if (PQstatus(conn_) == CONNECTION_OK && settings().code == 0) {
      // The server came back without the sessions it had: the use locks too.
      take_use_locks_again();
      return {error_code::RECONNECTED, why};
    }
    if (!ask_to_reconnect(why)) return {error_code::SERVER_LOST, why};
  }
}

Result Server::send(const std::function<PGresult*()>& statement, Failure& f) {
  if ((f = run_deferred()).code) return no_result();
  if ((f = collect(nullptr)).code) return no_result();
  for (int attempt = 0;; ++attempt) {
    const bool alone = !in_transaction();
    Result r(statement(), PQclear);
    f = map_result(r.get(), conn_, name_);
    take_notices();
    if (f.code == 0) return r;
    if (f.code != error_code::SERVER_LOST) return no_result();
    f = reconnect(f.detail);
    // A statement on its own changed nothing that was not committed: again.
    if (f.code == error_code::RECONNECTED && alone && attempt == 0) continue;
    return no_result();
  }
}

Result Server::run(const std::string& sql, const Params& params, Failure& f, bool binary) {
  if (!queued_.empty()) {
    // The statements sent ahead and this one come back in one round trip.
    if ((f = run_deferred()).code) return no_result();
    Result last = no_result();
    if (!queue(sql, params, binary)) {
      f = not_sent();
      return no_result();
    }
    // Its answer with theirs.
    f = collect(&last);
    return f.code ? no_result() : std::move(last);
  }
  return send(
      [&]() -> PGresult* {
        auto it = prepared_.find(sql);
        if (it == prepared_.end()) {
          std::string statement = "s" + std::to_string(prepared_.size() + 1);
          PGresult* r = PQprepare(conn_, statement.c_str(), sql.c_str(), 0, nullptr);
          if (PQresultStatus(r) != PGRES_COMMAND_OK) return r;
          PQclear(r);
          it = prepared_.emplace(sql, statement).first;
        }
        return PQexecPrepared(conn_, it->second.c_str(), params.size(), params.values(), params.lengths(),
                              params.formats(), binary ? 1 : 0);
      },
      f);
}

Failure Server::run_later(const std::string& sql, const Params& params) {
  Failure f;
  if (!in_write_ || !in_transaction()) {
    run(sql, params, f);
    return f;
  }
  if (queued_.empty() && (f = run_deferred()).code) return f;
  // A bounded pipeline: its answers wait in memory until collected.
  constexpr std::size_t MOST = 1024;
  if (queued_.size() >= MOST && (f = collect(nullptr)).code) return f;
  return queue(sql, params, false) ? Failure{} : not_sent();
}

Failure Server::not_sent() {
  // What the pipeline holds is answered; the statement is never taken for sent.
  Failure f = collect(nullptr);
  return f.code ? f : Failure{error_code::SERVER_LOST, name_ + ": the server cannot be reached"};
}

bool Server::queue(const std::string& sql, const Params& params, bool binary) {
  if (PQpipelineStatus(conn_) == PQ_PIPELINE_OFF && !PQenterPipelineMode(conn_)) return false;
  auto it = prepared_.find(sql);
  if (it == prepared_.end()) {
    std::string statement = "s" + std::to_string(prepared_.size() + 1);
    if (!PQsendPrepare(conn_, statement.c_str(), sql.c_str(), 0, nullptr)) return false;
    queued_.push_back(sql);
    it = prepared_.emplace(sql, statement).first;
  }
  if (!PQsendQueryPrepared(conn_, it->second.c_str(), params.size(), params.values(), params.lengths(),
                           params.formats(), binary ? 1 : 0))
    return false;
  queued_.emplace_back();
  return true;
}

Failure Server::collect(Result* last) {
  if (PQpipelineStatus(conn_) == PQ_PIPELINE_OFF) {
    queued_.clear();
    return {};
  }
  Failure f;
  bool broken = !PQpipelineSync(conn_);
  for (std::size_t i = 0; i < queued_.size() && !broken; ++i) {
    Result r(PQgetResult(conn_), PQclear);
    if (!r) {
      broken = true;
      break;
    }
    const ExecStatusType status = PQresultStatus(r.get());
    Failure g = status == PGRES_PIPELINE_ABORTED ? Failure{} : map_result(r.get(), conn_, name_);
    if (status == PGRES_PIPELINE_ABORTED || g.code) {
      // A prepare that failed, or never ran, made no statement.
      if (!queued_[i].empty()) prepared_.erase(queued_[i]);
      if (!f.code) f = g;
    } else if (last && i + 1 == queued_.size()) {
      *last = std::move(r);
    }
    // Each statement's answers end with a null.
    while (PGresult* more = PQgetResult(conn_)) PQclear(more);
  }
  if (!broken) {
    Result sync(PQgetResult(conn_), PQclear);
    broken = !sync || PQresultStatus(sync.get()) != PGRES_PIPELINE_SYNC || !PQexitPipelineMode(conn_);
  }
  queued_.clear();
  if (broken) {
    // Inside a write: what it had done is gone with the connection.
    Failure lost = map_result(nullptr, conn_, name_);
    if (lost.code != error_code::SERVER_LOST) lost = {error_code::SERVER_LOST, lost.detail};
    return reconnect(lost.detail);
  }
  take_notices();
  return f;
}

Result Server::run_once(const std::string& sql, const Params& params, Failure& f) {
  ++own_;
  return send(
      [&] {
        return PQexecParams(conn_, sql.c_str(), params.size(), nullptr, params.values(), params.lengths(),
                            params.formats(), 0);
      },
      f);
}

Result Server::query(const std::string& sql, Failure& f) {
  ++own_;
  return send([&] { return PQexec(conn_, sql.c_str()); }, f);
}

Failure Server::exec(const std::string& sql) {
  Failure f;
  query(sql, f);
  return f;
}

int Server::add_reader(std::function<void()> end_read) {
  readers_.emplace_back(++next_reader_, std::move(end_read));
  return next_reader_;
}

void Server::remove_reader(int id) {
  std::erase_if(readers_, [id](const auto& r) { return r.first == id; });
}

void Server::drop_reads() {
  for (auto& [id, drop] : readers_) drop();
}

Failure Server::begin_write() {
  if (transaction_scope::open() && transaction_scope::doomed()) return transaction_scope::doom_failure();
  if (in_scope_) return {};
  drop_reads();
  // Many reads as one end where a write begins, as on SQLite.
  if (reading_) end_reading();
  if (Failure f = exec("BEGIN"); f.code) return f;
  Failure f = take_write_lock();
  if (f.code) {
    if (f.code != error_code::RECONNECTED && f.code != error_code::SERVER_LOST) exec("ROLLBACK");
    return f;
  }
  in_write_ = true;
  ++own_;
  lock_ended();
  held_ = ++holds_;
  if (transaction_scope::open()) {
    in_scope_ = true;
    transaction_scope::join(shared_from_this());
  }
  return {};
}

Failure Server::take_write_lock() {
  Params p;
  p.number(lock_key(schema_));
  Failure f;
  run("SELECT pg_advisory_xact_lock(" + std::to_string(WRITE_LOCK_CLASS) + ", $1::integer)", p, f);
  return f;
}

Failure Server::end_write(bool ok) {
  if (in_scope_) return {};
  return finish(ok);
}

Failure Server::finish(bool commit) {
  drop_reads();
  in_scope_ = false;
  const bool wrote = wrote_;
  lock_ended();
  if (!in_write_) return {};
  ++own_;
  if (!commit) deferred_.clear();
  Failure f = run_deferred();
  // What was sent ahead is answered before the commit: nothing is
  // acknowledged that the server refused.
  if (Failure g = collect(nullptr); g.code && !f.code) f = g;
  in_write_ = false;
  if (!in_transaction()) return f;
  if (!commit || f.code) {
    exec("ROLLBACK");
    return f;
  }
  // The others hear of it when it commits, in the same round trip.
  const std::string sql = (wrote ? "NOTIFY " + quoted_name(change_channel(schema_)) + "; " : std::string()) + "COMMIT";
  Result r(PQexec(conn_, sql.c_str()), PQclear);
  f = map_result(r.get(), conn_, name_);
  // A COMMIT of a transaction the server had already failed succeeds as a
  // ROLLBACK: the change is not saved and must not be said to be.
  if (!f.code && std::string_view(PQcmdStatus(r.get())) == "ROLLBACK")
    f = {error_code::DISK_FULL, name_ + ": the server undid the change; nothing of it was saved"};
  take_notices();
  if (f.code == error_code::SERVER_LOST) {
    // Whether the commit reached the server before the connection broke
    // cannot be known: never say it did, never run it again.
    reconnect(f.detail);
    return {error_code::SERVER_LOST, name_ + ": the connection broke while the change was saved; look whether it is there"};
  }
  if (f.code) exec("ROLLBACK");
  return f;
}

bool Server::scope_intact() const {
  // Statements sent ahead keep the transaction busy until they are answered.
  return !in_scope_ || !queued_.empty() || PQtransactionStatus(conn_) == PQTRANS_INTRANS;
}

bool Server::begin_reading() {
  if (in_transaction()) return false;
  // One snapshot for every read until the end.
  if (exec("BEGIN ISOLATION LEVEL REPEATABLE READ").code) return false;
  reading_ = true;
  return true;
}

void Server::end_reading() {
  if (!reading_) return;
  reading_ = false;
  drop_reads();
  if (in_transaction()) exec("COMMIT");
}

void Server::flush() { drop_reads(); }

}  // namespace inv::rt::pg

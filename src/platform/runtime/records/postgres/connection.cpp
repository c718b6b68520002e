#include "platform/runtime/records/postgres/connection.h"

#include <map>

#include "platform/runtime/records/postgres/catalog.h"
#include "platform/runtime/records/postgres/errors.h"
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

// The key of a schema's write lock: the program's mark and a hash of the name.
int32_t lock_key(const std::string& schema) {
  uint32_t h = 2166136261u;
  for (unsigned char c : schema) h = (h ^ c) * 16777619u;
  return static_cast<int32_t>(h);
}

}  // namespace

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
  return c;
}

void set_lock_timeout_ms(int ms) {
  g_lock_timeout_ms = ms;
  for (auto& [schema, weak] : registry())
    if (auto s = weak.lock()) s->exec("SET lock_timeout = " + std::to_string(ms));
}

Server::Server(PGconn* c, std::string schema) : conn_(c), schema_(std::move(schema)), name_(schema_ + " on the server") {}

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
  PGconn* c = connect_server(failure);
  if (!c) return nullptr;
  std::shared_ptr<Server> s(new Server(c, schema));
  failure = s->settings();
  if (!failure.code) failure = schema_ready(*s, create);
  if (failure.code) return nullptr;
  registry()[id] = s;
  return s;
}

Failure Server::settings() {
  // Messages of the server's own (notices) are not the user's business.
  PQsetNoticeProcessor(conn_, [](void*, const char*) {}, nullptr);
  return exec("SET lock_timeout = " + std::to_string(g_lock_timeout_ms));
}

std::string Server::table(const std::string& label) const { return quoted_name(schema_) + "." + quoted_name(label); }

bool Server::in_transaction() const { return PQtransactionStatus(conn_) != PQTRANS_IDLE; }

Failure Server::reconnect(const std::string& why) {
  // What the transaction had written is gone with it.
  in_write_ = false;
  reading_ = false;
  prepared_.clear();
  for (;;) {
    PQreset(conn_);
    if (PQstatus(conn_) == CONNECTION_OK && settings().code == 0) return {error_code::RECONNECTED, why};
    if (!ask_to_reconnect(why)) return {error_code::SERVER_LOST, why};
  }
}

Result Server::run(const std::string& sql, const Params& params, Failure& f) {
  for (int attempt = 0;; ++attempt) {
    const bool alone = !in_transaction();
    auto it = prepared_.find(sql);
    PGresult* r = nullptr;
    if (it == prepared_.end()) {
      std::string statement = "s" + std::to_string(prepared_.size() + 1);
      r = PQprepare(conn_, statement.c_str(), sql.c_str(), 0, nullptr);
      if (PQresultStatus(r) == PGRES_COMMAND_OK) {
        PQclear(r);
        it = prepared_.emplace(sql, statement).first;
      }
    }
    if (it != prepared_.end())
      r = PQexecPrepared(conn_, it->second.c_str(), params.size(), params.values(), params.lengths(), params.formats(), 0);
    Result result(r, PQclear);
    f = map_result(r, conn_, name_);
    if (f.code == 0) return result;
    if (f.code != error_code::SERVER_LOST) return no_result();
    f = reconnect(f.detail);
    // A statement on its own changed nothing that was not committed: again.
    if (f.code == error_code::RECONNECTED && alone && attempt == 0) continue;
    return no_result();
  }
}

Result Server::query(const std::string& sql, Failure& f) {
  for (int attempt = 0;; ++attempt) {
    const bool alone = !in_transaction();
    Result r(PQexec(conn_, sql.c_str()), PQclear);
    f = map_result(r.get(), conn_, name_);
    if (f.code == 0) return r;
    if (f.code != error_code::SERVER_LOST) return no_result();
    f = reconnect(f.detail);
    if (f.code == error_code::RECONNECTED && alone && attempt == 0) continue;
    return no_result();
  }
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
  if (!in_write_) return {};
  in_write_ = false;
  if (!in_transaction()) return {};
  if (!commit) {
    exec("ROLLBACK");
    return {};
  }
  Failure f;
  Result r(PQexec(conn_, "COMMIT"), PQclear);
  f = map_result(r.get(), conn_, name_);
  if (f.code == error_code::SERVER_LOST) {
    // Whether the commit reached the server before the connection broke
    // cannot be known: never say it did, never run it again.
    reconnect(f.detail);
    return {error_code::SERVER_LOST, name_ + ": the connection broke while the change was saved; look whether it is there"};
  }
  if (f.code) exec("ROLLBACK");
  return f;
}

bool Server::scope_intact() const { return !in_scope_ || PQtransactionStatus(conn_) == PQTRANS_INTRANS; }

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

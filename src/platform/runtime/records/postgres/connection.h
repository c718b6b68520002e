#pragma once
// One libpq connection per database (a schema on the chosen server), shared
// by every file that opens it, and kept up to 30 seconds after the last one
// closes for the next open (the program opens and closes its files with
// every procedure); a kept one looks at its schema and tables again. Statements are prepared once per connection
// and run with their parameters apart from the text (bytea in binary, the
// rest as text; results as text). A write takes the database's write lock,
// a transaction-scoped advisory lock keyed by the schema, so that writers of
// one database follow one another as they do on SQLite, and waits for it at
// most the busy timeout (lock_timeout) before it gives 43. A lost connection
// is made again: a statement on its own runs again; one inside a
// transaction gives RECONNECTED, as the transaction is gone.
//
// Other clients' writes: every connection listens on its schema's channel,
// and a write that stored something notifies it in the round trip of its
// commit. change_counter() counts the notices of other sessions that have
// come in, read from the socket without asking the server anything.
#include <libpq-fe.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/runtime/records/backend.h"

namespace inv::rt::pg {

// A result, cleared when it goes.
using Result = std::unique_ptr<PGresult, void (*)(PGresult*)>;
inline Result no_result() { return Result(nullptr, PQclear); }

// A statement's parameters: text, or bytes sent as binary (bytea).
class Params {
 public:
  void text(std::string v) { add(std::move(v), 0); }
  void bytes(std::string v) { add(std::move(v), 1); }
  void number(int64_t v) { add(std::to_string(v), 0); }
  void clear() { n_ = 0; }
  int size() const { return n_; }
  const char* const* values() const;
  const int* lengths() const { return lengths_.data(); }
  const int* formats() const { return formats_.data(); }

 private:
  void add(std::string v, int format);
  int n_ = 0;
  std::vector<std::string> values_;
  std::vector<int> lengths_, formats_;
  mutable std::vector<const char*> pointers_;
};

class Server final : public Connection, public std::enable_shared_from_this<Server> {
 public:
  // The shared connection to the schema on the chosen server; create makes
  // the schema when it is missing (2 otherwise).
  static std::shared_ptr<Server> open(const std::string& schema, bool create, Failure& failure);
  ~Server() override;
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  const std::string& name() const override { return name_; }
  const std::string& schema() const { return schema_; }
  // "schema"."table", for the statements.
  std::string table(const std::string& label) const;

  // Runs sql, prepared on this connection the first time; its rows (as
  // text, or as bytes with binary), or null with f set.
  Result run(const std::string& sql, const Params& params, Failure& f, bool binary = false);
  // Inside a write: sends sql (prepared) without waiting for its answer, for
  // a write whose rows nobody reads. The answers come back with the next
  // statement's (one round trip for all) or with the commit's; the first
  // failure among them fails that statement, and so the write, which rolls
  // back. Outside a write it runs at once.
  Failure run_later(const std::string& sql, const Params& params);
  // Runs sql once, planned for the parameters given (not prepared).
  Result run_once(const std::string& sql, const Params& params, Failure& f);
  // A statement without parameters, not prepared (set-up, transactions).
  Failure exec(const std::string& sql);
  Result query(const std::string& sql, Failure& f);
  bool in_transaction() const;
  // Inside a transaction: waits for the database's write lock, at most the
  // busy timeout (43 then).
  Failure take_write_lock();

  Failure begin_write() override;
  Failure end_write(bool ok) override;
  Failure finish(bool commit) override;
  bool scope_intact() const override;
  bool begin_reading() override;
  void end_reading() override;
  void flush() override;
  int add_reader(std::function<void()> end_read) override;
  void remove_reader(int id) override;
  void drop_reads() override;
  int64_t change_counter() override;
  // A number that moves with every change to the database this connection
  // may see: another session's commit noticed, a write of its own begun or
  // ended, a statement run by hand. Rows read ahead hold while it stands.
  int64_t read_generation();
  // A write of this connection's is open: rows read now may change under it.
  bool writing() const { return in_write_; }
  int64_t write_lock_held() const override { return held_; }
  // A table stored something in the open write: its commit tells the others.
  void wrote() { wrote_ = true; }
  // Work a table put off until the connection runs its next statement (or
  // commits): run then, before it; a failure fails that statement.
  int defer(std::function<Failure()> work);
  void cancel_deferred(int id);
  Failure run_deferred();
  // Inside the open Transaction: a failed statement there would end it, so
  // a write that may be refused runs under a savepoint.
  bool in_scope() const { return in_scope_; }
  // Many reads as one are open (begin_reading): what is read stays true.
  bool reading() const { return reading_; }
  // Once no file holds it, the connection may be kept for the next open of
  // its schema: not when it is in the middle of something, or broken, or
  // its schema is gone (forget_schema).
  bool reusable() const;
  void forget_schema() { keep_ = false; }
  const std::string& id() const { return id_; }
  // In a process forked from the one that made it: the socket closed, the
  // server not told.
  void abandon();

  // The tables found with every key's index through this connection.
  std::set<std::string> keys_checked;
  // The key columns were found made with the running collation.
  bool keys_current = false;
  // Known while this connection holds the write lock, forgotten at every
  // commit or rollback: the next identifier of each numbered key ("INVEN
  // 4"), and whether the find index keeps each file.
  std::map<std::string, int64_t> next_identifier;
  std::map<std::string, bool> find_kept;
  // pg_trgm's operator class for the find index, once found.
  std::string trigram_ops;
  // The next value of each table's record pointers: "schema"."T_RECNO_seq".
  std::unordered_map<std::string, std::string> sequences;

 private:
  Server(PGconn* c, std::string schema, std::string id);
  // The connection broke: made again (RECONNECTED) or not (SERVER_LOST).
  Failure reconnect(const std::string& why);
  Failure settings();
  // Sends a statement (after the work put off), once more when the
  // connection broke and was made again while no transaction was open.
  Result send(const std::function<PGresult*()>& statement, Failure& f);
  // Puts a prepared statement on the pipeline (its prepare first, the first
  // time): false when the connection would not take it.
  bool queue(const std::string& sql, const Params& params, bool binary);
  // Ends the pipeline: every answer read, the first failure given; last,
  // when given, gets the answer of the statement queued last.
  Failure collect(Result* last);
  // A statement the pipeline would not take: its failure.
  Failure not_sent();
  // The write lock is held no more: what was known under it goes.
  void lock_ended();
  // Counts the notices of other sessions' commits that have come in.
  void take_notices();

  PGconn* conn_;
  std::string schema_;
  std::string name_;
  std::string id_;          // the server and the schema
  bool keep_ = true;
  bool in_write_ = false;  // a write transaction of ours is open
  bool in_scope_ = false;
  bool reading_ = false;
  bool wrote_ = false;      // the open write stored something
  int64_t holds_ = 0;       // the write locks taken so far
  int64_t held_ = 0;        // the one held now, 0 none
  int64_t changes_ = 0;     // other sessions' commits noticed
  int64_t own_ = 0;         // writes and statements by hand of this connection
  int next_deferred_ = 0;
  bool running_deferred_ = false;
  std::vector<std::pair<int, std::function<Failure()>>> deferred_;
  std::unordered_map<std::string, std::string> prepared_;  // sql -> statement name
  // What the open pipeline was sent, in order: for each prepare its sql,
  // for each statement "".
  std::vector<std::string> queued_;
  int next_reader_ = 0;
  std::vector<std::pair<int, std::function<void()>>> readers_;
};

// Connects to the chosen server: the connection, or null with f set.
PGconn* connect_server(Failure& f);
// The channel a schema's writes are told on.
std::string change_channel(const std::string& schema);
// The connections kept for reuse are closed (schemas replaced, settings changed).
void close_idle_connections();
// The busy wait as the server's lock_timeout, in milliseconds.
void set_lock_timeout_ms(int ms);
int lock_timeout_ms();

}  // namespace inv::rt::pg

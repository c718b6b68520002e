/*
 * Runs SQL text on a named database, taking the libpq route when on_server says so and the SQLite
 * route otherwise. The two free functions open and close a connection within each call, so session
 * state does not pass from one call to the next. OtherWriter instead keeps its connection as long
 * as it lives, because the lock taken by begin belongs to a transaction on that connection.
 * Failures come back as text or false and are not thrown.
 */
#include "support/plain_sql.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include "platform/runtime/records/postgres/catalog.h"
#include "platform/runtime/records/server_choice.h"

namespace inv::test {

namespace {

bool on_server(const std::string& database) { return rt::on_server(database); }

// A connection to the test's database on the server, its search path the
// database's schema: null with why when it cannot be made.
PGconn* server_connection(const std::string& database, std::string& error) {
  PGconn* c = PQconnectdb(rt::chosen_server().c_str());
  if (PQstatus(c) != CONNECTION_OK) {
    // libpq hands back a connection object even for a failed attempt, and PQfinish frees its
    // message, so the text is copied first.
    error = PQerrorMessage(c);
    PQfinish(c);
    return nullptr;
  }
  // libpq prints server notices to stderr by default; the empty processor keeps them out of the
  // test's output.
  PQsetNoticeProcessor(c, [](void*, const char*) {}, nullptr);
  PQclear(PQexec(c, ("SET search_path TO " + rt::pg::quoted_name(rt::server_schema(database))).c_str()));
  return c;
}

}  // namespace

std::vector<std::vector<std::string>> plain_rows(const std::string& database, const std::string& sql) {
  std::vector<std::vector<std::string>> rows;
  if (on_server(database)) {
    std::string error;
    PGconn* c = server_connection(database, error);
    if (!c) return {{"ERROR", error}};
    PGresult* r = PQexec(c, sql.c_str());
    // A statement without a result set has zero tuples, so it succeeds with no rows at all.
    if (PQresultStatus(r) == PGRES_TUPLES_OK || PQresultStatus(r) == PGRES_COMMAND_OK) {
      for (int i = 0; i < PQntuples(r); ++i) {
        rows.emplace_back();
        // PQgetvalue gives an empty string for NULL, so only PQgetisnull can tell the two apart.
        for (int j = 0; j < PQnfields(r); ++j) rows.back().emplace_back(PQgetisnull(r, i, j) ? "NULL" : PQgetvalue(r, i, j));
      }
    } else {
      rows.push_back({"ERROR", PQerrorMessage(c)});
    }
    PQclear(r);
    PQfinish(c);
    return rows;
  }
  sqlite3* db = nullptr;
  // Read-only, so that a query on a missing file does not create one.
  sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) == SQLITE_OK) {
    while (sqlite3_step(s) == SQLITE_ROW) {
      std::vector<std::string> row;
      for (int c = 0; c < sqlite3_column_count(s); ++c) {
        const unsigned char* t = sqlite3_column_text(s, c);
        row.emplace_back(t ? reinterpret_cast<const char*>(t) : "NULL");
      }
      rows.push_back(std::move(row));
    }
  } else {
    rows.push_back({"ERROR", sqlite3_errmsg(db)});
  }
  // The statement must go before the connection: sqlite3_close refuses to close while one is
  // unfinalized. Finalizing null does nothing.
  sqlite3_finalize(s);
  sqlite3_close(db);
  return rows;
}

std::string plain_sql(const std::string& database, const std::string& sql) {
  std::string error;
  if (on_server(database)) {
    PGconn* c = server_connection(database, error);
    if (!c) return error;
    PGresult* r = PQexec(c, sql.c_str());
    if (PQresultStatus(r) != PGRES_COMMAND_OK && PQresultStatus(r) != PGRES_TUPLES_OK) error = PQerrorMessage(c);
    PQclear(r);
    PQfinish(c);
    return error;
  }
  sqlite3* h = nullptr;
  if (sqlite3_open(database.c_str(), &h) != SQLITE_OK) {
    error = sqlite3_errmsg(h);
  } else {
    char* message = nullptr;
    // The message is allocated by SQLite and can stay null, hence the fallback word and the
    // sqlite3_free, which accepts null.
    if (sqlite3_exec(h, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) error = message ? message : "failed";
    sqlite3_free(message);
  }
  sqlite3_close(h);
  return error;
}

OtherWriter::OtherWriter(const std::string& database) : database_(database) {
  std::string error;
  if (on_server(database)) {
    // The reason for a failed connection is dropped here; the null server_ then makes begin return
    // false.
    server_ = server_connection(database, error);
    return;
  }
  sqlite3* h = nullptr;
  sqlite3_open(database.c_str(), &h);
  sqlite_ = h;
}

OtherWriter::~OtherWriter() {
  end();
  if (server_) PQfinish(static_cast<PGconn*>(server_));
  if (sqlite_) sqlite3_close(static_cast<sqlite3*>(sqlite_));
}

bool OtherWriter::begin() {
  if (sqlite_) return sqlite3_exec(static_cast<sqlite3*>(sqlite_), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
  if (!server_) return false;
  auto* c = static_cast<PGconn*>(server_);
  // PQexec returns the result of the last statement, here the lock's single row. The lock belongs
  // to the transaction, so the server frees it at ROLLBACK.
  const std::string sql = "BEGIN; SELECT pg_try_advisory_xact_lock(" + std::to_string(rt::pg::WRITE_LOCK_CLASS) + ", " +
                          std::to_string(rt::pg::lock_key(rt::server_schema(database_))) + ")";
  PGresult* r = PQexec(c, sql.c_str());
  const bool held = PQresultStatus(r) == PGRES_TUPLES_OK && PQgetvalue(r, 0, 0)[0] == 't';
  PQclear(r);
  // A refused lock still leaves the BEGIN open, so it is undone before returning.
  if (!held) PQclear(PQexec(c, "ROLLBACK"));
  return held;
}

// Rolls back, so nothing written under the lock stays. The destructor calls it too; with no
// transaction open the complaint is ignored.
void OtherWriter::end() {
  if (sqlite_) sqlite3_exec(static_cast<sqlite3*>(sqlite_), "ROLLBACK", nullptr, nullptr, nullptr);
  if (server_) PQclear(PQexec(static_cast<PGconn*>(server_), "ROLLBACK"));
}

}  // namespace inv::test

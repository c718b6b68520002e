#include "platform/runtime/records/postgres/errors.h"

#include <cstring>
#include <regex>

namespace inv::rt::pg {

namespace {

std::string sqlstate(const PGresult* r) {
  const char* s = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
  return s ? s : "";
}

std::string message(const PGresult* r, const PGconn* c) {
  const char* m = r ? PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
  std::string text = m ? m : c ? PQerrorMessage(c) : "";
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

}  // namespace

bool connection_broken(const PGresult* r, const PGconn* c) {
  if (!c || !r || PQstatus(c) == CONNECTION_BAD) return true;
  std::string state = sqlstate(r);
  // libpq's own failures carry no state: the connection went.
  if (state.empty() && PQresultStatus(r) == PGRES_FATAL_ERROR) return true;
  // Class 08: connection exceptions; 57P01-03: the server shut down or is starting.
  return state.starts_with("08") || state == "57P01" || state == "57P02" || state == "57P03";
}

Failure map_result(const PGresult* r, const PGconn* c, const std::string& name) {
  if (r) {
    ExecStatusType s = PQresultStatus(r);
    if (s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK) return {};
  }
  if (connection_broken(r, c)) return {error_code::SERVER_LOST, name + ": the server cannot be reached (" + message(r, c) + ")"};
  const std::string state = sqlstate(r);
  const std::string msg = message(r, c);
  if (state == "23505") return {error_code::DUPLICATE_KEY, msg};
  if (state == "55P03" || state == "40001" || state == "40P01" || state == "57014")
    return {error_code::RECORD_HELD, name + ": another copy of the program is writing to it"};
  // A table or schema removed since the file was opened: another copy of
  // the program deleted the inventory, or it was changed by hand.
  if (state == "42P01" || state == "3F000")
    return {error_code::FILE_NOT_FOUND, name + ": a table is gone (" + msg + "); was the inventory deleted?"};
  // Undefined column, wrong type: the schema holds something not ours.
  if (state == "42703" || state == "42804" || state == "42883")
    return {error_code::BAD_FILE, name + ": a table in it is not one this program made (" + msg + ")"};
  if (state == "42501") return {error_code::ACCESS_DENIED, name + ": the server does not let this user write it (" + msg + ")"};
  if (state == "53100") return {error_code::DISK_FULL, name + ": the server's disk is full"};
  if (state == "25006") return {error_code::ACCESS_DENIED, name + ": read only"};
  return {error_code::DISK_FULL, name + ": " + msg};
}

std::string shown_conninfo(const std::string& conninfo) {
  char* err = nullptr;
  PQconninfoOption* opts = PQconninfoParse(conninfo.c_str(), &err);
  if (err) PQfreemem(err);
  if (!opts) {
    // Unreadable: still never show what could be a password.
    static const std::regex uri_password(R"(://([^:/@]*):[^@]*@)");
    static const std::regex key_password(R"(password\s*=\s*('([^'\\]|\\.)*'|\S*))", std::regex::icase);
    std::string shown = std::regex_replace(conninfo, uri_password, "://$1@");
    return std::regex_replace(shown, key_password, "");
  }
  std::string out;
  for (PQconninfoOption* o = opts; o->keyword; ++o) {
    if (!o->val || !*o->val || std::strcmp(o->keyword, "password") == 0) continue;
    if (!out.empty()) out += ' ';
    out += o->keyword;
    out += '=';
    out += o->val;
  }
  PQconninfoFree(opts);
  return out;
}

}  // namespace inv::rt::pg

#include "platform/runtime/records/postgres/errors.h"

#include <cctype>
#include <cstring>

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

namespace {

// "scheme://user:secret@host" loses ":secret" wherever it stands.
std::string without_uri_passwords(const std::string& text) {
  std::string out;
  std::size_t from = 0;
  for (std::size_t at; (at = text.find("://", from)) != std::string::npos;) {
    const std::size_t user = at + 3;
    const std::size_t colon = text.find_first_of(":/@", user);
    const std::size_t end = colon != std::string::npos && text[colon] == ':' ? text.find('@', colon) : std::string::npos;
    if (end == std::string::npos) {
      out.append(text, from, user - from);
      from = user;
      continue;
    }
    out.append(text, from, colon - from);
    from = end;  // the '@' stays
  }
  return out.append(text, from);
}

// "password = value" (any letter case; a value in quotes, with backslash
// escapes, or up to a blank) is left out wherever it stands.
std::string without_keyword_passwords(const std::string& text) {
  static constexpr std::string_view KEY = "password";
  auto blank = [&](std::size_t i) { return i < text.size() && std::isspace(static_cast<unsigned char>(text[i])); };
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    bool key = text.size() - i >= KEY.size();
    for (std::size_t k = 0; key && k < KEY.size(); ++k)
      key = std::tolower(static_cast<unsigned char>(text[i + k])) == KEY[k];
    std::size_t j = i + KEY.size();
    if (key) {
      while (blank(j)) ++j;
      key = j < text.size() && text[j] == '=';
    }
    if (!key) {
      out += text[i++];
      continue;
    }
    for (++j; blank(j);) ++j;
    std::size_t end = j;
    if (j < text.size() && text[j] == '\'') {
      std::size_t q = j + 1;
      while (q < text.size() && text[q] != '\'') q += text[q] == '\\' && q + 1 < text.size() ? 2 : 1;
      if (q < text.size()) end = q + 1;
    }
    if (end == j)
      while (end < text.size() && !blank(end)) ++end;
    i = end;
  }
  return out;
}

}  // namespace

std::string shown_conninfo(const std::string& conninfo) {
  char* err = nullptr;
  PQconninfoOption* opts = PQconninfoParse(conninfo.c_str(), &err);
  if (err) PQfreemem(err);
  if (!opts) {
    // Unreadable: still never show what could be a password.
    return without_keyword_passwords(without_uri_passwords(conninfo));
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

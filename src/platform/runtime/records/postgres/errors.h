#pragma once
// PostgreSQL's failures in the run time's error codes: a unique violation is
// 40; a lock not had in time, a serialization failure or a deadlock 43; a
// schema or table that is not the program's 46; a full disk 89; a lost
// connection 91 (error_code::SERVER_LOST). Connection strings as a person
// may see them: without a password.
#include <libpq-fe.h>

#include <string>

#include "platform/runtime/records/failure.h"

namespace inv::rt::pg {

// The failure of a result that did not succeed (r may be null: then the
// connection's message).
Failure map_result(const PGresult* r, const PGconn* c, const std::string& name);
// Whether the server or the way to it is gone (the connection broke, the
// server shut down).
bool connection_broken(const PGresult* r, const PGconn* c);

// A connection string or URI as inv shows it: every setting but the
// password, as key=value pairs; the text itself when libpq cannot read it,
// with anything that looks like a password cut out.
std::string shown_conninfo(const std::string& conninfo);

}  // namespace inv::rt::pg

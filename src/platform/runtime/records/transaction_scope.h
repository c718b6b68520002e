#pragma once
// The open Transaction (record_file.h) as the backends see it: how deep its
// scopes are nested, whether it is doomed, the first write that failed in
// it, and the databases its writes joined. Each database commits on its own
// when the outermost scope ends.
#include <functional>
#include <memory>

#include "platform/runtime/records/failure.h"

namespace inv::rt {

class Connection;

namespace transaction_scope {

void enter();
// Leaves one level; the outermost commits (commit true) or rolls back every
// joined database: when one commit fails, those before it stay committed and
// the rest roll back. Returns the first failure.
Failure leave(bool commit);
bool open();
// A scope inside the open one was left without commit, or a write in it
// failed for a reason other than a refused record: the whole scope rolls back.
bool doomed();
// Why a doomed scope does not commit.
Failure doom_failure();
// A write inside the open scope failed with f; doom: it cannot be committed.
void failed(const Failure& f, bool doom);
// A database whose write began inside the open scope: its end is the scope's.
void join(std::shared_ptr<Connection> c);
// Runs f once the open scope has committed every database (never when it
// rolls back); outside a scope, at once.
void after_commit(std::function<void()> f);

}  // namespace transaction_scope
}  // namespace inv::rt

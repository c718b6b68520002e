/*
 * Keeps one scope for the whole process, shared by nested transactions. Writes join their
 * connections to it and failures are noted in it; when the depth is back at zero, leave finishes
 * the connections, resets the state and runs the waiting callbacks.
 */
#include "platform/runtime/records/transaction_scope.h"

#include <vector>

#include "platform/runtime/records/backend.h"

namespace inv::rt::transaction_scope {

namespace {

struct Scope {
  int depth = 0;
  bool doomed = false;
  Failure failure;  // the first write that failed inside the scope
  std::vector<std::shared_ptr<Connection>> joined;
  std::vector<std::function<void()>> after_commit;
};
// Left for the process to free: connections end from the destructors of
// global files after function statics would be gone.
Scope& scope() {
  static auto* s = new Scope;
  return *s;
}

}  // namespace

void enter() { ++scope().depth; }

bool open() { return scope().depth > 0; }

bool doomed() { return scope().doomed; }

Failure doom_failure() {
  const Failure& f = scope().failure;
  return f.code != 0 ? f : Failure{error_code::NOT_AVAILABLE, "the changes were abandoned"};
}

void failed(const Failure& f, bool doom) {
  Scope& s = scope();
  if (s.failure.code == 0) s.failure = f;
  if (doom) s.doomed = true;
}

void join(std::shared_ptr<Connection> c) { scope().joined.push_back(std::move(c)); }

void after_commit(std::function<void()> f) {
  if (open())
    scope().after_commit.push_back(std::move(f));
  else
    f();
}

Failure leave(bool commit) {
  Scope& s = scope();
  if (!commit) s.doomed = true;
  // An inner level reports no failure even when the scope is doomed; the outermost one gives the
  // verdict.
  if (--s.depth > 0) return {};
  Failure first = s.doomed ? doom_failure() : Failure{};
  bool go = !s.doomed;
  for (auto& c : s.joined) {
    Failure f = c->finish(go);
    if (f.code != 0) {
      if (first.code == 0) first = f;
      go = false;
    }
  }
  s.joined.clear();
  s.doomed = false;
  s.failure = {};
  // The list is moved out and the state reset before a callback runs, so a callback can open a new
  // scope and register work there without disturbing this loop.
  std::vector<std::function<void()>> then = std::move(s.after_commit);
  s.after_commit.clear();
  if (first.code == 0)
    for (auto& f : then) f();
  return first;
}

}  // namespace inv::rt::transaction_scope

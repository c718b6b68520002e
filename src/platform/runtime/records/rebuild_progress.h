#pragma once
// Work the record service does on its own when a database opens (its key
// columns computed again after a collation change, its indexes built in a
// new shape) can take a while on a large file: it reports how far it got to
// whoever shows it. Until the program's screen takes over, a terminal on
// standard error gets one line that is rewritten as the work goes on.
#include <cstdint>
#include <functional>
#include <string>

namespace inv::rt {

// what: the step ("Making keys of INVEN"); n of m done (m below 0: not known).
using RebuildProgress = std::function<void(const std::string& what, int64_t n, int64_t m)>;

// Replaces who shows it; an empty function brings back the line on standard
// error. end_rebuild() calls it with n below 0.
void set_rebuild_progress(RebuildProgress show);
void report_rebuild(const std::string& what, int64_t n, int64_t m);
// The work is over: the line (or whatever shows it) goes.
void end_rebuild();

}  // namespace inv::rt

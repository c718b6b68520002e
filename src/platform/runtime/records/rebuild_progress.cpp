/*
 * Passes progress to one installed callback or, while that is empty, to a single line on standard
 * error that is rewritten in place.
 */
#include "platform/runtime/records/rebuild_progress.h"

#include <unistd.h>

#include <cstdio>

namespace inv::rt {

namespace {

bool line_shown = false;

void standard_error_line(const std::string& what, int64_t n, int64_t m) {
  if (!::isatty(STDERR_FILENO)) return;
  if (n < 0) {
    if (line_shown) std::fputs("\n", stderr);
    line_shown = false;
    return;
  }
  std::string text = what + ": " + std::to_string(n) + (m >= 0 ? " of " + std::to_string(m) : "");
  // The carriage return goes back to the start of the line, and the escape code erases what a
  // longer earlier text left.
  std::fprintf(stderr, "\r%s\033[K", text.c_str());
  std::fflush(stderr);
  line_shown = true;
}

RebuildProgress& shown_by() {
  static RebuildProgress show;
  return show;
}

}  // namespace

void set_rebuild_progress(RebuildProgress show) { shown_by() = std::move(show); }

// On the terminal a negative n becomes 0, since there it would end the line.
void report_rebuild(const std::string& what, int64_t n, int64_t m) {
  if (shown_by())
    shown_by()(what, n, m);
  else
    standard_error_line(what, n < 0 ? 0 : n, m);
}

void end_rebuild() {
  if (shown_by())
    shown_by()({}, -1, -1);
  else
    standard_error_line({}, -1, -1);
}

}  // namespace inv::rt

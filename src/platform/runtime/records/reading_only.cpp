/*
 * Keeps one process-wide flag that a scope object raises and then puts back to its earlier value,
 * so scopes can nest.
 */
#include "platform/runtime/records/reading_only.h"

namespace inv::rt {

namespace {
bool g_read_only = false;
}  // namespace

ReadingOnly::ReadingOnly() : before_(g_read_only) { g_read_only = true; }
ReadingOnly::~ReadingOnly() { g_read_only = before_; }
bool databases_read_only() { return g_read_only; }

}  // namespace inv::rt

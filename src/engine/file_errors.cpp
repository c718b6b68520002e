/*
 * Turns a file's current error code into an answer or a box; the code belongs to the last
 * operation, so call these before the next one.
 */
#include "engine/file_errors.h"

#include "platform/kit/boxes.h"

namespace inv::engine {

bool ended(const rt::RecordFile& file) {
  int e = file.error();
  if (e == rt::error_code::NONE) return false;
  if (e == rt::error_code::NOT_AVAILABLE || e == rt::error_code::NOT_FOUND) return true;
  kit::WARNFS(file);
}

void stop_on_error(const rt::RecordFile& file) {
  if (file.error() == rt::error_code::RECORD_HELD)
    kit::MESSAGE("Not stored: another copy of inv is writing.");
  else if (file.error())
    kit::WARNFS(file);
}

}  // namespace inv::engine

#include "engine/file_errors.h"

#include <string>

#include "platform/kit/boxes.h"

namespace inv::engine {

bool ended(const rt::RecordFile& file) {
  int e = file.error();
  if (e == rt::error_code::NONE) return false;
  if (e == rt::error_code::NOT_AVAILABLE || e == rt::error_code::NOT_FOUND) return true;
  kit::WARNFS(std::to_string(e) + " " + file.error_text());
}

void stop_on_error(const rt::RecordFile& file) {
  if (file.error() != rt::error_code::NONE) kit::WARNFS(std::to_string(file.error()) + " " + file.error_text());
}

}  // namespace inv::engine

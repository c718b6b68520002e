/*
 * Turns a failure code into fixed words, leaving out the failure's detail, which
 * Contents::error_text appends after a colon.
 */
#include "platform/runtime/records/failure.h"

namespace inv::rt {

std::string error_text(int code) {
  switch (code) {
    case error_code::NONE: return "";
    case error_code::FILE_NOT_FOUND: return "File Not Found";
    case error_code::ACCESS_DENIED: return "Access Denied";
    case error_code::NOT_AVAILABLE: return "Record Not Available";
    case error_code::NOT_FOUND: return "Record Not Found";
    case error_code::FILE_NOT_OPEN: return "File Not Open";
    // Both codes give the same words, so callers must test the code to tell 40 from 105.
    case error_code::DUPLICATE_KEY:
    case error_code::DUPLICATE_KEY_ALT: return "CREATES DUPLICATE KEY";
    case error_code::RECORD_HELD: return "Record Is Already Held";
    case error_code::BAD_FILE: return "Key File Must Be Rebuilt";
    case error_code::CHANGED: return "Record Changed By Another User";
    case error_code::DISK_FULL: return "Disk Full";
    case error_code::SERVER_LOST: return "Server Not Reached";
    case error_code::RECONNECTED: return "Connection Made Again";
    // A code without a case still gets a text: WORK_STOPPED gives "Error -1".
    default: return "Error " + std::to_string(code);
  }
}

}  // namespace inv::rt

#pragma once
// The run time's error codes of record files, and a failure as a backend
// reports it: the code with the words that explain it.
#include <string>

namespace inv::rt {

namespace error_code {
constexpr int NONE = 0;
constexpr int FILE_NOT_FOUND = 2;     // "File Not Found"
constexpr int ACCESS_DENIED = 5;      // "Access Denied": read-only folder or file
constexpr int NOT_AVAILABLE = 33;     // "Record Not Available": end of sequence, nothing read
constexpr int NOT_FOUND = 35;         // "Record Not Found"
constexpr int FILE_NOT_OPEN = 37;     // "File Not Open"
constexpr int DUPLICATE_KEY = 40;     // "Creates Duplicate Key"
constexpr int RECORD_HELD = 43;       // "Record Is Already Held": busy beyond the wait
constexpr int BAD_FILE = 46;          // "Key File Must Be Rebuilt": damaged or foreign file
constexpr int CHANGED = 48;           // "Record Changed By Another User": changed or deleted since it was read
constexpr int DISK_FULL = 89;         // "Disk Full" and other write failures
constexpr int SERVER_LOST = 91;       // "Server Not Reached": the connection is gone and cannot be made again
constexpr int RECONNECTED = 92;       // "Connection Made Again": a write was undone by a lost connection
constexpr int DUPLICATE_KEY_ALT = 105;
}  // namespace error_code

// A write refused because a unique key already holds its value.
inline bool is_duplicate_key(int e) { return e == error_code::DUPLICATE_KEY || e == error_code::DUPLICATE_KEY_ALT; }

// The text of an error code, in the run time's words.
std::string error_text(int code);

// A run-time error code with the words that explain it; code 0 is success.
struct Failure {
  int code = 0;
  std::string detail;
};

}  // namespace inv::rt

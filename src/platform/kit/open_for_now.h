#pragma once
// Opens a record file for one task unless it is open already, and closes it
// afterwards only if it was opened here.
#include "platform/runtime/records/record_file.h"

namespace inv::kit {

class OpenForNow {
 public:
  OpenForNow(rt::RecordFile& file, bool create_when_missing) : file_(file) {
    if (file_.is_open()) return;
    if (create_when_missing)
      file_.open_or_create();
    else
      file_.open();
    opened_ = file_.error() == 0 && file_.is_open();
  }
  ~OpenForNow() {
    if (opened_) file_.close();
  }
  OpenForNow(const OpenForNow&) = delete;
  OpenForNow& operator=(const OpenForNow&) = delete;
  bool ok() const { return file_.is_open(); }

 private:
  rt::RecordFile& file_;
  bool opened_ = false;
};

}  // namespace inv::kit

#pragma once
// The record loop of a report: the next selected record in the report's
// order, with its values computed and its notes read.
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "reports/family/report_def.h"

namespace inv::reports {

// A record could not be read for another reason than the end of the data.
struct ReadFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Reads the notes of an owner into the notes buffer and returns their text
// (empty when the owner has none).
std::string read_notes(const NotesOwner& owner);

class RecordLoop {
 public:
  // poll: the keyboard poll after every record read; after_read: the
  // counters' copy into the progress window.
  RecordLoop(const ReportDef& def, RunState& run, std::function<void()> poll, std::function<void()> after_read);
  // The next selected record into the buffer; false at the end of the selection.
  bool next();

 private:
  bool read();
  void fail();

  const ReportDef& def_;
  RunState& run_;
  std::function<void()> poll_, after_read_;
  bool started_ = false;
  bool ended_ = false;
  std::vector<int32_t> tags_;
  std::size_t next_tag_ = 0;
};

}  // namespace inv::reports

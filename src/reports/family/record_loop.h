#pragma once
// The record loop of a report: the next selected record in the report's
// order, with its values computed and, when asked, its notes read. The
// keyboard is polled after every record read (see keyboard_poll.h).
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
  // Clears the file's record buffer to its lowest values, where every run
  // starts. with_notes: read the notes of each record (of records that have
  // them); after_read: the counters' copy into the progress window.
  RecordLoop(const ReportDef& def, RunState& run, bool with_notes, std::function<void()> after_read);
  // The next selected record into the buffer; false at the end of the selection.
  bool next();

 private:
  bool read();
  void fail();

  const ReportDef& def_;
  RunState& run_;
  bool with_notes_;
  std::function<void()> after_read_;
  bool started_ = false;
  bool ended_ = false;
  std::vector<int32_t> tags_;
  std::size_t next_tag_ = 0;
};

}  // namespace inv::reports

#include "reports/routing/report_text.h"

#include "platform/runtime/text/cells.h"

namespace inv::reports {

namespace {
constexpr uint8_t TAB = 9, LF = 10, FF = 12, ESC = 27, DEL = 127;
constexpr std::size_t TAB_STOP = 8;
}  // namespace

void ReportTextReader::add(char c) {
  if (line_.size() < MAX_BYTES) line_ += c;
  line_open_ = true;
}

void ReportTextReader::end_line(uint64_t resume) {
  for (; pages_due_ > 0; --pages_due_)
    if (events_.page) events_.page();
  resume_ = resume;
  line_.resize(rt::text::clip(line_, MAX_COLUMNS).bytes);
  if (events_.line) events_.line(line_);
  line_.clear();
  line_open_ = false;
}

void ReportTextReader::feed(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<uint8_t>(bytes[i]);
    const uint64_t at = fed_ + i;
    if (escape_) {
      escape_ = false;
      if (b >= ' ' && b < 0x80) continue;
    }
    if (b == LF) {
      end_line(at + 1);
    } else if (b == FF) {
      // A new reader started at the form feed, with nothing open, reads it again.
      if (line_open_) end_line(at);
      ++pages_due_;
    } else if (b == TAB) {
      const std::size_t width = TAB_STOP - rt::text::cells(line_) % TAB_STOP;
      for (std::size_t k = 0; k < width; ++k) add(' ');
    } else if (b == ESC) {
      escape_ = true;
    } else if (b >= ' ' && b != DEL) {
      add(static_cast<char>(b));
    }
  }
  fed_ += bytes.size();
}

void ReportTextReader::finish() {
  if (line_open_) end_line(fed_);
  // The last form feed of a report ends its last page; nothing follows it.
  if (pages_due_ > 0) --pages_due_;
  for (; pages_due_ > 0; --pages_due_)
    if (events_.page) events_.page();
}

}  // namespace inv::reports

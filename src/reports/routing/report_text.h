#pragma once
// What a printer makes of a work file or document: pages cut at form feeds,
// lines ended by line feeds. Carriage returns and other control bytes print
// nothing; an escape takes the byte after it along (the shortest printer
// command, such as ESC @); a tab moves to the next multiple of eight columns.
// The text is UTF-8 and columns are screen cells. The file is read as it
// comes, block by block: nothing but the line being read is held.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace inv::reports {

class ReportTextReader {
 public:
  // A line of the current page, and the start of the next page (never before
  // the first). A form feed with nothing after it, the end of the last page,
  // starts none.
  struct Events {
    std::function<void(const std::string& line)> line;
    std::function<void()> page;
  };
  // A line keeps at most this many columns; the rest is no part of any page.
  static constexpr std::size_t MAX_COLUMNS = 4096;
  // And at most this many bytes while it is read.
  static constexpr std::size_t MAX_BYTES = 4 * MAX_COLUMNS;

  explicit ReportTextReader(Events events) : events_(std::move(events)) {}
  void feed(std::string_view bytes);
  // The end of the file: a last line without its line feed is a line too.
  void finish();

  // Where reading may begin again with a new reader to give the events that
  // follow the last line given (a place to page back to): the number of
  // bytes fed before that point. Valid in the line event.
  uint64_t resume_offset() const { return resume_; }

 private:
  void end_line(uint64_t resume);
  void add(char c);

  Events events_;
  std::string line_;
  bool line_open_ = false;   // something was printed since the last line end
  bool escape_ = false;      // the byte before was an escape
  int pages_due_ = 0;        // form feeds whose pages start with the next line
  uint64_t fed_ = 0, resume_ = 0;
};

}  // namespace inv::reports

#pragma once
// The page engine: writes sections into a report file, with a page header at
// the top of every page and a page footer at the same height at the foot of
// every page. A section is never split across pages: one that does not fit
// the rest of the page starts the next one. The footer stands at its height
// because the engine fills the unwritten body lines with line feeds.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/runtime/report/section.h"

namespace inv::rt {

struct ReportLayout {
  int body_length = 0;  // lines between header and footer; 0: no paging
  const Section* header = nullptr;
  const Section* footer = nullptr;
  const Section* preamble = nullptr;  // written once before the first header, on no page
};

class Report {
 public:
  // The line and page counters are shared with whoever shows them.
  Report(ReportLayout layout, int16_t& line_counter, int16_t& page_counter);
  ~Report();  // an open report's file is closed, without its footer
  Report(const Report&) = delete;
  Report& operator=(const Report&) = delete;

  // Opens the file named by device ("+" before the name appends, otherwise
  // the file is created anew, readable by its owner only), sets both counters
  // to 0 and writes the preamble and the first page header. False when it
  // cannot be opened.
  bool open(std::string_view device);
  bool is_open() const { return fd_ >= 0; }
  // A body section, after finishing the page when it does not fit.
  void print(const Section& section);
  // The footer of this page (none after a page already over-full), then the
  // header of the next.
  void new_page();
  void print_header();
  void print_footer();  // nothing for a report without a footer section
  // The last page's footer, then the file is closed; nothing when not open.
  void close();

  // The first failure to open or write the file (an errno value), 0 none,
  // and its words. Once failed, nothing more is written.
  int error() const { return error_; }
  const std::string& error_text() const { return error_text_; }

 private:
  void write(std::string_view bytes);
  void flush();
  void fail(int err);

  ReportLayout layout_;
  int16_t& lines_;
  int16_t& pages_;
  int body_count_ = 0;
  int fd_ = -1;
  std::string buffer_;
  int error_ = 0;
  std::string error_text_;
};

}  // namespace inv::rt

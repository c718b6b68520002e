#pragma once
// The rows the viewer shows of a work file or document: each printed page's
// lines, and before every page but the first a rule row. The file is read
// once to count them; then only the places where reading may begin again
// (one every STRIDE rows) and each page's first row are kept, and any row is
// read back from the file when it is shown. A file of any size takes a few
// bytes per page and per STRIDE rows of memory, never its text.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "reports/routing/output_blocks.h"
#include "reports/routing/report_text.h"

namespace inv::reports {

struct ViewRow {
  int64_t page = 0;   // 0 for the first
  int64_t line = 0;   // in its page, 0 for the first; -1: the rule before the page
  std::string text;   // UTF-8; empty for a rule
};

class PageIndex {
 public:
  static constexpr int64_t STRIDE = 512;

  // Reads the whole file; with more than one block to read, a progress box
  // shows and Esc or Ctrl+C stops it (false; false too when it cannot be
  // read, see file.problem()).
  bool build(OutputBlocks& file);

  int64_t rows() const { return rows_; }
  int64_t pages() const { return static_cast<int64_t>(page_starts_.size()); }
  int width() const { return width_; }
  // The first row of a page: its rule, or row 0 for the first page.
  int64_t page_start(int64_t page) const { return page_starts_[static_cast<std::size_t>(page)]; }
  int64_t page_of(int64_t row) const;

  // The rows from one on, read from the file as they are asked for.
  class Cursor {
   public:
    Cursor(const PageIndex& index, OutputBlocks& file, int64_t row);
    // The next row; false after the last.
    bool next(ViewRow& row);

   private:
    void read_more();
    OutputBlocks& file_;
    int64_t skip_, page_, line_;
    std::deque<ViewRow> ready_;
    std::unique_ptr<ReportTextReader> reader_;
    bool finished_ = false;
  };

 private:
  // Reading may begin again at offset, where row `row` (line `line` of
  // page `page`, or that page's rule) or what comes before it follows.
  struct Resume {
    uint64_t offset;
    int64_t row, page, line;
  };
  std::vector<Resume> resumes_;
  std::vector<int64_t> page_starts_;
  int64_t rows_ = 0;
  int width_ = 0;
};

}  // namespace inv::reports

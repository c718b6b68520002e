/*
 * Numbers the rows of an output file and finds them again without keeping the text. build reads
 * the file once and notes where pages start and, at intervals of STRIDE rows or more, where
 * reading can resume; a Cursor starts from such a point and reads forward. Both must count one row
 * a line and one a page break, or their row numbers would part.
 */
#include "reports/viewer/page_index.h"

#include <algorithm>
#include <optional>

#include "platform/runtime/values/strings.h"
#include "reports/routing/route_progress.h"

namespace inv::reports {

bool PageIndex::build(OutputBlocks& file) {
  resumes_ = {Resume{0, 0, 0, 0}};
  page_starts_ = {0};
  rows_ = 0;
  width_ = 0;
  int64_t page = 0, line = 0;
  std::unique_ptr<ReportTextReader> reader;
  reader = std::make_unique<ReportTextReader>(ReportTextReader::Events{
      [&](const std::string& text) {
        width_ = std::max(width_, rt::len(text));
        ++rows_;
        ++line;
        if (rows_ - resumes_.back().row >= STRIDE) resumes_.push_back({reader->resume_offset(), rows_, page, line});
      },
      [&] {
        // A page starts at the row of the break itself: after three lines in rows 0 to 2 the break
        // is row 3, so page_of(2) is 0 and page_of(3) is 1.
        page_starts_.push_back(rows_);
        ++rows_;
        ++page;
        line = 0;
      }});
  // A file of one block is read at once; a longer one shows how far it has come.
  std::optional<RouteProgress> progress;
  if (file.size() > OutputBlocks::BLOCK) progress.emplace("Reading " + tail(file.name(), 30) + "...");
  file.seek(0);
  for (bool first = true;; first = false) {
    const std::string_view block = file.next();
    if (block.empty()) break;
    if (!first && progress && progress->stop_wanted()) return false;
    reader->feed(block);
    if (progress) progress->show(file.done(), file.size());
  }
  // An empty block ends the loop after a failure as well as at the end of the file; problem()
  // tells them apart.
  if (!file.problem().empty()) return false;
  reader->finish();
  return true;
}

int64_t PageIndex::page_of(int64_t row) const {
  const auto after = std::upper_bound(page_starts_.begin(), page_starts_.end(), row);
  return std::max<int64_t>(0, after - page_starts_.begin() - 1);
}

PageIndex::Cursor::Cursor(const PageIndex& index, OutputBlocks& file, int64_t row) : file_(file) {
  // Finds the last resume point at or before row; the one build puts at row 0 makes sure there is
  // one.
  const auto after = std::upper_bound(index.resumes_.begin(), index.resumes_.end(), row,
                                      [](int64_t r, const Resume& resume) { return r < resume.row; });
  const Resume& from = *(after - 1);
  skip_ = row - from.row;
  page_ = from.page;
  line_ = from.line;
  file_.seek(from.offset);
  reader_ = std::make_unique<ReportTextReader>(ReportTextReader::Events{
      [this](const std::string& text) { ready_.push_back({page_, line_++, text}); },
      [this] {
        ++page_;
        line_ = 0;
        ready_.push_back({page_, -1, {}});
      }});
}

void PageIndex::Cursor::read_more() {
  const std::string_view block = file_.next();
  if (block.empty()) {
    reader_->finish();
    finished_ = true;
  } else {
    reader_->feed(block);
  }
}

bool PageIndex::Cursor::next(ViewRow& row) {
  for (;;) {
    while (ready_.empty() && !finished_) read_more();
    if (ready_.empty()) return false;
    row = std::move(ready_.front());
    ready_.pop_front();
    // Rows between the resume point and the wanted row are read and dropped: row 1050 from a point
    // at row 1000 drops 50.
    if (skip_ == 0) return true;
    --skip_;
  }
}

}  // namespace inv::reports

/*
 * Writes a paged report to a file. open() starts the first page, print() adds sections and breaks
 * pages by the body length, and close() adds the last footer and writes out what is buffered. All
 * text goes through write() into one buffer, and after the first error further text is dropped
 * until a new open().
 */
#include "platform/runtime/report/report.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace inv::rt {

namespace {
constexpr std::size_t FLUSH_AT = 64 * 1024;
}  // namespace

Report::Report(ReportLayout layout, int16_t& line_counter, int16_t& page_counter)
    : layout_(layout), lines_(line_counter), pages_(page_counter) {}

Report::~Report() {
  // Writes neither the footer nor the buffered text; only close() does.
  if (fd_ >= 0) ::close(fd_);
}

bool Report::open(std::string_view device) {
  if (fd_ >= 0) return true;
  const bool append = device.starts_with('+');
  const std::string name(append ? device.substr(1) : device);
  int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC);
  fd_ = ::open(name.c_str(), flags, 0600);
  if (fd_ < 0) {
    fail(errno);
    return false;
  }
  error_ = 0;
  error_text_.clear();
  buffer_.clear();
  lines_ = 0;
  pages_ = 0;
  body_count_ = 0;
  if (layout_.preamble) write(layout_.preamble->render());
  print_header();
  return true;
}

void Report::print_header() {
  ++pages_;
  lines_ = 1;
  if (layout_.header) {
    write(layout_.header->render());
    lines_ = static_cast<int16_t>(layout_.header->line_count() + 1);
  }
  body_count_ = 0;
}

void Report::print(const Section& section) {
  // With a body of 60 lines and 58 used, a section of 3 would make 61 and goes to a new page. A
  // body length of 0 means no page breaks.
  const int n = section.line_count();
  // A page that holds nothing yet takes even a section longer than the body.
  if (layout_.body_length != 0 && body_count_ > 0 && body_count_ + n > layout_.body_length) new_page();
  write(section.render());
  lines_ = static_cast<int16_t>(lines_ + n);
  body_count_ += n;
}

void Report::new_page() {
  // A section longer than the body has already run past the footer's place, so that page gets
  // none.
  const bool over_full = layout_.body_length != 0 && body_count_ > layout_.body_length;
  if (!over_full) print_footer();
  print_header();
}

void Report::print_footer() {
  if (!layout_.footer) return;
  // Line feeds push the footer to the bottom: 52 of 60 lines used gives 8.
  const int fill = layout_.body_length - body_count_ > 0 ? layout_.body_length - body_count_ : 0;
  std::string filler = "\r";
  filler.append(static_cast<std::size_t>(fill), '\n');
  write(filler);
  write(layout_.footer->render());
  lines_ = static_cast<int16_t>(lines_ + fill + layout_.footer->line_count());
}

void Report::close() {
  if (fd_ < 0) return;
  print_footer();
  flush();
  if (::close(fd_) != 0 && error_ == 0) fail(errno);
  fd_ = -1;
}

void Report::write(std::string_view bytes) {
  if (fd_ < 0 || error_ != 0) return;
  buffer_ += bytes;
  if (buffer_.size() >= FLUSH_AT) flush();
}

void Report::flush() {
  std::size_t done = 0;
  while (error_ == 0 && done < buffer_.size()) {
    ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      fail(errno);
    } else if (n == 0) {
      // Taken as an error, since trying again could loop forever.
      fail(EIO);
    } else {
      // write() may accept only part of the bytes, so the loop goes on from there.
      done += static_cast<std::size_t>(n);
    }
  }
  buffer_.clear();
}

void Report::fail(int err) {
  // The first error is kept, as later ones may only follow from it.
  if (error_ != 0) return;
  error_ = err;
  error_text_ = std::strerror(err);
}

}  // namespace inv::rt

/*
 * Parses CSV through one block buffer, where p_ to end_ marks the bytes not yet used. The first
 * call to next runs start, which picks the separator; after that read_record fills one field at a
 * time and settle checks the result against the header. A broken rule is noted in refused_ while
 * scanning goes on, so the next record begins at the right place. Failures that end the reading
 * are kept in sticky_ and returned by later calls.
 */
#include "import/csv_reader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "import/report_text.h"
#include "import/separator.h"
#include "import/utf8.h"

namespace inv::importing {

namespace {

constexpr std::size_t BLOCK = 256 * 1024;

bool all_empty(const std::vector<std::string>& fields) {
  for (const std::string& f : fields)
    if (!f.empty()) return false;
  return true;
}

}  // namespace

CsvReader::CsvReader(std::unique_ptr<ByteSource> source, CsvLimits limits)
    : source_(std::move(source)), limits_(limits), buffer_(BLOCK) {
  // Equal pointers mean nothing is unread, which makes the first fill go to the source.
  p_ = end_ = buffer_.data();
}

CsvReader CsvReader::from_file(const std::string& path, CsvLimits limits) {
  return CsvReader(file_source(path), limits);
}

CsvReader CsvReader::from_text(std::string text, CsvLimits limits) {
  return CsvReader(text_source(std::move(text)), limits);
}

// Reads only when the buffer is used up, because new bytes overwrite the old ones from the start.
// A failed read also gives 0 bytes, so false may mean an error as well as the end.
bool CsvReader::fill() {
  if (p_ < end_) return true;
  if (input_done_) return false;
  const std::size_t n = source_->read(buffer_.data(), buffer_.size());
  p_ = buffer_.data();
  end_ = p_ + n;
  input_done_ = n == 0;
  return n > 0;
}

int CsvReader::peek() {
  if (p_ == end_ && !fill()) return -1;
  return static_cast<unsigned char>(*p_);
}

// The separator is chosen from the first line, so the buffer must hold all
// of it (up to the record limit).
void CsvReader::grow_first_line() {
  // Must run before any byte is used: new bytes go in at data() + have, which follows the unread
  // ones only while p_ is at the start of the buffer.
  std::size_t have = static_cast<std::size_t>(end_ - p_);
  while (!input_done_ && have < limits_.max_record_bytes) {
    if (std::memchr(p_, '\n', have) || std::memchr(p_, '\r', have)) return;
    if (buffer_.size() < have + BLOCK) buffer_.resize(have + BLOCK);
    const std::size_t n = source_->read(buffer_.data() + have, buffer_.size() - have);
    input_done_ = n == 0;
    have += n;
    // resize may have moved the buffer, so both pointers are set anew.
    p_ = buffer_.data();
    end_ = p_ + have;
  }
}

CsvRead CsvReader::fatal(std::string reason, long line) {
  problem_ = {line, std::move(reason)};
  sticky_ = CsvRead::Fatal;
  return sticky_;
}

bool CsvReader::start() {
  started_ = true;
  fill();
  grow_first_line();
  if (!source_->error().empty()) {
    fatal(source_->error(), 1);
    return false;
  }
  std::string_view head(p_, static_cast<std::size_t>(end_ - p_));
  // Checked before the separator is chosen, since these bytes would make the first line
  // meaningless as UTF-8.
  if (head.starts_with("\xFF\xFE") || head.starts_with("\xFE\xFF")) {
    fatal("the file is UTF-16 text: save it as UTF-8 (\"CSV UTF-8\")", 1);
    return false;
  }
  if (head.starts_with("\xEF\xBB\xBF")) {
    p_ += 3;
    head.remove_prefix(3);
  }
  // No more of it than a record may hold, however much came in at once.
  const std::string_view first = head.substr(0, std::min(head.find_first_of("\r\n"), limits_.max_record_bytes));
  if (char declared = declared_separator(first)) {
    separator_ = declared;
    p_ += first.size();
    const int c = peek();
    if (c == '\r' || c == '\n') {
      ++p_;
      if (c == '\r' && peek() == '\n') ++p_;
    }
    line_ = 2;
  } else {
    separator_ = separator_of_header(first);
  }
  // Can be built only now that the separator is known. The quoted_ scanner needs no separator,
  // because inside quotes it is plain text.
  plain_ = ByteScanner{separator_, '\n', '\r', '"', '\0'};
  return true;
}

std::string CsvReader::column_name(std::size_t column) const {
  return describe_column(column, have_header_ && column < header_.size() ? header_[column] : std::string_view());
}

// The first reason stays; later calls for the same record have no effect.
void CsvReader::refuse(std::string reason) {
  if (refused_.empty()) refused_ = std::move(reason);
}

// A file of NUL bytes costs one sentence, not one a byte.
void CsvReader::refuse_nul(std::size_t column) {
  if (refused_.empty()) refuse("a NUL byte in " + column_name(column) + ": is this a text file?");
}

// Gives the string to fill, or nullptr when the column's bytes are to be scanned but not kept.
// Strings left from the previous record are cleared and used again.
std::string* CsvReader::slot(CsvRecord& record, std::size_t column) {
  if (column >= limits_.max_columns) {
    // Equality rather than >= builds the message once, however many more columns follow.
    if (column == limits_.max_columns) refuse("more than " + grouped(limits_.max_columns) + " columns");
    return nullptr;
  }
  if (record_full_) return nullptr;
  if (record.fields.size() <= column)
    record.fields.emplace_back();
  else
    record.fields[column].clear();
  columns_ = column + 1;
  return &record.fields[column];
}

// Whichever limit the bytes break first is the one reported, byte for byte
// (the record's before the field's), however the input came in pieces.
void CsvReader::append(std::string* field, const char* p, std::size_t n, std::size_t column) {
  if (n == 0) return;
  const bool keeping = field != nullptr && stored_;
  const std::size_t room_in_record =
      record_bytes_ < limits_.max_record_bytes ? limits_.max_record_bytes - record_bytes_ : 0;
  // The subtraction cannot wrap: a run that would take the field past its limit is never appended.
  const std::size_t room_in_field = keeping ? limits_.max_field_bytes - field->size() : SIZE_MAX;
  // Counts bytes that are dropped too, so a record of discarded fields still meets its limit.
  // Separators and enclosing quotes do not pass through here and are not counted.
  record_bytes_ += n;
  auto too_long = [&] {
    refuse(column_name(column) + " is longer than " + grouped(limits_.max_field_bytes) + " bytes");
  };
  // When one run breaks both limits, the one with less room broke first. With 5 bytes left in the
  // record and 10 in the field, a run of 20 reports the record.
  if (n > room_in_field && room_in_field < room_in_record) too_long();
  if (n > room_in_record && !record_full_) {
    refuse("the record is longer than " + grouped(limits_.max_record_bytes) + " bytes");
    record_full_ = true;
  }
  if (!keeping) return;
  if (record_full_ || n > room_in_field) {
    too_long();
    // The rest of the field is still scanned to find its end, but nothing more of it is stored.
    stored_ = false;
    field->clear();
    return;
  }
  field->append(p, n);
}

void CsvReader::finish_field(std::string* field, std::size_t column) {
  // The check is skipped when no high byte was seen, since plain ASCII is valid UTF-8. It runs on
  // the finished field, so a character split between two blocks is seen whole.
  if (field == nullptr || !stored_ || !field_high_ || !refused_.empty()) return;
  if (invalid_utf8_at(*field) != VALID_UTF8)
    refuse("invalid UTF-8 in " + column_name(column) + ": save the file as UTF-8 (\"CSV UTF-8\")");
}

CsvReader::After CsvReader::line_end(char c) {
  // peek refills the buffer when needed, so a CRLF split between two blocks still counts as one
  // line end.
  if (c == '\r' && peek() == '\n') ++p_;
  ++line_;
  return After::LineEnd;
}

int CsvReader::copy_until(const ByteScanner& stops, std::string* field, std::size_t column) {
  for (;;) {
    if (p_ == end_ && !fill()) return -1;
    bool high = false;
    const char* q = stops.find(p_, end_, high);
    field_high_ = field_high_ || high;
    append(field, p_, static_cast<std::size_t>(q - p_), column);
    p_ = q;
    // A stop inside the block is consumed and returned; reaching end_ only means the block is used
    // up, and the loop goes on to fill the next.
    if (q != end_) return static_cast<unsigned char>(*p_++);
  }
}

CsvReader::After CsvReader::read_plain(std::string* field, std::size_t column) {
  for (;;) {
    const int c = copy_until(plain_, field, column);
    if (c < 0) return After::InputEnd;
    if (c == static_cast<unsigned char>(separator_)) return After::Separator;
    if (c == '\n' || c == '\r') return line_end(static_cast<char>(c));
    if (c == '"')
      append(field, "\"", 1, column);
    else
      refuse_nul(column);
  }
}

CsvReader::After CsvReader::read_quoted(std::string* field, std::size_t column) {
  ++p_;  // the opening quote
  for (;;) {
    const int c = copy_until(quoted_, field, column);
    if (c < 0) return After::OpenQuote;
    if (c == '"') {
      // A quote followed by another stands for one quote character, so "a""b" yields a"b; followed
      // by anything else, it closes the field.
      if (peek() != '"') break;
      ++p_;
      append(field, "\"", 1, column);
    } else if (c == '\n' || c == '\r') {
      const char brk = static_cast<char>(c);
      append(field, &brk, 1, column);
      if (c == '\r' && peek() == '\n') {
        ++p_;
        append(field, "\n", 1, column);
      }
      // A CRLF inside quotes keeps both bytes but adds one line, so line numbers stay physical.
      ++line_;
    } else {
      refuse_nul(column);
    }
  }
  const int c = peek();
  if (c < 0) return After::InputEnd;
  ++p_;
  if (c == static_cast<unsigned char>(separator_)) return After::Separator;
  if (c == '\n' || c == '\r') return line_end(static_cast<char>(c));
  // Puts the byte back so that read_plain sees it. The record is already refused, and the rest is
  // read only to find where the field ends.
  --p_;
  refuse("text after the closing quote in " + column_name(column));
  return read_plain(field, column);
}

bool CsvReader::read_record(CsvRecord& record) {
  refused_.clear();
  any_quoted_ = false;
  record_bytes_ = 0;
  record_full_ = false;
  columns_ = 0;
  for (std::size_t column = 0;; ++column) {
    std::string* field = slot(record, column);
    stored_ = field != nullptr;
    field_high_ = false;
    // Line breaks inside the field move line_ on, so the opening line is saved for the message.
    const long opened = line_;
    const bool quoted = peek() == '"';
    any_quoted_ = any_quoted_ || quoted;
    const After after = quoted ? read_quoted(field, column) : read_plain(field, column);
    if (after == After::OpenQuote) {
      fatal("the quote that opens " + column_name(column) + " on line " + std::to_string(opened) + " never closes",
            record.line);
      return false;
    }
    finish_field(field, column);
    if (after != After::Separator) break;
  }
  // Cuts off strings left over from a longer earlier record.
  record.fields.resize(columns_);
  return true;
}

CsvRead CsvReader::settle(CsvRecord& record) {
  if (!have_header_) {
    // Without a sound header there is no column count to hold later records to, so its fault ends
    // the reading.
    if (!refused_.empty()) return fatal("the header line: " + refused_, record.line);
    header_ = record.fields;
    have_header_ = true;
    return CsvRead::Record;
  }
  // Empty fields at the end are forgiven: with a header of 3 columns, 5 fields whose last two are
  // empty count as 3 and are accepted.
  if (refused_.empty() && record.fields.size() > header_.size()) {
    std::size_t used = record.fields.size();
    while (used > header_.size() && record.fields[used - 1].empty()) --used;
    if (used > header_.size())
      refuse(std::to_string(used) + " fields, but the header names " + std::to_string(header_.size()) + " columns");
  }
  if (!refused_.empty()) {
    problem_ = {record.line, refused_};
    return CsvRead::Bad;
  }
  // Fills a short record with empty fields and drops the empty surplus, so an accepted record has
  // exactly the header's width.
  record.fields.resize(header_.size());
  return CsvRead::Record;
}

CsvRead CsvReader::next(CsvRecord& record) {
  if (sticky_ != CsvRead::Record) return sticky_;
  if (!started_ && !start()) return sticky_;
  for (;;) {
    if (!fill()) {
      if (!source_->error().empty()) return fatal(source_->error(), line_);
      if (!have_header_) return fatal("the file is empty: it has no header line", 1);
      sticky_ = CsvRead::End;
      return sticky_;
    }
    record.line = line_;
    if (!read_record(record)) return sticky_;
    // A failed read looks like the end of input and may have cut the record short, so it is ruled
    // out before the record is used.
    if (!source_->error().empty()) return fatal(source_->error(), record.line);
    // Also skips blank lines ahead of the header, which is the first record that is not blank.
    if (refused_.empty() && !any_quoted_ && all_empty(record.fields)) continue;
    return settle(record);
  }
}

}  // namespace inv::importing

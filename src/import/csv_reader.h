#pragma once
// A CSV reader (RFC 4180) for files from outside: it streams record by
// record in constant memory and checks its limits as it reads, so no file,
// however hostile, can make it crash, hang or grow without bound.
//
// What it accepts: CRLF, LF or CR line ends; a UTF-8 byte order mark; a
// comma, semicolon or tab separator chosen from the first line (separator.h);
// quoted fields holding separators, doubled quotes and line breaks (kept as
// written). A quote inside an unquoted field is taken as it stands. The first
// record is the header; a later record with fewer fields is filled with empty
// ones, and its surplus fields are dropped when they are empty. Records whose
// fields are all empty and unquoted (blank lines) are skipped; "" is a
// record of one empty field.
//
// What it refuses, naming the physical line where the record starts:
// - a record that breaks a rule (a field or record over its limit, more
//   columns than the limit, invalid UTF-8, a NUL byte, text after a closing
//   quote, more fields than the header): that record is Bad and reading
//   goes on with the next;
// - what leaves nothing after it to trust (a quote that never closes, a
//   header that breaks a rule, UTF-16 text, a file that cannot be read): Fatal.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "import/byte_scan.h"
#include "import/byte_source.h"

namespace inv::importing {

struct CsvLimits {
  std::size_t max_field_bytes = 64 * 1024;
  std::size_t max_columns = 1000;
  std::size_t max_record_bytes = 1024 * 1024;
};

struct CsvRecord {
  long line = 0;  // the physical line the record starts on, from 1
  std::vector<std::string> fields;
};

struct CsvProblem {
  long line = 0;
  std::string reason;
};

enum class CsvRead { Record, Bad, End, Fatal };

class CsvReader {
 public:
  CsvReader(std::unique_ptr<ByteSource> source, CsvLimits limits = {});
  static CsvReader from_file(const std::string& path, CsvLimits limits = {});
  static CsvReader from_text(std::string text, CsvLimits limits = {});

  // The next record: the header first. After Bad, problem() says why and the
  // record's fields are not to be used. End and Fatal stay once reached.
  CsvRead next(CsvRecord& record);

  const CsvProblem& problem() const { return problem_; }
  // The separator in use; known once the first call has returned.
  char separator() const { return separator_; }
  const std::vector<std::string>& header() const { return header_; }

 private:
  // How a field ended.
  enum class After { Separator, LineEnd, InputEnd, OpenQuote };

  bool start();
  bool fill();
  int peek();
  void grow_first_line();
  CsvRead fatal(std::string reason, long line);
  // Reads one record into record.fields; false when the input ran out inside
  // a quote (a Fatal already set).
  bool read_record(CsvRecord& record);
  // Copies bytes to the field up to the next stop, which it consumes and
  // gives; -1 at the end of the input.
  int copy_until(const ByteScanner& stops, std::string* field, std::size_t column);
  After read_quoted(std::string* field, std::size_t column);
  After read_plain(std::string* field, std::size_t column);
  After line_end(char c);
  void append(std::string* field, const char* p, std::size_t n, std::size_t column);
  std::string* slot(CsvRecord& record, std::size_t column);
  void finish_field(std::string* field, std::size_t column);
  void refuse(std::string reason);
  void refuse_nul(std::size_t column);
  std::string column_name(std::size_t column) const;
  CsvRead settle(CsvRecord& record);

  std::unique_ptr<ByteSource> source_;
  CsvLimits limits_;
  std::vector<char> buffer_;
  const char* p_ = nullptr;
  const char* end_ = nullptr;
  bool input_done_ = false;
  bool started_ = false;
  CsvRead sticky_ = CsvRead::Record;  // End or Fatal once reached
  char separator_ = ',';
  ByteScanner plain_{','};
  ByteScanner quoted_{'"', '\n', '\r', '\0'};
  long line_ = 1;
  std::vector<std::string> header_;
  bool have_header_ = false;
  CsvProblem problem_;

  // The record being read.
  std::string refused_;  // its first broken rule, empty while it has none
  std::size_t record_bytes_ = 0;
  std::size_t columns_ = 0;  // fields kept
  bool field_high_ = false;
  bool stored_ = true;        // the current field's bytes are being kept
  bool record_full_ = false;  // the record is over its limit: nothing more is kept
  bool any_quoted_ = false;   // a field of it was quoted
};

}  // namespace inv::importing

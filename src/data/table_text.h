#pragma once
// A record file as a table for people and other programs: one column per
// field (and, before its parts, one per group of text fields, such as an
// item's whole description), each value as text in UTF-8: dates as ISO 8601
// (empty for none), amounts as exact decimal text, a note as its lines with
// line breaks. Written as CSV (RFC 4180) or as a JSON array of objects.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/record_catalog.h"

namespace inv::data {

struct ExportColumn {
  std::string name;
  int field = -1;  // index into the layout's fields, or -1 for a group
  int group = -1;
};

struct ExportCell {
  enum class Kind { Text, Number, None } kind = Kind::None;
  std::string text;  // UTF-8
};

std::vector<ExportColumn> export_columns(const rt::FileDef& def);
ExportCell export_cell(const CatalogFile& file, const ExportColumn& column, const void* record);

// The text of one file's table, a record at a time: head(), row() for each
// record in turn, tail(). A first column of the caller's own (the file an
// attachment was written to) comes before the fields when it is named.
class TableText {
 public:
  TableText(const CatalogFile& file, bool json, std::string first_column = {});
  std::string head() const;
  // first: the first column's text (UTF-8), when there is one.
  std::string row(const void* record, const std::string& first = {});
  std::string tail() const;

 private:
  const CatalogFile& file_;
  std::vector<ExportColumn> columns_;
  bool json_;
  std::string first_column_;
  std::size_t rows_ = 0;
};

// The inverse of export_cell: a cell as the table gives it (nullopt: JSON's
// null) into the record's field. Empty when taken; otherwise why the value
// is not one the table would hold for the field (the field is then left
// as it was). A group's column is passed by: its parts have columns too.
std::string take_cell(const CatalogFile& file, const ExportColumn& column, const std::optional<std::string>& cell,
                      void* record);

// Text from outside for a text field: in NFC when it is UTF-8 (empty
// otherwise, with why in `why`).
std::optional<std::string> record_text(std::string_view utf8, std::string& why);

// The lines of a memo of line_length characters a line, without their
// trailing blanks and without empty lines at the end, joined by '\n'.
std::string memo_lines(const std::string& memo, int line_length);

}  // namespace inv::data

#pragma once
// The rows of one file that inv export wrote (CSV or JSON), each as its
// cells in the order of the record file's export columns (data/table_text.h);
// a JSON null is no cell. The header, or each object's member names, must
// be the ones export writes for the file, after a first column of the
// writer's own when one is named (the file an attachment was written to).
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "data/record_catalog.h"
#include "data/table_text.h"
#include "import/csv_reader.h"
#include "import/json_reader.h"

namespace inv::importer {

class ExportedRows {
 public:
  ExportedRows(const data::CatalogFile& file, const std::filesystem::path& path, bool json,
               std::string first_column = {});

  enum class Got { Row, Bad, End, Fatal };
  // The next row; after Bad and Fatal, why() says why (and the row is not to
  // be used); End and Fatal stay.
  Got next(std::vector<std::optional<std::string>>& cells);
  long line() const { return line_; }
  const std::string& why() const { return why_; }
  const std::vector<data::ExportColumn>& columns() const { return columns_; }
  // The first column's cell of the last row read, when one was named.
  const std::optional<std::string>& first() const { return first_; }

 private:
  Got fatal(std::string why);

  std::vector<data::ExportColumn> columns_;
  bool json_;
  std::string first_column_;
  std::optional<std::string> first_;
  std::optional<importing::CsvReader> csv_;
  std::optional<importing::JsonReader> objects_;
  bool header_read_ = false;
  long line_ = 0;
  std::string why_;
  bool ended_ = false;
};

}  // namespace inv::importer

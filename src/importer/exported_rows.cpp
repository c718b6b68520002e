/*
 * Reads an exported CSV or JSON file row by row into cells ordered like the record's export
 * columns. The constructor opens just one of the two readers, and next() hides which: JSON objects
 * have their member names checked one by one, a CSV file has its header checked once, on the first
 * call. Bad leaves the reader usable for the next row, while fatal sets ended_ and stops the
 * reading.
 */
#include "importer/exported_rows.h"

namespace inv::importer {

namespace {

// Names joined by commas, as the header must read: FILE with columns A and B gives FILE,A,B.
std::string names(const std::vector<data::ExportColumn>& columns, const std::string& first) {
  std::string out = first;
  for (const auto& c : columns) out += (out.empty() ? "" : ",") + c.name;
  return out;
}

}  // namespace

ExportedRows::ExportedRows(const data::CatalogFile& file, const std::filesystem::path& path, bool json,
                           std::string first_column)
    : columns_(data::export_columns(*file.layout)), json_(json), first_column_(std::move(first_column)) {
  if (json)
    objects_.emplace(importing::JsonReader::from_file(path.string()));
  else
    csv_.emplace(importing::CsvReader::from_file(path.string()));
}

ExportedRows::Got ExportedRows::fatal(std::string why) {
  why_ = std::move(why);
  ended_ = true;
  return Got::Fatal;
}

ExportedRows::Got ExportedRows::next(std::vector<std::optional<std::string>>& cells) {
  if (ended_) return why_.empty() ? Got::End : Got::Fatal;
  // Cleared first, so a cell the row does not fill stays without a value.
  cells.assign(columns_.size(), std::nullopt);
  first_.reset();
  // How far the export columns are shifted by the writer's own first column.
  const std::size_t own = first_column_.empty() ? 0 : 1;
  if (json_) {
    importing::JsonObject o;
    switch (objects_->next(o)) {
      case importing::JsonRead::End: ended_ = true; return Got::End;
      case importing::JsonRead::Fatal:
        line_ = objects_->problem().line;
        return fatal(objects_->problem().reason);
      case importing::JsonRead::Object: break;
    }
    line_ = o.line;
    // The count is tested first, which keeps the indexing by i + own in range.
    bool same = o.members.size() == columns_.size() + own && (!own || o.members[0].first == first_column_);
    for (std::size_t i = 0; same && i < columns_.size(); ++i) same = o.members[i + own].first == columns_[i].name;
    if (!same) {
      why_ = "its members are not " + names(columns_, first_column_) + ", as inv export writes them";
      return Got::Bad;
    }
    if (own) first_ = std::move(o.members[0].second);
    for (std::size_t i = 0; i < columns_.size(); ++i) cells[i] = std::move(o.members[i + own].second);
    return Got::Row;
  }
  importing::CsvRecord r;
  for (;;) {
    importing::CsvRead got = csv_->next(r);
    line_ = got == importing::CsvRead::Record ? r.line : csv_->problem().line;
    if (got == importing::CsvRead::End) {
      // A file without even its header is no export.
      if (!header_read_) return fatal("the file is empty: inv export writes a header row");
      ended_ = true;
      return Got::End;
    }
    if (got == importing::CsvRead::Fatal) return fatal(csv_->problem().reason);
    if (got == importing::CsvRead::Bad) {
      // Without a header the following rows cannot be matched to columns, so what would later be
      // one bad row ends the reading.
      if (!header_read_) return fatal(csv_->problem().reason);
      why_ = csv_->problem().reason;
      return Got::Bad;
    }
    if (!header_read_) {
      header_read_ = true;
      std::string header;
      for (const std::string& f : r.fields) header += (header.empty() ? "" : ",") + f;
      const std::string expected = names(columns_, first_column_);
      if (header != expected) return fatal("the header is not the one inv export writes: " + expected);
      continue;
    }
    if (own && !r.fields.empty()) first_ = std::move(r.fields[0]);
    // An empty CSV field becomes an empty string, not a missing cell.
    for (std::size_t i = 0; i < columns_.size() && i + own < r.fields.size(); ++i) cells[i] = std::move(r.fields[i + own]);
    return Got::Row;
  }
}

}  // namespace inv::importer

/*
 * Turns records into the text of a CSV or JSON file. The columns are worked out once from the
 * record layout; for each of them a row takes a cell from the record, which carries its text and
 * whether that is a number or plain text, and writes it by the rules of the format. A TableText is
 * used in order, head(), then row() for each record, then tail(), since in JSON its count of rows
 * places the commas and the closing bracket.
 */
#include "shell/data_tools/export_table.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/runtime/text/utf8.h"
#include "platform/runtime/values/dates.h"
#include "platform/runtime/values/strings.h"

namespace inv::shell {

namespace {

using rt::FieldType;

bool text_group(const rt::FileDef& def, const rt::GroupDef& g) {
  for (int i = g.first_field; i < g.first_field + g.field_count; ++i)
    if (def.fields[static_cast<std::size_t>(i)].type != FieldType::String) return false;
  return true;
}

ExportCell text(std::string utf8) { return {ExportCell::Kind::Text, std::move(utf8)}; }
ExportCell number(std::string digits) { return {ExportCell::Kind::Number, std::move(digits)}; }

// The shortest decimal text that reads back as the same double.
std::string real_text(double v) {
  if (!std::isfinite(v)) return std::isnan(v) ? "nan" : (v < 0 ? "-inf" : "inf");
  char buf[512];
  // The fixed form never gives an exponent. The longest results, for the largest and the smallest
  // doubles, stay under 350 characters, so buf has room for them and r.ec needs no look.
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  return std::string(buf, r.ptr);
}

ExportCell date_cell(int64_t day) {
  if (day == rt::NO_DATE) return {};
  rt::Ymd d = rt::ymd(static_cast<int32_t>(day));
  if (d.year == 0) return number(std::to_string(day));  // not a date the calendar knows: kept as it is
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
  return {ExportCell::Kind::Text, buf};
}

std::string csv_field(const ExportCell& c) {
  const std::string& t = c.text;
  // A space at either end is quoted too, since some readers trim bare fields. Quotes inside are
  // doubled: 5" pipe becomes "5"" pipe".
  bool quote = t.find_first_of(",\"\r\n") != std::string::npos || (!t.empty() && (t.front() == ' ' || t.back() == ' '));
  if (!quote) return t;
  std::string out = "\"";
  for (char ch : t) {
    if (ch == '"') out += '"';
    out += ch;
  }
  return out + "\"";
}

// JSON is UTF-8 alone: text that is not (inv check names it) has U+FFFD
// where it goes wrong; CSV carries its bytes as they are.
std::string json_string(const std::string& bytes) {
  const std::string t = rt::text::repaired(bytes);
  std::string out = "\"";
  for (char ch : t) {
    auto u = static_cast<unsigned char>(ch);
    switch (ch) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (u < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", u);
          out += buf;
        } else {
          out += ch;
        }
    }
  }
  return out + "\"";
}

std::string json_value(const ExportCell& c) {
  switch (c.kind) {
    case ExportCell::Kind::None: return "null";
    // Digits go out bare. The letters n and i find the nan, inf and -inf that real_text gives,
    // which are quoted instead.
    case ExportCell::Kind::Number:
      // JSON has no NaN or infinity.
      return c.text.find_first_of("ni") == std::string::npos ? c.text : json_string(c.text);
    case ExportCell::Kind::Text: break;
  }
  return json_string(c.text);
}

}  // namespace

// Blank lines at the end are dropped, those between text stay: clipped lines of ab, nothing, cd,
// nothing give ab, a blank line and cd.
std::string memo_lines(const std::string& memo, int line_length) {
  std::vector<std::string> lines;
  if (!memo.empty())
    for (const std::string& l : rt::fixed_lines(memo, line_length)) lines.push_back(rt::clip(l));
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) out += (i ? "\n" : "") + lines[i];
  return out;
}

std::vector<ExportColumn> export_columns(const rt::FileDef& def) {
  std::vector<ExportColumn> cols;
  for (std::size_t i = 0; i < def.fields.size(); ++i) {
    // A group made of String fields alone gets its column just before that of its first field; a
    // field of -1 marks such a column for export_cell.
    for (std::size_t g = 0; g < def.groups.size(); ++g)
      if (def.groups[g].first_field == static_cast<int>(i) && text_group(def, def.groups[g]))
        cols.push_back({def.groups[g].name, -1, static_cast<int>(g)});
    cols.push_back({def.fields[i].name, static_cast<int>(i), -1});
  }
  return cols;
}

ExportCell export_cell(const data::CatalogFile& file, const ExportColumn& column, const void* record) {
  const rt::FileDef& def = *file.layout;
  if (column.field < 0) return text(rt::clip(rt::group_text(def, def.groups[static_cast<std::size_t>(column.group)], record)));
  const rt::FieldDef& f = def.fields[static_cast<std::size_t>(column.field)];
  switch (f.type) {
    case FieldType::String: return text(rt::clip(rt::field_text(f, record)));
    case FieldType::Memo: {
      std::string memo = rt::field_text(f, record);
      return text(file.memo_line > 0 ? memo_lines(memo, file.memo_line) : memo);
    }
    case FieldType::Real: return number(real_text(rt::field_number(f, record)));
    // An amount stays the text the field gives and does not pass through real_text, as a double
    // could not hold every decimal exactly.
    case FieldType::Decimal: return number(rt::field_text(f, record));
    case FieldType::Byte:
    case FieldType::Short:
    case FieldType::Long: break;
  }
  auto v = static_cast<int64_t>(rt::field_number(f, record));
  return file.is_date(f.name) ? date_cell(v) : number(std::to_string(v));
}

TableText::TableText(const data::CatalogFile& file, bool json)
    : file_(file), columns_(export_columns(*file.layout)), json_(json) {}

std::string TableText::head() const {
  if (json_) return "[";
  std::string out;
  for (std::size_t i = 0; i < columns_.size(); ++i) out += (i ? "," : "") + columns_[i].name;
  return out + "\r\n";
}

// In JSON the comma goes before each row but the first, as a row cannot know whether another
// follows. After the opening bracket of head(), the first row starts with a line break, the second
// with a comma and a line break, and tail() closes the array; without rows, head and tail make [].
std::string TableText::row(const void* record) {
  std::string out;
  if (json_) {
    out += rows_ ? ",\n  {" : "\n  {";
    for (std::size_t i = 0; i < columns_.size(); ++i)
      out += (i ? ", " : "") + json_string(columns_[i].name) + ": " + json_value(export_cell(file_, columns_[i], record));
    out += "}";
  } else {
    for (std::size_t i = 0; i < columns_.size(); ++i) out += (i ? "," : "") + csv_field(export_cell(file_, columns_[i], record));
    out += "\r\n";
  }
  ++rows_;
  return out;
}

std::string TableText::tail() const {
  if (!json_) return {};
  return rows_ == 0 ? "]\n" : "\n]\n";
}

}  // namespace inv::shell

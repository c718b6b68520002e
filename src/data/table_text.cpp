/*
 * Turns records into CSV or JSON text and turns text cells back into record fields. export_columns
 * lays out the columns, export_cell makes one typed cell, and TableText joins cells into rows.
 * Call head once, then row for each record, then tail, because the row count decides the JSON
 * commas and the closing bracket. take_cell goes the other way, one cell at a time, and accepts
 * the forms export_cell writes for dates, numbers and notes.
 */
#include "data/table_text.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/runtime/text/normalization.h"
#include "platform/runtime/text/utf8.h"
#include "platform/runtime/values/dates.h"
#include "platform/runtime/values/strings.h"

namespace inv::data {

namespace {

using rt::FieldType;

// Only a group made of String fields alone has a text worth a column of its own.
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
  // Fixed notation has no exponent, so the text can be long: the smallest double above zero takes
  // 326 characters.
  char buf[512];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  return std::string(buf, r.ptr);
}

ExportCell date_cell(int64_t day) {
  if (day == rt::NO_DATE) return {};
  rt::Ymd d = rt::ymd(static_cast<int32_t>(day));
  // The plain number is what take_cell falls back to when the text is no ISO date.
  if (d.year == 0) return number(std::to_string(day));  // not a date the calendar knows: kept as it is
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
  return {ExportCell::Kind::Text, buf};
}

std::string csv_field(const ExportCell& c) {
  const std::string& t = c.text;
  // Blanks at either end are quoted too, as some CSV readers trim them.
  bool quote = t.find_first_of(",\"\r\n") != std::string::npos || (!t.empty() && (t.front() == ' ' || t.back() == ' '));
  if (!quote) return t;
  std::string out = "\"";
  for (char ch : t) {
    // A quote inside a quoted field is doubled: 5" pipe becomes "5"" pipe".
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
    // Where char is signed, a UTF-8 byte of 0x80 or more is negative and would pass the test below
    // 0x20; the cast keeps such bytes out of the escapes.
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
    // Among the texts real_text makes, only nan, inf and -inf contain an n or an i, so these go
    // out as strings and finite numbers stay bare.
    case ExportCell::Kind::Number:
      // JSON has no NaN or infinity.
      return c.text.find_first_of("ni") == std::string::npos ? c.text : json_string(c.text);
    case ExportCell::Kind::Text: break;
  }
  return json_string(c.text);
}

}  // namespace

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
    // A group's column goes just before its first field, and its fields keep their own columns:
    // INVEN gives DESCRIP, DESCRIP_A, DESCRIP_B. An index of -1 marks which of the two a column is
    // not.
    for (std::size_t g = 0; g < def.groups.size(); ++g)
      if (def.groups[g].first_field == static_cast<int>(i) && text_group(def, def.groups[g]))
        cols.push_back({def.groups[g].name, -1, static_cast<int>(g)});
    cols.push_back({def.fields[i].name, static_cast<int>(i), -1});
  }
  return cols;
}

ExportCell export_cell(const CatalogFile& file, const ExportColumn& column, const void* record) {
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
    // Taken as the field's own text rather than through a double, which cannot hold an amount such
    // as 0.10 exactly.
    case FieldType::Decimal: return number(rt::field_text(f, record));
    case FieldType::Byte:
    case FieldType::Short:
    case FieldType::Long: break;
  }
  auto v = static_cast<int64_t>(rt::field_number(f, record));
  return file.is_date(f.name) ? date_cell(v) : number(std::to_string(v));
}

TableText::TableText(const CatalogFile& file, bool json, std::string first_column)
    : file_(file), columns_(export_columns(*file.layout)), json_(json), first_column_(std::move(first_column)) {}

std::string TableText::head() const {
  if (json_) return "[";
  std::string out = first_column_.empty() ? "" : first_column_ + ",";
  for (std::size_t i = 0; i < columns_.size(); ++i) out += (i ? "," : "") + columns_[i].name;
  return out + "\r\n";
}

// Must run in output order, as it counts the rows. The argument first is used only when a first
// column was named.
std::string TableText::row(const void* record, const std::string& first) {
  const ExportCell own{ExportCell::Kind::Text, first};
  std::string out;
  if (json_) {
    // The comma goes before every row but the first, so none is left hanging before the closing
    // bracket.
    out += rows_ ? ",\n  {" : "\n  {";
    if (!first_column_.empty()) out += json_string(first_column_) + ": " + json_value(own) + ", ";
    for (std::size_t i = 0; i < columns_.size(); ++i)
      out += (i ? ", " : "") + json_string(columns_[i].name) + ": " + json_value(export_cell(file_, columns_[i], record));
    out += "}";
  } else {
    if (!first_column_.empty()) out += csv_field(own) + ",";
    for (std::size_t i = 0; i < columns_.size(); ++i) out += (i ? "," : "") + csv_field(export_cell(file_, columns_[i], record));
    // A row of one empty field is written quoted: a blank line is no row.
    if (out.empty()) out = "\"\"";
    out += "\r\n";
  }
  ++rows_;
  return out;
}

std::string TableText::tail() const {
  if (!json_) return {};
  // With no rows this closes head's bracket at once, giving "[]"; otherwise the bracket gets its
  // own line.
  return rows_ == 0 ? "]\n" : "\n]\n";
}

namespace {

// Takes the text only when all of it is one number that fits 64 bits. A leading minus is read, but
// "", "+5", " 5" and "12a" give nothing.
std::optional<int64_t> whole(std::string_view t) {
  int64_t v = 0;
  auto r = std::from_chars(t.data(), t.data() + t.size(), v);
  if (r.ec != std::errc() || r.ptr != t.data() + t.size()) return std::nullopt;
  return v;
}

// "2026-12-21" as a day number.
std::optional<int32_t> iso_date(std::string_view t) {
  if (t.size() != 10 || t[4] != '-' || t[7] != '-') return std::nullopt;
  auto y = whole(t.substr(0, 4)), m = whole(t.substr(5, 2)), d = whole(t.substr(8, 2));
  if (!y || !m || !d) return std::nullopt;
  int32_t day = rt::day_number(static_cast<int>(*y), static_cast<int>(*m), static_cast<int>(*d));
  // Converting back catches days the calendar lacks: 2026-02-30 cannot return as the same year,
  // month and day.
  rt::Ymd back = rt::ymd(day);
  if (back.year != *y || back.month != *m || back.day != *d) return std::nullopt;
  return day;
}

// Exact decimal text ("-1234.50") scaled by 10^decimals.
std::optional<int64_t> exact_decimal(std::string_view t, int decimals) {
  // With 2 decimals, "-1234.5" splits into 1234 and 5, is filled up to the digits 123450 and
  // returns -123450. "5." is accepted as 500, while ".5" is refused for want of units.
  bool negative = !t.empty() && t.front() == '-';
  if (negative) t.remove_prefix(1);
  std::size_t point = t.find('.');
  std::string_view units = t.substr(0, point), fraction = point == std::string_view::npos ? "" : t.substr(point + 1);
  if (units.empty() || fraction.size() > static_cast<std::size_t>(decimals)) return std::nullopt;
  // Also refuses a second sign or point, since whatever follows the first point lands in fraction.
  for (std::string_view part : {units, fraction})
    for (char c : part)
      if (c < '0' || c > '9') return std::nullopt;
  if (units.size() > 18) return std::nullopt;
  std::string digits = std::string(units) + std::string(fraction) + std::string(static_cast<std::size_t>(decimals) - fraction.size(), '0');
  auto v = whole(digits);
  // The decimals added to the units can still exceed 64 bits; whole then gives nothing.
  if (!v) return std::nullopt;
  return negative ? -*v : *v;
}

// Copies exactly sizeof(T) bytes, so T must have the field's stored width: a wider one would
// overwrite the field behind it. Callers therefore cast or name the type.
template <typename T>
void put(void* record, const rt::FieldDef& f, T v) {
  std::memcpy(static_cast<char*>(record) + f.offset, &v, sizeof v);
}

}  // namespace

// Returns the text in composed form (NFC), so a letter followed by a combining accent is stored as
// one character where one exists. On bad UTF-8 it returns nothing and sets why, counting bytes
// from 1.
std::optional<std::string> record_text(std::string_view utf8, std::string& why) {
  if (const std::size_t bad = rt::text::first_invalid(utf8); bad != rt::text::NONE) {
    why = "is not UTF-8 from byte " + std::to_string(bad + 1);
    return std::nullopt;
  }
  return rt::text::nfc(utf8);
}

// Returns an empty string on success, otherwise a phrase saying what is wrong with the cell. The
// record is written only after all checks of a case have passed, so a refused cell leaves its
// field as it was. A missing cell counts as empty text: that blanks strings and notes and sets a
// date to 0, but number fields refuse it.
std::string take_cell(const CatalogFile& file, const ExportColumn& column, const std::optional<std::string>& cell,
                      void* record) {
  // A group repeats text that its fields' own columns carry, so its cell is passed over without a
  // check.
  if (column.field < 0) return {};
  const rt::FieldDef& f = file.layout->fields[static_cast<std::size_t>(column.field)];
  const std::string text = cell.value_or("");
  switch (f.type) {
    case FieldType::String: {
      std::string why;
      auto utf8 = record_text(text, why);
      if (!utf8) return why;
      // Measured in screen cells, as the field holds it.
      if (rt::fitted_text(*utf8, f.size) != rt::clip(*utf8))
        return "is longer than " + std::to_string(f.size) + " characters";
      rt::set_field_text(f, record, *utf8);
      return {};
    }
    case FieldType::Memo: {
      std::string why;
      auto utf8 = record_text(text, why);
      if (!utf8) return why;
      std::string memo;
      if (file.memo_line > 0) {
        // The lines back at their places, each but the last padded to its width.
        const int width = file.memo_line;
        std::size_t from = 0;
        // With a width of 63, "a\n\nc" becomes a and 62 blanks, then 63 blanks, then c: 127
        // characters, each line back at a multiple of 63.
        for (;;) {
          std::size_t end = utf8->find('\n', from);
          std::string line = utf8->substr(from, end == std::string::npos ? std::string::npos : end - from);
          if (rt::len(line) > width) return "has a line longer than " + std::to_string(width) + " characters";
          if (end == std::string::npos) {
            memo += line;
            break;
          }
          memo += rt::padded_text(line, width);
          from = end + 1;
        }
      } else {
        memo = *utf8;
      }
      // Checked on the padded text, so line breaks use up room: at width 63, thirty of them fill a
      // Memo<1890>, and any text after the last is too much.
      if (rt::len(memo) > f.size) return "is longer than the note can hold";
      rt::set_field_text(f, record, memo);
      return {};
    }
    case FieldType::Real: {
      double v = 0;
      auto r = std::from_chars(text.data(), text.data() + text.size(), v);
      // The whole cell must be read. from_chars also knows nan, inf and -inf, so what real_text
      // writes for them is accepted.
      if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size()) return "is no number";
      put(record, f, v);
      return {};
    }
    case FieldType::Decimal: {
      auto v = exact_decimal(text, f.decimals);
      if (!v || *v > rt::decimal_max(f) || *v < -rt::decimal_max(f))
        return "is no amount of at most " + std::to_string(f.digits) + " digits, " + std::to_string(f.decimals) +
               " after the point";
      put<int64_t>(record, f, *v);
      return {};
    }
    case FieldType::Byte:
    case FieldType::Short:
    case FieldType::Long: break;
  }
  std::optional<int64_t> v;
  if (file.is_date(f.name)) {
    // Empty text has to be tested first, as neither iso_date nor whole accepts it.
    if (text.empty()) v = 0;
    else if (auto d = iso_date(text)) v = *d;
    else v = whole(text);  // a day number the calendar does not know, kept as it was
    if (!v) return "is no date (YYYY-MM-DD)";
  } else {
    v = whole(text);
    if (!v) return "is no whole number";
  }
  const int64_t low = f.type == FieldType::Byte ? 0 : f.type == FieldType::Short ? INT16_MIN : INT32_MIN;
  const int64_t high = f.type == FieldType::Byte ? 255 : f.type == FieldType::Short ? INT16_MAX : INT32_MAX;
  // Compared in 64 bits before the casts below narrow the value: 300 for a Byte field is refused
  // here, where the cast would store 44.
  if (*v < low || *v > high) return "is out of the field's range";
  if (f.type == FieldType::Byte) put(record, f, static_cast<uint8_t>(*v));
  else if (f.type == FieldType::Short) put(record, f, static_cast<int16_t>(*v));
  else put(record, f, static_cast<int32_t>(*v));
  return {};
}

}  // namespace inv::data

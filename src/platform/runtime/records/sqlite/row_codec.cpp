/*
 * Moves values between SQLite statements and a record buffer laid out by a FileDef, where each
 * field sits at its offset. Field text travels as TEXT and the string parts of keys as BLOB, while
 * decimals are scaled integers in memory and REAL in the database. stored_as makes the conversions
 * of read_row again, to tell whether a column still matches the buffer.
 */
#include "platform/runtime/records/sqlite/row_codec.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/runtime/records/key_codec.h"

namespace inv::rt {

namespace {

// A stored number outside the field's range becomes the nearest one it can hold, where a plain
// cast would wrap: for a Byte, 300 gives 255 and -5 gives 0.
template <typename T>
T clamp_int(int64_t v) {
  return static_cast<T>(std::clamp<int64_t>(v, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
}

// The view points into the statement's memory and lasts only until the next step or reset, so
// callers use it at once. NULL reads as empty text.
std::string_view column_text(sqlite3_stmt* s, int c) {
  const char* t = reinterpret_cast<const char*>(sqlite3_column_text(s, c));
  return std::string_view(t ? t : "", static_cast<std::size_t>(sqlite3_column_bytes(s, c)));
}

// An empty view may have a null pointer, which would bind NULL in place of empty text.
void bind_text(sqlite3_stmt* s, int n, std::string_view text) {
  sqlite3_bind_text(s, n, text.empty() ? "" : text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

}  // namespace

// Column 0 holds the record's number, which is returned, and the values start at column 1. With a
// list of fields the columns follow the list: for {4, 2}, column 1 fills field 4 and column 2
// field 2, and other fields keep their values. A Memo is assigned as a std::string, so the buffer
// must already hold a constructed one there.
int64_t read_row(sqlite3_stmt* s, const FileDef& def, void* record, const std::vector<int>* fields) {
  char* base = static_cast<char*>(record);
  const std::size_t n = fields ? fields->size() : def.fields.size();
  for (std::size_t at = 0; at < n; ++at) {
    const std::size_t i = fields ? static_cast<std::size_t>((*fields)[at]) : at;
    const FieldDef& f = def.fields[i];
    int c = static_cast<int>(at) + 1;
    char* p = base + f.offset;
    switch (f.type) {
      case FieldType::String: set_string_text(p, f.size, column_text(s, c)); break;
      case FieldType::Byte: *reinterpret_cast<uint8_t*>(p) = clamp_int<uint8_t>(sqlite3_column_int64(s, c)); break;
      case FieldType::Short: *reinterpret_cast<int16_t*>(p) = clamp_int<int16_t>(sqlite3_column_int64(s, c)); break;
      case FieldType::Long: *reinterpret_cast<int32_t*>(p) = clamp_int<int32_t>(sqlite3_column_int64(s, c)); break;
      case FieldType::Real: *reinterpret_cast<double*>(p) = sqlite3_column_double(s, c); break;
      // Rounded, not cut off: with a scale of 100, 0.29 multiplies to just under 29 and would
      // otherwise become 28.
      case FieldType::Decimal:
        *reinterpret_cast<int64_t*>(p) =
            std::llround(sqlite3_column_double(s, c) * static_cast<double>(decimal_scale(f)));
        break;
      case FieldType::Memo: *reinterpret_cast<std::string*>(p) = fitted_memo(column_text(s, c), f.size); break;
    }
  }
  return sqlite3_column_int64(s, 0);
}

void bind_part(sqlite3_stmt* s, int n, const FieldDef& f, const KeyPart& part) {
  if (const auto* t = std::get_if<std::string>(&part)) {
    // A zero-length BLOB needs a non-null pointer, or it binds NULL.
    sqlite3_bind_blob(s, n, t->empty() ? "" : t->data(), static_cast<int>(t->size()), SQLITE_TRANSIENT);
    return;
  }
  int64_t v = std::get<int64_t>(part);
  if (f.type == FieldType::Decimal) {
    // With a scale of 100, 1234 is bound as 12.34.
    sqlite3_bind_double(s, n, static_cast<double>(v) / static_cast<double>(decimal_scale(f)));
  } else {
    sqlite3_bind_int64(s, n, v);
  }
}

// Binds the parts from ?1 on and returns the number after the last, for the caller's next
// parameter. v needs a part for each part of k.
int bind_key(sqlite3_stmt* s, const FileDef& def, const KeyDef& k, const KeyValue& v) {
  for (std::size_t j = 0; j < k.parts.size(); ++j)
    bind_part(s, static_cast<int>(j) + 1, def.fields[static_cast<std::size_t>(k.parts[j])], v.parts[j]);
  return static_cast<int>(k.parts.size()) + 1;
}

void column_part(sqlite3_stmt* s, int c, const FieldDef& f, KeyPart& part) {
  if (f.type == FieldType::String) {
    const char* b = static_cast<const char*>(sqlite3_column_blob(s, c));
    auto n = static_cast<std::size_t>(sqlite3_column_bytes(s, c));
    // A part that already holds text keeps its string and the memory it has.
    if (auto* t = std::get_if<std::string>(&part))
      t->assign(b ? b : "", n);
    else
      part = std::string(b ? b : "", n);
  } else if (f.type == FieldType::Decimal) {
    part = static_cast<int64_t>(std::llround(sqlite3_column_double(s, c) * static_cast<double>(decimal_scale(f))));
  } else {
    part = static_cast<int64_t>(sqlite3_column_int64(s, c));
  }
}

void bind_field(sqlite3_stmt* s, int n, const FieldDef& f, const void* record) {
  const char* p = static_cast<const char*>(record) + f.offset;
  switch (f.type) {
    case FieldType::String: bind_text(s, n, string_text(p)); break;
    case FieldType::Memo: bind_text(s, n, *reinterpret_cast<const std::string*>(p)); break;
    case FieldType::Real: sqlite3_bind_double(s, n, *reinterpret_cast<const double*>(p)); break;
    // Passes through bind_part so that a field and a key part holding the same decimal are stored
    // as the same REAL.
    case FieldType::Decimal: bind_part(s, n, f, part_number(f, record)); break;
    default: sqlite3_bind_int64(s, n, part_number(f, record)); break;
  }
}

// scratch only saves an allocation from call to call; SQLite copies the bytes, so the next call
// may overwrite it.
void bind_normalised(sqlite3_stmt* s, int n, const FieldDef& f, const void* record, std::string& scratch) {
  text_key_into(scratch, string_text(static_cast<const char*>(record) + f.offset));
  sqlite3_bind_blob(s, n, scratch.empty() ? "" : scratch.data(), static_cast<int>(scratch.size()), SQLITE_TRANSIENT);
}

bool stored_as(sqlite3_stmt* s, int c, const FieldDef& f, const void* record) {
  const char* p = static_cast<const char*>(record) + f.offset;
  // Stored text that the buffer does not hold as it is (not in NFC, wider
  // than the field) reads into it altered; a buffer that still holds what the
  // read gave was not edited, and the stored text stays as it is.
  switch (f.type) {
    case FieldType::String: {
      const std::string_view text = string_text(p), stored = column_text(s, c);
      // The second comparison fits the stored text as a read would: if a long name was cut to fit
      // the buffer and not edited since, both sides are the cut name and the answer is true.
      return stored == text || fitted_text(stored, f.size) == text;
    }
    case FieldType::Memo: {
      const std::string& text = *reinterpret_cast<const std::string*>(p);
      const std::string_view stored = column_text(s, c);
      return stored == text || fitted_memo(stored, f.size) == text;
    }
    case FieldType::Real: return sqlite3_column_double(s, c) == *reinterpret_cast<const double*>(p);
    case FieldType::Decimal:
      // The buffer's number is divided just as bind_part divides it, so an unedited value gives
      // the very same double. A stored 12.341 at a scale of 100 reads as 1234 but does not equal
      // 12.34.
      return sqlite3_column_double(s, c) ==
             static_cast<double>(part_number(f, record)) / static_cast<double>(decimal_scale(f));
    // NULL also reads as 0, so only a stored integer can match.
    default: return sqlite3_column_type(s, c) == SQLITE_INTEGER && sqlite3_column_int64(s, c) == part_number(f, record);
  }
}

}  // namespace inv::rt

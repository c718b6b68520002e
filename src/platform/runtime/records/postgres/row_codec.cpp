/*
 * Converts between a record buffer and the text form in which PostgreSQL takes parameters and
 * returns results. On the way in, a result cell is decoded by its field's type and lands at the
 * field's offset in the buffer, or in a key part; on the way out, the bind functions encode the
 * same values into Params. A String field is text in its own column but bytes in a key, so the
 * field functions and the key functions need different columns. ArrayParam gathers many values
 * into one array literal, an element per call.
 */
#include "platform/runtime/records/postgres/row_codec.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/runtime/records/key_codec.h"

namespace inv::rt::pg {

namespace {

// Out-of-range values stop at the nearest limit instead of wrapping: for uint8_t, 300 becomes 255
// where a bare cast would give 44, and -5 becomes 0.
template <typename T>
T clamp_int(int64_t v) {
  return static_cast<T>(std::clamp<int64_t>(v, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
}

// OR with 0x20 folds capitals to small letters, so 'B' and 'b' both give 11. The argument must be
// a hex digit.
int hex(char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }

// The view points into the result's own memory, so it must not outlive r.
std::string_view column_text(const PGresult* r, int row, int c) {
  return std::string_view(PQgetvalue(r, row, c), static_cast<std::size_t>(PQgetlength(r, row, c)));
}

}  // namespace

int64_t integer_value(const char* text) {
  int64_t v = 0;
  // from_chars leaves v alone when it finds no number or one too large, so both read as 0, as does
  // a NULL column, which libpq returns as an empty string.
  std::from_chars(text, text + std::strlen(text), v);
  return v;
}

std::string decimal_text(int64_t scaled, int decimals) {
  bool negative = scaled < 0;
  // The magnitude as unsigned: the lowest int64 has no positive twin.
  uint64_t m = negative ? 0 - static_cast<uint64_t>(scaled) : static_cast<uint64_t>(scaled);
  std::string digits = std::to_string(m);
  if (decimals > 0) {
    // Zeros in front keep a digit before the point: 5 with two decimals becomes "005", then
    // "0.05".
    if (digits.size() <= static_cast<std::size_t>(decimals))
      digits.insert(0, static_cast<std::size_t>(decimals) + 1 - digits.size(), '0');
    digits.insert(digits.size() - static_cast<std::size_t>(decimals), 1, '.');
  }
  return negative ? "-" + digits : digits;
}

int64_t decimal_value(const char* text, int decimals) {
  // numeric's text: [-]digits[.digits], as many decimals as the value was given.
  bool negative = *text == '-';
  if (negative || *text == '+') ++text;
  uint64_t v = 0;
  // Stays -1 until the point is met, then counts the decimals taken.
  int after = -1;
  for (; *text; ++text) {
    if (*text == '.') {
      after = 0;
      continue;
    }
    if (*text < '0' || *text > '9') break;
    if (after >= 0) {
      // The first digit beyond the scale decides the rounding and ends the loop. With two decimals
      // "0.995" has gathered 99, and the 5 carries it to 100.
      if (after == decimals) {
        if (*text >= '5') ++v;  // rounded half away from zero, as llround does
        break;
      }
      ++after;
    }
    v = v * 10 + static_cast<uint64_t>(*text - '0');
  }
  // Missing decimals are filled with zeros: with two decimals "12.5" goes from 125 to 1250, and
  // "7" to 700.
  for (int a = after < 0 ? 0 : after; a < decimals; ++a) v *= 10;
  return negative ? -static_cast<int64_t>(v) : static_cast<int64_t>(v);
}

void bytea_into(std::string& out, const char* text, int length) {
  out.clear();
  // Text without the hex prefix leaves out empty, not holding its previous value.
  if (length < 2 || text[0] != '\\' || text[1] != 'x') return;
  out.resize(static_cast<std::size_t>(length - 2) / 2);
  for (std::size_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<char>(hex(text[2 + 2 * i]) << 4 | hex(text[3 + 2 * i]));
}

void ArrayParam::next() {
  if (n_++) items_ += ',';
}

void ArrayParam::clear() {
  items_.clear();
  n_ = 0;
}

void ArrayParam::number(int64_t v) {
  next();
  items_ += std::to_string(v);
}

// Quotes keep commas, braces, empty strings and the word NULL as plain data; inside them only a
// quote or a backslash needs escaping.
void ArrayParam::text(std::string_view utf8) {
  next();
  items_ += '"';
  for (char c : utf8) {
    if (c == '"' || c == '\\') items_ += '\\';
    items_ += c;
  }
  items_ += '"';
}

void ArrayParam::bytes(std::string_view bytes) {
  static const char* hex = "0123456789abcdef";
  next();
  // bytea's hex form, its backslash doubled inside the quotes.
  items_ += "\"\\\\x";
  // Taken as unsigned so that bytes above 127 still give an index from 0 to 15.
  for (unsigned char c : bytes) {
    items_ += hex[c >> 4];
    items_ += hex[c & 15];
  }
  items_ += '"';
}

int64_t read_row(const PGresult* r, int row, const FileDef& def, void* record, const std::vector<int>* fields) {
  char* base = static_cast<char*>(record);
  const std::size_t n = fields ? fields->size() : def.fields.size();
  for (std::size_t at = 0; at < n; ++at) {
    const FieldDef& f = def.fields[fields ? static_cast<std::size_t>((*fields)[at]) : at];
    // Column 0 holds the pointer, so fields begin at column 1. Given fields {3, 5}, column 1 goes
    // to field 3 and column 2 to field 5: the SELECT must list them in that same order.
    const int c = static_cast<int>(at) + 1;
    char* p = base + f.offset;
    const char* v = PQgetvalue(r, row, c);
    switch (f.type) {
      case FieldType::String: set_string_text(p, f.size, column_text(r, row, c)); break;
      case FieldType::Byte: *reinterpret_cast<uint8_t*>(p) = clamp_int<uint8_t>(integer_value(v)); break;
      case FieldType::Short: *reinterpret_cast<int16_t*>(p) = clamp_int<int16_t>(integer_value(v)); break;
      case FieldType::Long: *reinterpret_cast<int32_t*>(p) = clamp_int<int32_t>(integer_value(v)); break;
      case FieldType::Real: *reinterpret_cast<double*>(p) = std::strtod(v, nullptr); break;
      case FieldType::Decimal: *reinterpret_cast<int64_t*>(p) = decimal_value(v, f.decimals); break;
      case FieldType::Memo: *reinterpret_cast<std::string*>(p) = fitted_memo(column_text(r, row, c), f.size); break;
    }
  }
  return integer_value(PQgetvalue(r, row, 0));
}

// What the part holds picks the string case; the field type only tells a scaled decimal, where
// 1250 with two decimals is sent as "12.50", from a plain integer.
void bind_part(Params& p, const FieldDef& f, const KeyPart& part) {
  if (const auto* t = std::get_if<std::string>(&part)) return p.bytes(*t);
  int64_t v = std::get<int64_t>(part);
  if (f.type == FieldType::Decimal) return p.text(decimal_text(v, f.decimals));
  p.number(v);
}

// Parameters are added in the key's part order, and v must hold a value for each part.
void bind_key(Params& p, const FileDef& def, const KeyDef& k, const KeyValue& v) {
  for (std::size_t j = 0; j < k.parts.size(); ++j)
    bind_part(p, def.fields[static_cast<std::size_t>(k.parts[j])], v.parts[j]);
}

void column_part(const PGresult* r, int row, int c, const FieldDef& f, KeyPart& part) {
  const char* v = PQgetvalue(r, row, c);
  if (f.type == FieldType::String) {
    // A part that already holds a string is kept, so its storage can serve row after row.
    if (!std::holds_alternative<std::string>(part)) part = std::string();
    bytea_into(std::get<std::string>(part), v, PQgetlength(r, row, c));
  } else if (f.type == FieldType::Decimal) {
    part = decimal_value(v, f.decimals);
  } else {
    part = integer_value(v);
  }
}

void bind_field(Params& p, const FieldDef& f, const void* record) {
  const char* at = static_cast<const char*>(record) + f.offset;
  switch (f.type) {
    case FieldType::String: return p.text(std::string(string_text(at)));
    case FieldType::Memo: return p.text(*reinterpret_cast<const std::string*>(at));
    case FieldType::Real: {
      // The shortest form that reads back to the same double takes at most 24 characters, so 32
      // are enough.
      char buf[32];
      auto end = std::to_chars(buf, buf + sizeof buf, *reinterpret_cast<const double*>(at)).ptr;
      return p.text(std::string(buf, end));
    }
    case FieldType::Decimal: return p.text(decimal_text(part_number(f, record), f.decimals));
    default: return p.number(part_number(f, record));
  }
}

void bind_normalised(Params& p, const FieldDef& f, const void* record, std::string& scratch) {
  text_key_into(scratch, string_text(static_cast<const char*>(record) + f.offset));
  p.bytes(scratch);
}

bool stored_as(const PGresult* r, int row, int c, const FieldDef& f, const void* record) {
  const char* at = static_cast<const char*>(record) + f.offset;
  const char* v = PQgetvalue(r, row, c);
  // Stored text that the buffer does not hold as it is (not in NFC, wider
  // than the field) reads into it altered; a buffer that still holds what the
  // read gave was not edited, and the stored text stays as it is.
  switch (f.type) {
    case FieldType::String: {
      const std::string_view text = string_text(at), stored = column_text(r, row, c);
      return stored == text || fitted_text(stored, f.size) == text;
    }
    case FieldType::Memo: {
      const std::string& text = *reinterpret_cast<const std::string*>(at);
      const std::string_view stored = column_text(r, row, c);
      return stored == text || fitted_memo(stored, f.size) == text;
    }
    case FieldType::Real: return std::strtod(v, nullptr) == *reinterpret_cast<const double*>(at);
    // Compared as scaled integers, so a differing count of trailing zeros in the stored text is no
    // change.
    case FieldType::Decimal: return decimal_value(v, f.decimals) == part_number(f, record);
    default: return integer_value(v) == part_number(f, record);
  }
}

}  // namespace inv::rt::pg

/*
 * Reads and writes record structs through their field descriptions: a FieldDef's type and offset
 * say which bytes to take and how to turn them into text or a number. Text and number access lean
 * on each other: text for a numeric field is parsed into a double and stored as a number, and a
 * number for a text field is formatted and stored as text. RecordCopy uses the same descriptions
 * to keep a buffer's contents, the plain bytes in one string and the memo texts in a list, and to
 * compare or put back single fields. The caller must pass the struct that the description was made
 * from.
 */
#include "platform/runtime/records/record.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <limits>


namespace inv::rt {

namespace {

template <typename T>
T& at(void* record, std::size_t offset) {
  return *reinterpret_cast<T*>(static_cast<char*>(record) + offset);
}
template <typename T>
const T& at(const void* record, std::size_t offset) {
  return *reinterpret_cast<const T*>(static_cast<const char*>(record) + offset);
}

// Scaled integers of every DECIMAL(n,d) share one layout: Dec<N,D> holds only its int64.
int64_t& decimal_ref(const FieldDef& f, void* record) { return at<int64_t>(record, f.offset); }
int64_t decimal_val(const FieldDef& f, const void* record) { return at<int64_t>(record, f.offset); }

// Limits the value before the cast, because casting a double outside T's range is undefined. The
// fraction is cut, not rounded: for a byte, 2.9 gives 2 and 300 gives 255.
template <typename T>
T clamp_to(double v) {
  if (!(v == v)) return 0;  // NaN
  if (v <= static_cast<double>(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
  if (v >= static_cast<double>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
  return static_cast<T>(v);
}

std::string decimal_text(const FieldDef& f, int64_t scaled) {
  if (f.decimals == 0) return std::to_string(scaled);
  int64_t scale = decimal_scale(f);
  // Adding 1 before the negation keeps the lowest int64 from overflowing: its magnitude fits in a
  // uint64 but not in an int64.
  uint64_t mag = scaled < 0 ? static_cast<uint64_t>(-(scaled + 1)) + 1 : static_cast<uint64_t>(scaled);
  const std::string frac = std::to_string(mag % static_cast<uint64_t>(scale));
  // Appended piece by piece: GCC 12 warns falsely on a chain of + here.
  std::string out;
  if (scaled < 0) out += '-';
  out += std::to_string(mag / static_cast<uint64_t>(scale));
  out += '.';
  // The remainder has lost its leading zeros: with 2 decimals, a scaled -5 leaves "5", gets one
  // zero in front and reads -0.05.
  out.append(static_cast<std::size_t>(f.decimals) - frac.size(), '0');
  out += frac;
  return out;
}

}  // namespace

int64_t decimal_scale(const FieldDef& f) {
  int64_t s = 1;
  for (int i = 0; i < f.decimals; ++i) s *= 10;
  return s;
}

int64_t decimal_max(const FieldDef& f) {
  int64_t m = 1;
  for (int i = 0; i < f.digits; ++i) m *= 10;
  return m - 1;
}

int FileDef::field_index(std::string_view name) const {
  for (std::size_t i = 0; i < fields.size(); ++i)
    if (fields[i].name == name) return static_cast<int>(i);
  return -1;
}

int FileDef::key_index(std::string_view name) const {
  for (std::size_t i = 0; i < keys.size(); ++i)
    if (keys[i].name == name) return static_cast<int>(i);
  return -1;
}

std::string field_text(const FieldDef& f, const void* record) {
  switch (f.type) {
    case FieldType::String:
      return padded_text(string_text(&at<char>(record, f.offset)), f.size);
    case FieldType::Memo:
      // A Memo holds nothing but its std::string, so the field's offset is the string's too.
      return at<std::string>(record, f.offset);
    case FieldType::Decimal:
      return decimal_text(f, decimal_val(f, record));
    case FieldType::Real: {
      char buf[64];
      // Fifteen significant digits show 0.1 as 0.1, without the binary remainder that 17 digits
      // would bring out.
      std::snprintf(buf, sizeof buf, "%.15g", at<double>(record, f.offset));
      return buf;
    }
    default:
      // Only BYTE, SHORT and LONG get here, at most 32 bits wide, which a double holds exactly.
      return std::to_string(static_cast<int64_t>(field_number(f, record)));
  }
}

void set_field_text(const FieldDef& f, void* record, std::string_view text) {
  switch (f.type) {
    case FieldType::String:
      set_string_text(&at<char>(record, f.offset), f.size, text);
      return;
    case FieldType::Memo:
      at<std::string>(record, f.offset) = fitted_memo(text, f.size);
      return;
    default: {
      std::string s(text);
      // from_chars takes no leading blanks, so they are skipped first. It stops at the first
      // character that cannot belong to the number: "12 KG" stores 12, and text that does not
      // start with a number stores 0.
      std::size_t b = s.find_first_not_of(' ');
      s = b == std::string::npos ? "" : s.substr(b);
      double v = 0;
      auto r = std::from_chars(s.data(), s.data() + s.size(), v);
      if (r.ec != std::errc()) v = 0;
      set_field_number(f, record, v);
      return;
    }
  }
}

double field_number(const FieldDef& f, const void* record) {
  switch (f.type) {
    case FieldType::Byte: return at<uint8_t>(record, f.offset);
    case FieldType::Short: return at<int16_t>(record, f.offset);
    case FieldType::Long: return at<int32_t>(record, f.offset);
    case FieldType::Real: return at<double>(record, f.offset);
    case FieldType::Decimal:
      return static_cast<double>(decimal_val(f, record)) / static_cast<double>(decimal_scale(f));
    case FieldType::String:
    case FieldType::Memo: {
      std::string s = field_text(f, record);
      std::size_t b = s.find_first_not_of(' ');
      if (b == std::string::npos) return 0;
      double v = 0;
      auto r = std::from_chars(s.data() + b, s.data() + s.size(), v);
      return r.ec == std::errc() ? v : 0;
    }
  }
  return 0;
}

void set_field_number(const FieldDef& f, void* record, double value) {
  switch (f.type) {
    case FieldType::Byte: at<uint8_t>(record, f.offset) = clamp_to<uint8_t>(value); return;
    case FieldType::Short: at<int16_t>(record, f.offset) = clamp_to<int16_t>(value); return;
    case FieldType::Long: at<int32_t>(record, f.offset) = clamp_to<int32_t>(value); return;
    case FieldType::Real: at<double>(record, f.offset) = value; return;
    case FieldType::Decimal: {
      // Rounds to a whole scaled value and then limits it to the field's digits: in a
      // DECIMAL(5,2), 12.346 is stored as 1235 and 5000 as 99999.
      double s = std::round(value * static_cast<double>(decimal_scale(f)));
      double m = static_cast<double>(decimal_max(f));
      // NaN passes both limit tests below, since every comparison with it is false, and casting it
      // to an integer is undefined.
      if (!(s == s)) s = 0;
      if (s > m) s = m;
      if (s < -m) s = -m;
      decimal_ref(f, record) = static_cast<int64_t>(s);
      return;
    }
    case FieldType::String:
    case FieldType::Memo: {
      char buf[64];
      std::snprintf(buf, sizeof buf, "%.15g", value);
      set_field_text(f, record, buf);
      return;
    }
  }
}

// STRING parts keep their padding, so a short one does not shift the part that follows it.
std::string group_text(const FileDef& def, const GroupDef& g, const void* record) {
  std::string out;
  for (int i = g.first_field; i < g.first_field + g.field_count; ++i)
    out += field_text(def.fields[static_cast<std::size_t>(i)], record);
  return out;
}

namespace {

// Bytes a field takes in its record struct (a DECIMAL is a scaled int64).
std::size_t struct_width(const FieldDef& f) {
  switch (f.type) {
    // The size in a DECIMAL's FieldDef is (n + 2) / 2, not the 8 bytes it takes in the struct: a
    // DECIMAL(7,2) has size 4.
    case FieldType::Decimal: return sizeof(int64_t);
    case FieldType::String: return string_bytes(f.size);
    // For the other numbers size is a byte count. A memo's size is in cells, so callers must deal
    // with memos before they ask for a width.
    default: return static_cast<std::size_t>(f.size);
  }
}

// Whether a field holds one value in two records: a string's text, not the
// bytes past it, and the bytes of anything else (a memo is not compared here).
bool same_value(const FieldDef& f, const char* a, const char* b) {
  if (f.type == FieldType::String) return string_text(a + f.offset) == string_text(b + f.offset);
  // By bytes, 0.0 and -0.0 in a REAL count as different, and a NaN equals a NaN with the same
  // bits.
  return std::memcmp(a + f.offset, b + f.offset, struct_width(f)) == 0;
}

}  // namespace

// Keeps a pointer to def, which must outlive the copy. The size is the highest end of any field,
// so the fields may be listed in any order of offset.
RecordCopy::RecordCopy(const FileDef& def, const void* record) : def_(&def) {
  for (const FieldDef& f : def.fields)
    size_ = std::max(size_, f.offset + (f.type == FieldType::Memo ? sizeof(std::string) : struct_width(f)));
  take(record);
}

void RecordCopy::take(const void* record) {
  // One copy of the whole record: a read of every record of a walk keeps one.
  bytes_.assign(static_cast<const char*>(record), size_);
  // Memos are numbered in field order, the same numbering memo_index() works out for one field.
  std::size_t memo = 0;
  for (const FieldDef& f : def_->fields) {
    if (f.type != FieldType::Memo) continue;
    if (memo < memos_.size())
      memos_[memo] = at<std::string>(record, f.offset);
    else
      memos_.push_back(at<std::string>(record, f.offset));
    ++memo;
  }
}

void RecordCopy::restore(void* record) const {
  for (int i = 0; i < static_cast<int>(def_->fields.size()); ++i) restore_field(i, record);
}

// Counts the memo fields before this one: in a layout of STRING, MEMO, LONG, MEMO, field 3 gives
// 1.
std::size_t RecordCopy::memo_index(int field) const {
  std::size_t memo = 0;
  for (int i = 0; i < field; ++i)
    if (def_->fields[static_cast<std::size_t>(i)].type == FieldType::Memo) ++memo;
  return memo;
}

bool RecordCopy::same(int field, const RecordCopy& other) const {
  const FieldDef& f = def_->fields[static_cast<std::size_t>(field)];
  if (f.type == FieldType::Memo) return memos_[memo_index(field)] == other.memos_[memo_index(field)];
  return same_value(f, bytes_.data(), other.bytes_.data());
}

bool RecordCopy::same(const RecordCopy& other) const {
  // Field by field: the bytes between fields are no part of the record.
  for (int i = 0; i < static_cast<int>(def_->fields.size()); ++i)
    if (!same(i, other)) return false;
  return true;
}

// The bytes taken out and put in have one width, so bytes_ keeps its length and the offsets of the
// other fields still hold.
void RecordCopy::take_field(int field, const RecordCopy& other) {
  const FieldDef& f = def_->fields[static_cast<std::size_t>(field)];
  if (f.type == FieldType::Memo)
    memos_[memo_index(field)] = other.memos_[memo_index(field)];
  else
    bytes_.replace(f.offset, struct_width(f), other.bytes_, f.offset, struct_width(f));
}

// A memo is assigned to the live string in the buffer. Copying back its saved bytes would revive a
// pointer to storage that may be gone.
void RecordCopy::restore_field(int field, void* record) const {
  const FieldDef& f = def_->fields[static_cast<std::size_t>(field)];
  if (f.type == FieldType::Memo)
    at<std::string>(record, f.offset) = memos_[memo_index(field)];
  else
    std::memcpy(static_cast<char*>(record) + f.offset, bytes_.data() + f.offset, struct_width(f));
}

std::vector<int> RecordCopy::changed_fields(const void* record) const {
  const char* base = static_cast<const char*>(record);
  std::vector<int> changed;
  std::size_t memo = 0;
  for (std::size_t i = 0; i < def_->fields.size(); ++i) {
    const FieldDef& f = def_->fields[i];
    // memo has to move on at every memo field, changed or not, to stay in step with memos_.
    const bool same = f.type == FieldType::Memo ? at<std::string>(record, f.offset) == memos_[memo++]
                                                : same_value(f, base, bytes_.data());
    if (!same) changed.push_back(static_cast<int>(i));
  }
  return changed;
}

}  // namespace inv::rt

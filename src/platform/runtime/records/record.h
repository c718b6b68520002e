#pragma once
// Record layouts: fixed-width fields in a plain struct (the shared record
// buffer of a file), described by a FileDef so the record-file service can
// store any of them.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/values/stored_text.h"

namespace inv::rt {

// STRING(n): UTF-8 text of at most n screen cells, in NFC. It is kept
// without the blanks that pad it to n cells; str() gives them back.
template <int N>
struct Str {
  static constexpr int size = N;  // cells
  static constexpr std::size_t capacity = string_capacity(N);
  uint16_t length = 0;  // bytes of text in v
  char v[capacity] = {};

  Str() = default;
  Str(std::string_view s) { assign(s); }  // NOLINT: a Str is written from text everywhere
  Str& operator=(std::string_view s) {
    assign(s);
    return *this;
  }
  void assign(std::string_view s) { set_string_text(this, N, s); }
  void clear() { length = 0; }
  // The text blank-padded to N cells.
  std::string str() const;
  // Without trailing blanks.
  std::string clip() const { return std::string(v, length); }
  std::string_view view() const { return std::string_view(v, length); }
  bool blank() const { return length == 0; }
  // Takes the start of text that fits (the rest of a GROUP goes to the next
  // part) and moves text past it.
  void take_from(std::string_view& text);
  bool operator==(const Str& o) const { return view() == o.view(); }
  // Equal to text once both are padded to N.
  bool operator==(std::string_view s) const { return *this == Str(s); }
};
static_assert(sizeof(Str<25>) == string_bytes(25) && offsetof(Str<25>, v) == sizeof(uint16_t),
              "string_text() reads a Str by its layout");

// DECIMAL(n,d): exact, held as value * 10^d.
template <int N, int D>
struct Dec {
  static constexpr int digits = N;
  static constexpr int decimals = D;
  int64_t scaled = 0;

  Dec() = default;
  Dec(double d) { set(d); }  // NOLINT: values are assigned from arithmetic
  static constexpr int64_t scale() {
    int64_t s = 1;
    for (int i = 0; i < D; ++i) s *= 10;
    return s;
  }
  static constexpr int64_t max_scaled() {
    int64_t m = 1;
    for (int i = 0; i < N; ++i) m *= 10;
    return m - 1;
  }
  double value() const { return static_cast<double>(scaled) / static_cast<double>(scale()); }
  operator double() const { return value(); }  // NOLINT
  // Rounds half away from zero to D decimals; values beyond N digits are
  // limited; a failed calculation (NaN) stores 0.
  void set(double d) {
    double s = d == d ? d * static_cast<double>(scale()) : 0;
    // A value that is a half in decimal (1.005) may lie a few units in the last
    // place below it in binary; it still rounds up, as a person expects.
    s = std::round(s + std::copysign(std::abs(s) * 8 * std::numeric_limits<double>::epsilon(), s));
    if (s > static_cast<double>(max_scaled())) s = static_cast<double>(max_scaled());
    if (s < -static_cast<double>(max_scaled())) s = -static_cast<double>(max_scaled());
    scaled = static_cast<int64_t>(s);
  }
  Dec& operator=(double d) {
    set(d);
    return *this;
  }
  bool operator==(const Dec& o) const { return scaled == o.scaled; }
};

// MEMO(n): free text of up to n cells kept beside the record.
template <int N>
struct Memo {
  static constexpr int size = N;
  std::string text;  // UTF-8, at most N cells
  void clear() { text.clear(); }
  Memo& operator=(std::string_view s) {
    text = fitted_memo(s, N);
    return *this;
  }
  bool operator==(const Memo& o) const { return text == o.text; }
};

enum class FieldType : uint8_t { String, Byte, Short, Long, Real, Decimal, Memo };

struct FieldDef {
  std::string name;      // without prefix: "ROOM"
  FieldType type;
  std::size_t offset;    // in the record struct
  int size = 0;          // cells of a STRING or MEMO
  int digits = 0;        // DECIMAL(n,d): n
  int decimals = 0;      // DECIMAL(n,d): d
};

// A GROUP: a run of consecutive fields read and written as one string.
struct GroupDef {
  std::string name;
  int first_field;
  int field_count;
};

struct KeyDef {
  std::string name;       // without prefix: "BY_LOCATION"
  std::vector<int> parts;  // field indexes, in order
  bool unique = false;
  // Records whose parts are all blank or zero stay in the key (only FIL's ID key).
  bool keep_blank = false;
};

// What of a file the find index holds (find_index.h): the text of its parts,
// each one field or one group, under the file's number in the index (1 to
// 255, one number for each file of a database and never given to another
// file; 0: the file is not indexed).
struct FindPart {
  int field = -1;  // index into fields, or -1
  int group = -1;  // index into groups, or -1
};
struct FindDef {
  int number = 0;
  std::vector<FindPart> parts;
};

struct FileDef {
  std::string label;   // "INVEN": the table's name
  std::string prefix;  // "INV"
  std::vector<FieldDef> fields;
  std::vector<GroupDef> groups;
  std::vector<KeyDef> keys;
  bool create_when_missing = true;
  FindDef find = {};

  int field_index(std::string_view name) const;  // -1 when absent
  int key_index(std::string_view name) const;
};

// A key of a file, as a value: keys are static members of the record types
// (InvenRecord::BY_LOCATION), handed to the file's operations.
struct Key {
  const FileDef* file = nullptr;
  int index = -1;
  const KeyDef& def() const { return file->keys[static_cast<std::size_t>(index)]; }
};

// Field descriptors from members: FIELD(InvenRecord, TYPE).
template <typename T> struct FieldTraits;
template <int N> struct FieldTraits<Str<N>> {
  static FieldDef def(std::string name, std::size_t off) { return {std::move(name), FieldType::String, off, N, 0, 0}; }
};
template <> struct FieldTraits<uint8_t> {
  static FieldDef def(std::string name, std::size_t off) { return {std::move(name), FieldType::Byte, off, 1, 0, 0}; }
};
template <> struct FieldTraits<int16_t> {
  static FieldDef def(std::string name, std::size_t off) { return {std::move(name), FieldType::Short, off, 2, 0, 0}; }
};
template <> struct FieldTraits<int32_t> {
  static FieldDef def(std::string name, std::size_t off) { return {std::move(name), FieldType::Long, off, 4, 0, 0}; }
};
template <> struct FieldTraits<double> {
  static FieldDef def(std::string name, std::size_t off) { return {std::move(name), FieldType::Real, off, 8, 0, 0}; }
};
template <int N, int D> struct FieldTraits<Dec<N, D>> {
  static FieldDef def(std::string name, std::size_t off) {
    return {std::move(name), FieldType::Decimal, off, (N + 2) / 2, N, D};
  }
};
template <int N> struct FieldTraits<Memo<N>> {
  static FieldDef def(std::string name, std::size_t off) { return {std::move(name), FieldType::Memo, off, N, 0, 0}; }
};

#define INV_FIELD(Record, member) \
  ::inv::rt::FieldTraits<decltype(Record::member)>::def(#member, offsetof(Record, member))

// A DECIMAL(n,d) field's 10^d (its value is scaled by it) and its largest
// scaled value, 10^n - 1.
int64_t decimal_scale(const FieldDef& f);
int64_t decimal_max(const FieldDef& f);

// Generic access to one field of a record buffer (the record-file service, the
// field editor and the file monitor use these).
std::string field_text(const FieldDef& f, const void* record);  // strings padded to their cells; numbers as decimal text
void set_field_text(const FieldDef& f, void* record, std::string_view text);
double field_number(const FieldDef& f, const void* record);
void set_field_number(const FieldDef& f, void* record, double value);
// A copy of every field of a record buffer (a memo's text included), to put
// back later: a walk or a read that must leave the buffer as it found it.
class RecordCopy {
 public:
  RecordCopy(const FileDef& def, const void* record);
  void restore(void* record) const;
  // The fields (ascending indexes) whose value in record is not the copy's.
  std::vector<int> changed_fields(const void* record) const;
  // The record again, into the room this copy already has.
  void take(const void* record);

  // Field by field (an index into the file's fields), for records of one
  // layout: whether both hold the same value, and one field's value taken
  // from another copy or put back into a record buffer.
  bool same(int field, const RecordCopy& other) const;
  bool same(const RecordCopy& other) const;
  void take_field(int field, const RecordCopy& other);
  void restore_field(int field, void* record) const;

 private:
  // The memo's place among the file's memos.
  std::size_t memo_index(int field) const;

  const FileDef* def_;
  // The record's bytes up to its last field (a memo's among them, never
  // read: its text is in memos_).
  std::string bytes_;
  std::size_t size_ = 0;
  std::vector<std::string> memos_;
};

// A GROUP's parts as one string.
std::string group_text(const FileDef& def, const GroupDef& g, const void* record);

template <int N>
std::string Str<N>::str() const {
  return padded_text(view(), N);
}

template <int N>
void Str<N>::take_from(std::string_view& text) {
  const std::size_t taken = take_string_text(this, N, text);
  text.remove_prefix(taken);
}

}  // namespace inv::rt

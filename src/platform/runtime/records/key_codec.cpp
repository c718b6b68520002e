#include "platform/runtime/records/key_codec.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/runtime/text/sort_key.h"

namespace inv::rt {

namespace {

bool highest(std::string_view text) {
  return !text.empty() && text.find_first_not_of('\xFF') == std::string_view::npos;
}

}  // namespace

void text_key_into(std::string& out, std::string_view text) {
  // A buffer cleared to its highest value stands above every key: its n
  // bytes 0xFF, which no UTF-8 holds, stand for a field of n cells.
  if (highest(text)) {
    out = above_every_key(static_cast<int>(text.size()));
    return;
  }
  text::sort_key_into(out, text);
}

std::string text_key(std::string_view text) {
  std::string out;
  text_key_into(out, text);
  return out;
}

std::string above_every_key(int cells) {
  // A collation key holds 0x01 after its first level, and that level weighs
  // a byte of text at a few dozen bytes at most: 0xFF for 64 bytes a byte the
  // field can hold lies above every key.
  return std::string(64 * (string_capacity(cells) + 1), '\xFF');
}

int64_t part_number(const FieldDef& f, const void* record) {
  const char* p = static_cast<const char*>(record) + f.offset;
  switch (f.type) {
    case FieldType::Byte: return *reinterpret_cast<const uint8_t*>(p);
    case FieldType::Short: return *reinterpret_cast<const int16_t*>(p);
    case FieldType::Long: return *reinterpret_cast<const int32_t*>(p);
    case FieldType::Decimal: return *reinterpret_cast<const int64_t*>(p);
    default: return 0;
  }
}

KeyPart part_for(const FieldDef& f, const KeyPart& given) {
  if (f.type == FieldType::String) {
    if (const auto* s = std::get_if<std::string>(&given)) return text_key(fitted_text(*s, f.size));
    return std::to_string(std::get<int64_t>(given));
  }
  if (const auto* n = std::get_if<int64_t>(&given)) return *n;
  const std::string& s = std::get<std::string>(given);
  std::size_t b = s.find_first_not_of(' ');
  double v = 0;
  if (b != std::string::npos) std::from_chars(s.data() + b, s.data() + s.size(), v);
  return static_cast<int64_t>(std::llround(f.type == FieldType::Decimal ? v * static_cast<double>(decimal_scale(f)) : v));
}

KeyPart lowest_part(const FieldDef& f) {
  if (f.type == FieldType::String) return std::string();
  return std::numeric_limits<int64_t>::min();
}

KeyValue buffer_key(const FileDef& def, const KeyDef& key, const void* record) {
  KeyValue v;
  v.normalised = true;
  for (int i : key.parts) {
    const FieldDef& f = def.fields[static_cast<std::size_t>(i)];
    if (f.type == FieldType::String)
      v.parts.emplace_back(text_key(string_text(static_cast<const char*>(record) + f.offset)));
    else
      v.parts.emplace_back(part_number(f, record));
  }
  return v;
}

KeyValue complete_key(const FileDef& def, const KeyDef& key, const KeyValue& given) {
  KeyValue v;
  v.normalised = true;
  for (std::size_t j = 0; j < key.parts.size(); ++j) {
    const FieldDef& f = def.fields[static_cast<std::size_t>(key.parts[j])];
    if (j >= given.parts.size())
      v.parts.push_back(lowest_part(f));
    else if (given.normalised && f.type == FieldType::String && std::holds_alternative<std::string>(given.parts[j]))
      v.parts.push_back(given.parts[j]);
    else
      v.parts.push_back(part_for(f, given.parts[j]));
  }
  return v;
}

int compare_keys(const FileDef& def, const KeyDef& key, const KeyValue& a, const KeyValue& b) {
  // Both completed (complete_key's), then compared as they are.
  return compare_complete(complete_key(def, key, a), complete_key(def, key, b));
}

int compare_complete(const KeyValue& x, const KeyValue& y) {
  for (std::size_t j = 0; j < x.parts.size(); ++j) {
    if (const auto* s = std::get_if<std::string>(&x.parts[j])) {
      const std::string& t = std::get<std::string>(y.parts[j]);
      // Unsigned byte order, as the BLOB columns sort.
      int c = std::memcmp(s->data(), t.data(), s->size() < t.size() ? s->size() : t.size());
      if (c == 0) c = s->size() < t.size() ? -1 : s->size() > t.size() ? 1 : 0;
      if (c != 0) return c < 0 ? -1 : 1;
    } else {
      int64_t m = std::get<int64_t>(x.parts[j]), n = std::get<int64_t>(y.parts[j]);
      if (m != n) return m < n ? -1 : 1;
    }
  }
  return 0;
}

// Writes the parts as they are, so v must be complete already. "A" becomes 41 00 00 and "AB"
// becomes 41 42 00 00, which keeps the shorter one first whatever part follows.
void sortable_into(std::string& out, const KeyValue& v) {
  out.clear();
  for (const KeyPart& part : v.parts) {
    if (const auto* s = std::get_if<std::string>(&part)) {
      // 0 is written 0 1, and 0 0 ends the part: an end sorts before any byte.
      for (char c : *s) {
        out += c;
        if (c == 0) out += '\x01';
      }
      out.append(2, '\0');
    } else {
      // Big-endian with the sign bit flipped: negative numbers first.
      auto u = static_cast<uint64_t>(std::get<int64_t>(part)) ^ (uint64_t{1} << 63);
      for (int b = 7; b >= 0; --b) out += static_cast<char>((u >> (8 * b)) & 0xFF);
    }
  }
}

}  // namespace inv::rt

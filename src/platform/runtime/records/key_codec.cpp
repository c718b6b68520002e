#include "platform/runtime/records/key_codec.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/runtime/text/sort_key.h"
#include "platform/runtime/values/cp437.h"

namespace inv::rt {

namespace {

bool ascii(const unsigned char* s, std::size_t n) {
  unsigned char any = 0;
  for (std::size_t i = 0; i < n; ++i) any |= s[i];
  return any < 0x80;
}

}  // namespace

void normalise_into(std::string& out, std::string_view text, std::size_t width) {
  std::size_t n = text.size() < width ? text.size() : width;
  // A buffer cleared to its highest value stands above every key.
  if (n > 0 && n == width && text.substr(0, n).find_first_not_of('\xFF') == std::string_view::npos) {
    out = above_every_key(width);
    return;
  }
  while (n > 0 && text[n - 1] == ' ') --n;
  // Called for every key part written or sought: the UTF-8 keeps its buffer.
  thread_local std::string utf8;
  buffer_text_into_utf8(utf8, text.substr(0, n));
  text::sort_key_into(out, utf8);
}

std::string normalised(std::string_view text, std::size_t width) {
  std::string out;
  normalise_into(out, text, width);
  return out;
}

void stored_text_key(std::string& out, const unsigned char* utf8, std::size_t n) {
  const std::string text = utf8 ? utf8_to_text(utf8, n) : std::string();
  normalise_into(out, text, text.size());
}

std::string above_every_key(std::size_t width) {
  // A collation key holds 0x01 after its first level, and that level weighs
  // a byte of text at a few dozen bytes at most: 0xFF for 64 bytes a byte of
  // the field lies above every key.
  return std::string(64 * (width + 1), '\xFF');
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
    if (const auto* s = std::get_if<std::string>(&given)) return normalised(*s, static_cast<std::size_t>(f.size));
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
      v.parts.emplace_back(normalised(std::string_view(static_cast<const char*>(record) + f.offset,
                                                       static_cast<std::size_t>(f.size)),
                                      static_cast<std::size_t>(f.size)));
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
  const KeyValue x = complete_key(def, key, a), y = complete_key(def, key, b);
  for (std::size_t j = 0; j < x.parts.size(); ++j) {
    if (const auto* s = std::get_if<std::string>(&x.parts[j])) {
      const std::string& t = std::get<std::string>(y.parts[j]);
      // Unsigned byte order: code-page order, as the BLOB columns sort.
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

void cp437_into_utf8(std::string& out, std::string_view cp437) {
  if (ascii(reinterpret_cast<const unsigned char*>(cp437.data()), cp437.size()))
    out.assign(cp437);
  else
    out = cp437_to_utf8(cp437);
}

void buffer_text_into_utf8(std::string& out, std::string_view text) { cp437_into_utf8(out, text); }

void utf8_into_field(char* dst, std::size_t width, const unsigned char* src, std::size_t n) {
  if (ascii(src, n)) {
    std::size_t m = n < width ? n : width;
    std::memcpy(dst, src, m);
    std::memset(dst + m, ' ', width - m);
    return;
  }
  std::string t = utf8_to_cp437(std::string_view(reinterpret_cast<const char*>(src), n));
  std::size_t m = t.size() < width ? t.size() : width;
  std::memcpy(dst, t.data(), m);
  std::memset(dst + m, ' ', width - m);
}

std::string utf8_to_text(const unsigned char* src, std::size_t n) {
  if (ascii(src, n)) return std::string(reinterpret_cast<const char*>(src), n);
  return utf8_to_cp437(std::string_view(reinterpret_cast<const char*>(src), n));
}

}  // namespace inv::rt

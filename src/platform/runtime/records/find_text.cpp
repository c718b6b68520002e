#include "platform/runtime/records/find_text.h"

#include "platform/runtime/records/key_codec.h"
#include "platform/runtime/text/search_fold.h"

namespace inv::rt {

namespace {

std::string clipped(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::string part_text(const FileDef& def, const FindPart& p, const void* record) {
  std::string cp437 = p.group >= 0 ? group_text(def, def.groups[static_cast<std::size_t>(p.group)], record)
                                   : field_text(def.fields[static_cast<std::size_t>(p.field)], record);
  std::string utf8;
  cp437_into_utf8(utf8, clipped(std::move(cp437)));
  return utf8;
}

bool blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

std::vector<std::string> find_parts(const FileDef& def, const void* record) {
  std::vector<std::string> out;
  out.reserve(def.find.parts.size());
  for (const FindPart& p : def.find.parts) out.push_back(part_text(def, p, record));
  return out;
}

std::string find_folded(std::string_view utf8) {
  std::string folded = text::fold(utf8);
  std::string out;
  out.reserve(folded.size());
  for (char c : folded) {
    if (!blank(c)) {
      out.push_back(c);
    } else if (!out.empty() && out.back() != ' ') {
      out.push_back(' ');
    }
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::string find_text(const FileDef& def, const void* record) {
  std::string out;
  for (const FindPart& p : def.find.parts) {
    std::string part = find_folded(part_text(def, p, record));
    if (part.empty()) continue;
    if (!out.empty()) out.push_back('\n');
    out += part;
  }
  return out;
}

uint64_t find_text_hash(std::string_view text) {
  // FNV-1a, 64 bits.
  uint64_t h = 14695981039346656037ULL;
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ULL;
  }
  return h;
}

std::string find_parts_signature(const FileDef& def) {
  std::string out;
  for (const FindPart& p : def.find.parts) {
    if (!out.empty()) out += ',';
    out += p.group >= 0 ? def.groups[static_cast<std::size_t>(p.group)].name
                        : def.fields[static_cast<std::size_t>(p.field)].name;
  }
  return out;
}

}  // namespace inv::rt

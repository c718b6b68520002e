/*
 * Builds the text a record is found by. find_text reads each find part as a group or a field,
 * drops its trailing spaces, folds it and joins the parts that are not empty. find_parts stops
 * before the folding and keeps empty parts, so its positions match def.find.parts. The hash sums
 * up a finished text, the signature the choice and order of parts.
 */
#include "platform/runtime/records/find_text.h"

#include "platform/runtime/records/key_codec.h"
#include "platform/runtime/text/search_fold.h"
#include "platform/runtime/text/utf8.h"

namespace inv::rt {

namespace {

bool blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string clipped(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

void part_text_into(std::string& utf8, const FileDef& def, const FindPart& p, const void* record) {
  utf8 = clipped(p.group >= 0 ? group_text(def, def.groups[static_cast<std::size_t>(p.group)], record)
                              : field_text(def.fields[static_cast<std::size_t>(p.field)], record));
}

std::string part_text(const FileDef& def, const FindPart& p, const void* record) {
  std::string utf8;
  part_text_into(utf8, def, p, record);
  return utf8;
}

}  // namespace

void find_parts_into(std::vector<std::string>& out, const FileDef& def, const void* record) {
  out.resize(def.find.parts.size());
  for (std::size_t i = 0; i < out.size(); ++i) part_text_into(out[i], def, def.find.parts[i], record);
}

std::vector<std::string> find_parts(const FileDef& def, const void* record) {
  std::vector<std::string> out;
  find_parts_into(out, def, record);
  return out;
}

void find_folded_into(std::string& out, std::string_view utf8) {
  // Keeps its buffer between calls, one for each thread.
  thread_local std::string folded;
  std::string_view from = utf8;
  if (!text::is_ascii(utf8)) {
    text::fold_into(folded, utf8);
    from = folded;
  }
  // The text passed in must not view out, which is cleared before the copy.
  out.clear();
  // ASCII folds as it is copied: its upper case letters are all it has to fold.
  for (char c : from) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    // Leading blanks are dropped because out is still empty: " Red\t Pump " becomes "red pump",
    // its last space removed after the loop.
    if (!blank(c)) {
      out.push_back(c);
    } else if (!out.empty() && out.back() != ' ') {
      out.push_back(' ');
    }
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
}

std::string find_folded(std::string_view utf8) {
  std::string out;
  find_folded_into(out, utf8);
  return out;
}

std::string find_text(const FileDef& def, const void* record) {
  std::string out;
  for (const FindPart& p : def.find.parts) {
    std::string part = find_folded(part_text(def, p, record));
    if (part.empty()) continue;
    // find_folded has turned line breaks inside a part into spaces, so this one can only separate
    // parts.
    if (!out.empty()) out.push_back('\n');
    out += part;
  }
  return out;
}

uint64_t find_text_hash(std::string_view text) {
  // FNV-1a, 64 bits.
  uint64_t h = 14695981039346656037ULL;
  // Unsigned, so that bytes above 0x7F are not sign-extended into the upper bits of h.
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

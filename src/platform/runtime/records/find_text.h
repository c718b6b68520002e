#pragma once
// The text a record gives the find index, whichever backend keeps it: the
// record's find parts (record.h) as stored (UTF-8, trailing blanks left
// out), folded for finding (text/search_fold.h) with every run of blanks
// made one, and joined by line breaks, so that a term typed on one line is
// never found across two parts. A query's terms are folded alike and are
// found as plain substrings of that text.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/records/record.h"

namespace inv::rt {

// Each part's text as stored, in the order of the parts (empty ones kept).
std::vector<std::string> find_parts(const FileDef& def, const void* record);
// The same into out, its strings' buffers used again.
void find_parts_into(std::vector<std::string>& out, const FileDef& def, const void* record);
// Text as the index compares it: folded, blanks made one, none at the ends.
std::string find_folded(std::string_view utf8);
void find_folded_into(std::string& out, std::string_view utf8);
// The parts folded and joined; empty when every part is.
std::string find_text(const FileDef& def, const void* record);
// What the index keeps to tell whether it holds a text as it stands.
uint64_t find_text_hash(std::string_view text);

// A record's place in the index: its file's number, then its record
// pointer, so that the records of one file stand together in the order they
// were added.
constexpr int64_t find_order(int number, int64_t record_pointer) {
  return (static_cast<int64_t>(number) << 32) | record_pointer;
}
constexpr int find_number(int64_t order) { return static_cast<int>(order >> 32); }
constexpr int32_t find_pointer(int64_t order) { return static_cast<int32_t>(order & 0xFFFFFFFF); }

// The parts by name ("DESCRIP,MAKER"), which the index keeps beside the
// fold's version to tell whether its texts are made as the program makes
// them now.
std::string find_parts_signature(const FileDef& def);

}  // namespace inv::rt

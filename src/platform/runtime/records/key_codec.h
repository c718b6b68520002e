#pragma once
// Key values and text at the database edge: the normalised form of a string
// key part, key values taken from a record buffer, their order, and code page
// 437 <-> UTF-8 with a fast path for plain ASCII.
//
// The normalised form is the text's collation key (text/sort_key.h): bytes
// compared with memcmp, shorter first, so the database's BLOB order, the
// order here and sortable_into's all agree.
#include <string>
#include <string_view>

#include "platform/runtime/records/key_value.h"
#include "platform/runtime/records/record.h"

namespace inv::rt {

// Cut to width, trailing blanks removed, as its collation key: case does not
// count, accents do. A field cleared to its highest value (every byte 0xFF)
// gives above_every_key().
void normalise_into(std::string& out, std::string_view text, std::size_t width);
std::string normalised(std::string_view text, std::size_t width);
// The normalised value of a field whose text the database holds (UTF-8), as
// reading it into a record and writing that back makes it.
void stored_text_key(std::string& out, const unsigned char* utf8, std::size_t n);
// A key above every normalised value of a field of that width.
std::string above_every_key(std::size_t width);

// A key part as the integer it is compared on (DECIMAL: the scaled value).
int64_t part_number(const FieldDef& f, const void* record);
// Any key part value as the form it is compared on for field f.
KeyPart part_for(const FieldDef& f, const KeyPart& given);
// The lowest value of a key part.
KeyPart lowest_part(const FieldDef& f);

KeyValue buffer_key(const FileDef& def, const KeyDef& key, const void* record);
// Every part present and normalised (a normalised value's text parts kept as
// they are); missing parts are the lowest value.
KeyValue complete_key(const FileDef& def, const KeyDef& key, const KeyValue& given);
int compare_keys(const FileDef& def, const KeyDef& key, const KeyValue& a, const KeyValue& b);
// A complete, normalised value (as a file gives it) as bytes whose order
// (unsigned, shorter first) is the key's: many values sort by bytes alone.
void sortable_into(std::string& out, const KeyValue& v);

// Text of a record into the database and back.
void cp437_into_utf8(std::string& out, std::string_view cp437);
// A record buffer's text as the UTF-8 a collation key is made of.
void buffer_text_into_utf8(std::string& out, std::string_view text);
// Writes at most width bytes at dst and pads with blanks.
void utf8_into_field(char* dst, std::size_t width, const unsigned char* src, std::size_t n);
std::string utf8_to_text(const unsigned char* src, std::size_t n);

}  // namespace inv::rt

#pragma once
// Key values at the database edge: the normalised form of a string key part,
// key values taken from a record buffer, their order.
//
// The normalised form is the text's collation key (text/sort_key.h): bytes
// compared with memcmp, shorter first, so the database's BLOB order, the
// order here and sortable_into's all agree.
#include <string>
#include <string_view>

#include "platform/runtime/records/key_value.h"
#include "platform/runtime/records/record.h"

namespace inv::rt {

// The normalised form of a string key part's text (UTF-8, as a buffer or a
// column holds it): its collation key, trailing blanks aside; case does not
// count, accents do. What every key column and key value is made from. A
// field cleared to its highest value (set_highest_text) gives above_every_key().
void text_key_into(std::string& out, std::string_view text);
std::string text_key(std::string_view text);
// A key above every normalised value of a STRING(cells).
std::string above_every_key(int cells);

// A key part as the integer it is compared on (DECIMAL: the scaled value).
int64_t part_number(const FieldDef& f, const void* record);
// Any key part value as the form it is compared on for field f.
KeyPart part_for(const FieldDef& f, const KeyPart& given);
// The lowest value of a key part.
KeyPart lowest_part(const FieldDef& f);

KeyValue buffer_key(const FileDef& def, const KeyDef& key, const void* record);
// Every part present and normalised; missing parts are the lowest value.
KeyValue complete_key(const FileDef& def, const KeyDef& key, const KeyValue& given);
int compare_keys(const FileDef& def, const KeyDef& key, const KeyValue& a, const KeyValue& b);
// Two complete, normalised values of one key compared as they are.
int compare_complete(const KeyValue& a, const KeyValue& b);
// A complete, normalised value (as a file gives it) as bytes whose order
// (unsigned, shorter first) is the key's: many values sort by bytes alone.
void sortable_into(std::string& out, const KeyValue& v);

}  // namespace inv::rt

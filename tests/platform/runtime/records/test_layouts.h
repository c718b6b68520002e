#pragma once
// Small layouts shaped like the program's files: a location file, an item file
// with a description group, a file-set file whose ID key keeps blank records,
// and a note file with a memo.
#include <sqlite3.h>

#include <string>
#include <vector>

#include "platform/runtime/records/record.h"
#include "platform/runtime/records/record_file.h"
#include "support/small_disk.h"

namespace inv::test {

struct Room {
  rt::Str<25> ROOM;
};

struct Item {
  rt::Str<25> TYPE;
  int32_t INVID = 0;
  rt::Dec<11, 2> COST;
  rt::Str<8> DESCRIP_A;
  rt::Str<34> DESCRIP_B;
  rt::Str<25> ROOM;
  int32_t INS_SYSID = 0;
  int16_t QTY = 0;
  uint8_t FLAG = 0;
  double AMOUNT = 0;
};

struct Fil {
  int32_t FILID = 0;
  rt::Str<25> NAME;
};

struct Note {
  rt::Str<8> FILE;
  int32_t SYSID = 0;
  rt::Memo<1890> NOTES;
};

const rt::FileDef& room_def();
const rt::FileDef& item_def();
const rt::FileDef& fil_def();
const rt::FileDef& note_def();

inline rt::Key key(const rt::FileDef& def, const char* name) { return {&def, def.key_index(name)}; }

// Rows of a query run by plain SQL on a database file, each column as text.
std::vector<std::vector<std::string>> query(const std::string& path, const std::string& sql);

}  // namespace inv::test

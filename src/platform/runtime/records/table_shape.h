#pragma once
// What a file's table holds and how its keys are indexed, whichever backend
// keeps it. The table is named after the file label; it has one column per
// field, named as the field; RECNO, the record pointer, and RP equal to it;
// and for every string key part a column K_<field> of its normalised form
// (key_codec.h), compared byte by byte. Each key is an index named after
// the file and the key ("ITEMLIST.KINVID": the tables of one database share
// index names) on its compared columns, then RP unless the key is unique,
// left without the records whose parts are all blank or zero unless the key
// keeps them.
//
// An index holds its key's columns alone. A walk in key order reads each
// record from the table by its pointer: a page of rows a few dozen
// microseconds more than an index that carries every column would take, far
// below what a key takes to reach the screen, while carrying them made the
// database several times larger and every write of many records slower.
#include <string>
#include <vector>

#include "platform/runtime/records/record.h"

namespace inv::rt {

class TableShape {
 public:
  // Throws std::logic_error for a key part that is neither a string nor an
  // integer.
  explicit TableShape(const FileDef& def);

  const FileDef& def() const { return def_; }
  static constexpr const char* POINTER = "RECNO";
  static constexpr const char* ORDER = "RP";

  // Fields with a normalised column, in column order.
  const std::vector<int>& normalised() const { return normalised_; }
  std::string field_column(int field) const;       // "ROOM"
  std::string normalised_column(int field) const;  // "K_ROOM"
  // The column a key part is compared on: the normalised one of a string.
  std::string compared_column(int field) const;

  std::string index_name(int key) const;  // "INVEN.BY_LOCATION"
  bool unique(int key) const;
  // Records whose parts are all blank or zero are left out of the key.
  bool leaves_out_blank(int key) const;
  // The columns the key is ordered on: its parts' compared columns, then RP
  // unless it is unique.
  std::vector<std::string> order_columns(int key) const;
  // A walk of a key selects the record pointer, the fields given (ascending,
  // the key's number parts among them), then the normalised columns of the
  // key's string parts: the result column of each part of the key.
  std::vector<int> walk_part_columns(int key, const std::vector<int>& fields) const;

  // A table made when its file had fewer fields: fields are only ever added
  // at the end of a layout, so a table whose columns (names) hold every field
  // before a run at the end, none of them a key part, is the file's own and
  // lacks that run. The run, or nothing when the table lacks nothing or
  // lacks anything else.
  std::vector<int> missing_trailing_fields(const std::vector<std::string>& names) const;

 private:
  const FileDef& def_;
  std::vector<int> normalised_;
};

}  // namespace inv::rt

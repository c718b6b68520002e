#pragma once
// The find index in a schema on the server. FIND holds each indexed
// record's folded text (find_text.h) under its find_order, with the hash of
// that text, and a GIN index of pg_trgm's trigram operator class over the
// text answers LIKE '%term%' for every term; FIND_FILES the files the index
// keeps, with the parts and the fold their texts are made of. The server
// keeps the text, so a write replaces or removes a record's entry by its
// number alone. pg_trgm is an extension of the database: the first index
// made asks the server for it (CREATE EXTENSION, which the database's owner
// may do); a server without it keeps the records, and Find says what it
// lacks.
//
// The index's tables are the backend's own: no file's table, and the tools
// that count or check tables pass them by (is_find_index_table).
#include <memory>
#include <string>
#include <string_view>

#include "platform/runtime/records/find_index.h"
#include "platform/runtime/records/postgres/connection.h"

namespace inv::rt::pg {

bool is_find_index_table(std::string_view name);

// A file whose table is being made starts kept by the index (made when the
// schema lacks it and the server has pg_trgm): inside the write that makes
// the table.
Failure keep_new_file(Server& s, const FileDef& def);
// A file whose table is dropped: the index is made again whole by the next
// make().
Failure forget_file(Server& s, const FileDef& def);

std::unique_ptr<FindIndex> make_find_index(std::shared_ptr<Server> s);

// What the write rules of one indexed file do to the index, inside their
// write: the record in the buffer added, replaced or removed with it. A file
// the index does not keep (yet) leaves it alone.
class FindWrites {
 public:
  FindWrites(Server& s, const FileDef& def, void* buffer) : s_(s), def_(def), buffer_(buffer) {}

  // Whether the index keeps the file, asked once a write.
  bool kept(Failure& f);
  // The buffer's text now, for replaced() after an edit.
  std::string text() const;

  Failure added(int32_t record_pointer);
  Failure removed(int32_t record_pointer);
  // The buffer's text in place of old_text; nothing when they are the same.
  Failure replaced(int32_t record_pointer, const std::string& old_text);

 private:
  Server& s_;
  const FileDef& def_;
  void* buffer_;
};

}  // namespace inv::rt::pg

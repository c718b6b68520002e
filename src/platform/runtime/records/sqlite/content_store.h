#pragma once
// File contents in an SQLite database: the table CONTENT, one row a part,
// (SHA256, PART) its unique key, BYTES a BLOB. A row holds one part, so
// that no row is larger than a part (a blob is read and written whole).
#include <memory>

#include "platform/runtime/records/backend.h"
#include "platform/runtime/records/sqlite/connection.h"

namespace inv::rt::sqlite {

// The name of the contents' table in every database.
constexpr const char* CONTENT_TABLE = "CONTENT";

std::unique_ptr<ContentStore> content_store(std::shared_ptr<Database> db);

}  // namespace inv::rt::sqlite

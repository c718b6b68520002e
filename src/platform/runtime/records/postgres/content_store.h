#pragma once
// File contents in a schema on the server: the table CONTENT, one row a
// part, (SHA256, PART) its primary key, BYTES a bytea sent and read as bytes.
#include <memory>

#include "platform/runtime/records/backend.h"
#include "platform/runtime/records/postgres/connection.h"

namespace inv::rt::pg {

// The name of the contents' table in every schema.
constexpr const char* CONTENT_TABLE = "CONTENT";

std::unique_ptr<ContentStore> content_store(std::shared_ptr<Server> s);

}  // namespace inv::rt::pg

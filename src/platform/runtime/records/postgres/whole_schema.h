#pragma once
// Whole databases on the server (whole_database.h), each a schema: whether
// it can be read and is the program's, the rows of each table, and the key
// columns kept beside the fields (RP, K_<field>) that a row written by
// another program may have left wrong, found or mended.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/runtime/records/failure.h"

namespace inv::rt::pg {

std::vector<std::string> schema_problems(const std::string& schema);
std::map<std::string, int64_t> schema_table_rows(const std::string& schema, Failure& failure);
Failure each_key_column_problem(const std::string& schema, const std::function<void(const std::string&)>& report);
Failure repair_key_columns(const std::string& schema, int64_t& repaired);
// In one transaction holding the write lock of every schema named: the
// schemas `gone` dropped (those missing are no matter), then each of `moves`
// renamed to the name beside it. A failure changes nothing.
Failure replace_schemas(const std::vector<std::string>& gone,
                        const std::vector<std::pair<std::string, std::string>>& moves);
// The schemas of the program on the chosen server, in order.
std::vector<std::string> server_schemas(Failure& failure);

}  // namespace inv::rt::pg

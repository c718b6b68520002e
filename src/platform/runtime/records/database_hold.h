#pragma once
// Keeps a database's connection while it lasts, so that the files in it open
// and close without connecting again. A database that cannot be opened is
// left to each file to report.
#include <memory>
#include <string>

#include "platform/runtime/records/backend.h"

namespace inv::rt {

class DatabaseHold {
 public:
  explicit DatabaseHold(const std::string& database) : database_(database) {
    Failure ignored;
    connection_ = backend_for(database).connect(database, false, ignored);
  }
  const std::string& database() const { return database_; }

 private:
  std::string database_;
  std::shared_ptr<Connection> connection_;
};

}  // namespace inv::rt

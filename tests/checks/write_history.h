#pragma once
// The writes programs committed to a folder, each program logging its own as
// it runs, and what the folder must hold once all of them are done: every
// record as the last committed write of it left it, a record last deleted
// gone. Writes sort by the moment each was made under its database's lock,
// so that those of several programs come in the order they were committed.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace inv::test {

// While it lasts, every write this process commits goes to the log file.
class WriteLog {
 public:
  explicit WriteLog(const std::filesystem::path& file);
  ~WriteLog();
  WriteLog(const WriteLog&) = delete;
  WriteLog& operator=(const WriteLog&) = delete;

 private:
  std::ofstream out_;
};

// Each record (database, file, record pointer) that the folder holds
// otherwise than its last logged write says, one line each; the number of
// writes checked goes to checked.
std::vector<std::string> lost_writes(const std::filesystem::path& folder, const std::vector<std::filesystem::path>& logs,
                                     long* checked = nullptr);

}  // namespace inv::test

#include "shell/documents.h"

#include <filesystem>
#include <fstream>

#include "data/records/invcfg.h"
#include "platform/kit/colours.h"
#include "platform/kit/start_and_end.h"
#include "reports/routing/routing.h"
#include "resources/resources.h"

namespace inv::shell {

namespace {

// The documents come with the program: a folder that lacks one gets it.
void write_missing_document(const std::string& path) {
  std::error_code ec;
  if (std::filesystem::exists(path, ec)) return;
  for (const auto& r : resources::all()) {
    if (r.path != path) continue;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::ofstream out(path, std::ios::binary);
    out.write(r.data.data(), static_cast<std::streamsize>(r.data.size()));
    return;
  }
}

}  // namespace

void show_document(const std::string& path) {
  write_missing_document(path);
  // The routing sends whatever the report work-file name names; the name
  // comes back however the routing ends.
  struct NameBack {
    std::string saved = kit::report_work_file();
    ~NameBack() { kit::report_work_file() = saved; }
  } name_back;
  kit::report_work_file() = path;
  reports::SAAREDIR();
  kit::LPMCOLOR(2, data::INC.COLRNAME.clip());
}

}  // namespace inv::shell

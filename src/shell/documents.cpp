#include "shell/documents.h"

#include "data/records/invcfg.h"
#include "platform/kit/colours.h"
#include "platform/kit/start_and_end.h"
#include "reports/routing/routing.h"

namespace inv::shell {

void show_document(const std::string& path) {
  // The documents come with the program: a folder that lacks one gets it.
  kit::write_missing_resource(path, path);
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

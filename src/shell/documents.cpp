#include "shell/documents.h"

#include "data/records/invcfg.h"
#include "platform/kit/colours.h"
#include "platform/kit/start_and_end.h"
#include "shell/shell.h"

namespace inv::shell {

void show_document(const std::string& path, const std::string& what) {
  // The documents come with the program: a folder that lacks one gets it.
  kit::write_missing_resource(path, path);
  // The routing sends whatever the report work-file name names.
  std::string saved = kit::report_work_file();
  kit::report_work_file() = path;
  not_available("Showing the " + what);
  kit::report_work_file() = saved;
  kit::LPMCOLOR(2, data::INC.COLRNAME.clip());
}

}  // namespace inv::shell

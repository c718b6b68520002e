#include "shell/main_setup.h"

#include "data/configuration.h"
#include "data/fil_stp.h"
#include "data/find_index.h"
#include "data/records/fil.h"
#include "data/records/invcfg.h"
#include "platform/kit/boxes.h"
#include "platform/kit/colours.h"
#include "platform/kit/file_manager.h"
#include "platform/kit/help.h"
#include "platform/runtime/records/record_file.h"
#include "platform/runtime/values/locale_formats.h"
#include "setup/configuration.h"
#include "shell/shell.h"

namespace inv::shell {

namespace {

// A write that fails here leaves the program without its configuration.
void check_write(rt::RecordFile& file) {
  if (file.error() != 0) kit::WARNFS(file.error_text());
}

// First start: the welcome page, then the record with set 1, "STANDARD" and
// the regional settings of the user's locale.
void create_configuration() {
  kit::open_help_window("Welcome");
  data::file::invcfg.clear();
  data::INC.FILID = 1;
  data::INC.COLRNAME = "STANDARD";
  data::store_formats(rt::formats_of(rt::locale_conventions()));
  data::file::invcfg.add();
  check_write(data::file::invcfg);
}

void read_configuration() {
  // A file left with several records by earlier starts keeps the one read.
  if (int e = data::keep_one_configuration(); e != 0) kit::WARNFS(std::to_string(e) + " " + rt::error_text(e));
  data::get_configuration();
  if (data::file::invcfg.error() != 0) {
    create_configuration();
    return;
  }
  bool changed = false;
  if (data::INC.COLRNAME.blank()) {
    data::INC.COLRNAME = "STANDARD";
    changed = true;
  }
  // Set 0 has no disk names of its own that the set list would show: the
  // current set is then set 1, as the set list itself decides.
  if (data::INC.FILID == 0) {
    data::INC.FILID = 1;
    changed = true;
  }
  if (changed) {
    data::file::invcfg.put();
    check_write(data::file::invcfg);
  }
}

void make_sure_set_exists() {
  data::FIL.FILID = data::INC.FILID;
  data::file::FIL.get(data::FilRecord::KFILID);
  if (data::file::FIL.error() == 0) return;
  data::file::FIL.clear();
  data::FIL.FILID = data::INC.FILID;
  data::FIL.NAME = "Sample";
  data::file::FIL.add();
  check_write(data::file::FIL);
}

}  // namespace

void main_setup(int handle) {
  kit::CFM_CHECK(data::file::invcfg, "invcfg", handle, "Main");
  kit::CFM_CHECK(data::file::FIL, "FIL", handle, "Main");
  read_configuration();
  data::apply_configured_formats();
  data::FIL_STP();
  make_sure_set_exists();
  kit::LPMCOLOR(2, data::INC.COLRNAME.clip());
  data::keep_find_index();
  name_idle_procedure();
}

}  // namespace inv::shell

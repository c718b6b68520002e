#include "shell/main_setup.h"

#include "data/configuration.h"
#include "data/current_set.h"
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

// How long a start waits for another copy that is deleting the set it opens.
constexpr int SET_WAIT_MS = 10000;

std::string error_words(int e) { return std::to_string(e) + " " + rt::error_text(e); }

// The configuration record, made on a first start (after the welcome page)
// with set 1, "STANDARD" and the regional settings of the user's locale; a
// blank colour set or set 0 are mended. Two copies starting at once on a new
// folder make one record between them.
void read_configuration() {
  // A file left with several records by earlier starts keeps the one read.
  if (int e = data::keep_one_configuration(); e != 0) kit::WARNFS(error_words(e));
  data::get_configuration();
  const bool missing = data::file::invcfg.error() != 0;
  if (missing) kit::open_help_window("Welcome");
  // Set 0 has no disk names of its own that the set list would show: the
  // current set is then set 1, as the set list itself decides.
  if (missing || data::INC.COLRNAME.blank() || data::INC.FILID == 0) {
    int e = data::update_configuration([missing] {
      if (missing) data::store_formats(rt::formats_of(rt::locale_conventions()));
      if (data::INC.COLRNAME.blank()) data::INC.COLRNAME = "STANDARD";
      if (data::INC.FILID == 0) data::INC.FILID = 1;
    });
    // A write that fails here leaves the program without its configuration.
    if (e != 0) kit::WARNFS(error_words(e));
  }
}

// The current set's FIL record, added as "Sample" when it is missing; by
// one of two copies starting at once.
void make_sure_set_exists() {
  rt::RecordFile& sets = data::file::FIL;
  int error = 0;
  {
    rt::Transaction t;
    sets.begin_writing();
    data::FIL.FILID = data::current_set();
    if ((error = sets.error()) == 0) sets.get(data::FilRecord::KFILID);
    if (error == 0 && sets.error() != 0) {
      sets.clear();
      data::FIL.FILID = data::current_set();
      data::FIL.NAME = "Sample";
      sets.add();
      error = sets.error();
    }
    if (error == 0) {
      t.commit();
      error = t.error();
    }
  }
  if (error != 0) kit::WARNFS(error_words(error));
}

}  // namespace

void main_setup(int handle) {
  kit::CFM_CHECK(data::file::invcfg, "invcfg", handle, "Main");
  kit::CFM_CHECK(data::file::FIL, "FIL", handle, "Main");
  read_configuration();
  data::apply_configured_formats();
  // This copy's own set from now on: held, so that no other copy deletes it.
  const int32_t set = data::INC.FILID;
  data::make_current(set, data::hold_set(set, SET_WAIT_MS));
  make_sure_set_exists();
  kit::LPMCOLOR(2, data::INC.COLRNAME.clip());
  data::keep_find_index();
  name_idle_procedure();
}

}  // namespace inv::shell

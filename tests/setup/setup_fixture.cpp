/*
 * Starts the kit, the globals and the stored files for a set-up screen test, and lets the test add
 * to those files and read them while the program's own state stays as it was. Each helper reaches
 * a record file through a guard object that opens it if need be, remembers buffer and place, and
 * undoes both at the end of its scope. Values set in a buffer under such a guard are therefore
 * gone afterwards, so the constructor fills the buffers again once the records are stored.
 */
#include "setup/setup_fixture.h"

#include <algorithm>

#include "data/current_set.h"
#include "data/fil_stp.h"
#include "data/file_table.h"
#include "data/records/fil.h"
#include "data/records/room.h"
#include "data/working_storage.h"
#include "platform/kit/colours.h"
#include "platform/kit/help.h"
#include "platform/kit/start_and_end.h"
#include "platform/runtime/records/record_file.h"
#include "platform/runtime/records/tag_queue.h"
#include "setup/file_set_row.h"

namespace inv::test {

namespace {

// Opens a file for a look unless it is open, and closes only what it opened;
// the program's record buffer and the file's place are left as they were.
class Look {
 public:
  // Whether the file was closed is noted before it is opened here, which relies on opened_ being
  // declared ahead of keep_ and set in the initializer list. The snapshot comes last, since it
  // needs an open file to remember a place in.
  explicit Look(rt::RecordFile& f) : file_(f), opened_(!f.is_open()) {
    if (opened_) file_.open_or_create();
    keep_.emplace(file_);
  }
  ~Look() {
    // The snapshot is let go while the file is still open, because it has the file's place to put
    // back as well as the buffer.
    keep_.reset();
    if (opened_ && file_.is_open()) file_.close();
  }
  rt::RecordFile& file() { return file_; }

 private:
  rt::RecordFile& file_;
  bool opened_;
  std::optional<rt::RecordFile::Snapshot> keep_;
};

}  // namespace

SetupScreens::SetupScreens() {
  kit::INIT_ZUV();
  kit::help_pages_file().open();
  data::G = data::Globals{};
  data::XME = data::XmemRecord{};
  rt::tag_queue().clear();
  {
    Look cfg(data::file::invcfg);
    cfg.file().clear();
    data::INC.FILID = 1;
    data::INC.COLRNAME = "STANDARD";
    cfg.file().add();
    EXPECT_EQ(cfg.file().error(), 0) << cfg.file().error_text();
  }
  // The guard's end has undone the buffer values set in the block above, so the record in memory
  // is built anew to match the stored one.
  data::INC = data::InvcfgRecord{};
  data::INC.FILID = 1;
  data::INC.COLRNAME = "STANDARD";
  data::make_current(1);
  add_set(1, "Home");
  data::FIL = data::FilRecord{};
  data::FIL.FILID = 1;
  data::FIL.NAME = "Home";
  kit::LPMCOLOR(2, "STANDARD");
}

SetupScreens::~SetupScreens() {
  kit::PROGEXIT();
  for (const auto& entry : data::file_table())
    if (entry.file->is_open()) entry.file->close();
}

void SetupScreens::add_set(int32_t number, const std::string& name) {
  Look fil(data::file::FIL);
  fil.file().clear();
  data::FIL.FILID = number;
  data::FIL.NAME = name;
  fil.file().add();
  EXPECT_EQ(fil.file().error(), 0) << fil.file().error_text();
}

std::vector<std::string> SetupScreens::stored_sets() {
  Look fil(data::file::FIL);
  std::vector<std::string> out;
  fil.file().set_start(data::FilRecord::KNAME);
  for (fil.file().next(); fil.file().error() == 0; fil.file().next())
    out.push_back(setup::file_set_row::number_text(data::FIL.FILID) + " " + data::FIL.NAME.clip());
  return out;
}

data::InvcfgRecord SetupScreens::stored_configuration() {
  Look cfg(data::file::invcfg);
  cfg.file().get(1);
  EXPECT_EQ(cfg.file().error(), 0) << cfg.file().error_text();
  // The returned copy is made before cfg is destroyed, so the caller gets the stored record even
  // though the guard then puts the old buffer back.
  return data::INC;
}

void SetupScreens::add_location(int32_t set_number, const std::string& name) {
  // The ROOM file's name depends on the set, so the names are switched for the call and put back
  // after the inner block. The guard has closed the file by then, if it opened it.
  const data::XmemRecord names = data::XME;
  data::form_set_names(set_number);
  {
    Look rooms(data::file::ROOM);
    rooms.file().clear();
    data::ROO.ROOM = name;
    rooms.file().add();
    EXPECT_EQ(rooms.file().error(), 0) << rooms.file().error_text();
  }
  data::XME = names;
}

std::vector<std::string> SetupScreens::locations(int32_t set_number) {
  const data::XmemRecord names = data::XME;
  data::form_set_names(set_number);
  std::vector<std::string> out;
  {
    Look rooms(data::file::ROOM);
    rooms.file().set_start(data::RoomRecord::BY_ROOM);
    for (rooms.file().next(); rooms.file().error() == 0; rooms.file().next()) out.push_back(data::ROO.ROOM.clip());
  }
  data::XME = names;
  return out;
}

bool SetupScreens::stored_colour_set(const std::string& name, kit::ColourSetRecord& out) {
  Look colours(kit::colour_file());
  kit::YCM.SETNAME = name;
  colours.file().get(kit::ColourSetRecord::K_SET);
  // The caller's record stays untouched when the set is not found.
  if (colours.file().error() != 0) return false;
  out = kit::YCM;
  return true;
}

void SetupScreens::keep_colour_sets(const std::vector<std::string>& names) {
  Look colours(kit::colour_file());
  // The record pointers are gathered first and deleted afterwards, so that the walk in name order
  // does not lose its place through a deletion.
  std::vector<int32_t> gone;
  colours.file().set_start(kit::ColourSetRecord::K_SET);
  for (colours.file().next(); colours.file().error() == 0; colours.file().next())
    if (std::find(names.begin(), names.end(), kit::YCM.SETNAME.clip()) == names.end())
      gone.push_back(colours.file().pointer());
  for (int32_t p : gone) {
    colours.file().get(p);
    colours.file().del();
    EXPECT_EQ(colours.file().error(), 0);
  }
}

}  // namespace inv::test

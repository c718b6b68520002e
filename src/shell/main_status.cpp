#include "shell/main_status.h"

#include "data/records/fil.h"
#include "data/records/invcfg.h"
#include "platform/kit/colours.h"
#include "platform/runtime/screen/screen.h"
#include "platform/runtime/values/strings.h"

namespace inv::shell {

void show_main_status() {
  // Row 1 of the main window, which lies at the top left of the screen.
  const rt::Attr attr = kit::colour(14, 1);
  rt::screen().put(1, 1, rt::pad("File: " + data::FIL.NAME.clip(), 25), attr);
  rt::screen().put(1, 27, rt::pad(data::INC.COLRNAME.clip() + " Color", 14), attr);
}

}  // namespace inv::shell

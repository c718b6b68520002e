// The header selector field: it holds the range value of the list below.
#include "engine/browse/browse_table.h"
#include "platform/kit/help.h"
#include "platform/kit/key_aliases.h"
#include "platform/runtime/screen/display.h"

namespace inv::engine {

void BrowseTable::header_loop() {
  const HeaderField& h = *config_.header;
  // Reading the list leaves another record in the buffer; the field shows
  // the range value again.
  if (reader_.ranged()) reader_.prime_range_field();
  rt::FieldSet fields(*canvas_);
  fields.add({h.row, h.col, h.picture, h.var, config_.box_attr, bar_attr()});
  kit::STDALERTS(fields, true);
  for (;;) {
    kit::LOGIXHELP("Field" + std::to_string(h.position - 1));
    help_shown_ = false;
    fields.display();
    fields.select(1);
    rt::AcceptResult r = fields.accept();
    if (kit::AFTENT(r.key)) continue;
    switch (r.key) {
      case keys::ESC:
      case keys::UP:
      case keys::CTRL_ESC:
        state_ = State::Leaving;
        return;
      // Only Enter and Ctrl+Enter confirm the value; other keys leave it be.
      case keys::ENTER:
      case keys::CTRL_ENTER: {
        fields.update(1);
        HeaderStep step = h.confirm(r.key == keys::ENTER);
        redraw_frame();
        if (step == HeaderStep::Leave) {
          state_ = State::Leaving;
          return;
        }
        if (step == HeaderStep::Stay) continue;
        fields.display();
        establish_range();
        state_ = State::List;
        if (page_.empty() && !empty_rule()) {
          if (state_ == State::Leaving) return;
          if (reader_.ranged()) reader_.prime_range_field();
          continue;
        }
        return;
      }
      default:
        if (!keys::is_mouse(r.key)) rt::beep();
        break;
    }
  }
}

}  // namespace inv::engine

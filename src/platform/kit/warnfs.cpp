#include <string>

#include "platform/kit/boxes.h"
#include "platform/kit/start_and_end.h"
#include "platform/runtime/procedures/procedures.h"
#include "platform/runtime/records/record_file.h"

namespace inv::kit {

void WARNFS(const std::string& text) {
  // Esc in the stop box ends the program through the end-of-program chain.
  rt::stop_box(text);
  rt::restart(rt::Procedure{"PROGEXIT", [] { PROGEXIT(); }});
}

void WARNFS(const rt::RecordFile& file) { WARNFS(std::to_string(file.error()) + " " + file.error_text()); }

}  // namespace inv::kit

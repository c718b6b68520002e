#pragma once
// The kit's pop-up boxes: message, confirmation, yes/no and the stop box.
#include <string>

namespace inv::rt {
class RecordFile;
}

namespace inv::kit {

void MESSAGE(const std::string& text);          // waits for Enter (or Esc)
int CONFIRM(const std::string& question);       // 1 Enter / Ctrl-Enter, 0 Esc / Ctrl-Esc
// A yes/no box: 1 yes (Enter), 0 no (Esc), -1 cancelled (Ctrl-Esc).
int ASK(const std::string& question);
// Another copy of the program is writing the database (its name given): the
// box offers Retry (Enter, true) and, where the work may give up, Cancel
// (Esc, false).
bool BUSY(const std::string& database, bool may_give_up);
// Stop box with a file error's text, then the end of the program (Esc: through
// CKBREAK, Enter: straight to PROGEXIT).
[[noreturn]] void WARNFS(const std::string& text);
// The same with the file's last error: its code and text.
[[noreturn]] void WARNFS(const rt::RecordFile& file);

}  // namespace inv::kit

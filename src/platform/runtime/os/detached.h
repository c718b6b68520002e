#pragma once
// A program started to go on on its own (a desktop's viewer): from an
// argument vector, never through a shell, in a session of its own, with no
// terminal and nothing of this program's input and output; this program
// does not wait for it, and it outlives this program.
#include <string>
#include <vector>

namespace inv::rt {

// 0 once the program runs, or the errno of why it could not be started
// (ENOENT: it was not found on the PATH).
int start_detached(const std::vector<std::string>& argv);

// Whether a program of that name is on the PATH (or is that path) and may be run.
bool on_path(const std::string& program);

}  // namespace inv::rt

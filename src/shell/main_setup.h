#pragma once
// What MAIN does before its menu loop: the configuration record read or made,
// the disk names of the current set, the set's FIL record, the colour set.
namespace inv::shell {

// The files are opened under the kit handle of MAIN.
void main_setup(int handle);

}  // namespace inv::shell

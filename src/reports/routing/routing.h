#pragma once
// The output routing: where a report (or a document of the Documents menu)
// goes. It acts on the file named by the kit's report work-file name.
namespace inv::reports {

// The destination menu: the file viewed on the screen, printed on a port or
// copied into a disk file, as often as the user likes, until Esc or Quit.
void SAAREDIR();

}  // namespace inv::reports

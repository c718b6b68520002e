#pragma once
// The top line of the main window: the inventory in use ("File:") and the
// colour set. A procedure that changes either shows it again on its way back,
// while the pull-down it came from is still open.
namespace inv::shell {

void show_main_status();

}  // namespace inv::shell

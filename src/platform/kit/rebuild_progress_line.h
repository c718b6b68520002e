#pragma once
// What the record service does on its own when a database opens (its keys
// made again, its indexes built in a new shape) shown on screen row 1 from
// column 41, as a write rule's progress is, the cells under it given back
// when the work ends.
namespace inv::kit {

void show_rebuilds_on_screen();

}  // namespace inv::kit

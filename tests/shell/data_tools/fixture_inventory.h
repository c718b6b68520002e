#pragma once
// An inventory in the current directory, written through the record files,
// that fills every field of every file: two sets, businesses, policies,
// claims and their lines, dated tasks, notes of every kind of owner (the
// item's note 30 full lines), printers, configuration, a help page and a
// colour set. Text holds commas, quotes, leading blanks and letters of
// several scripts beyond ASCII.
#include <string>

namespace inv::test {

void write_fixture_inventory();

// The item note: 30 lines of 63 characters (some with trailing blanks).
std::string fixture_note();

}  // namespace inv::test

#pragma once
// The set-up screens run headlessly in a fresh working folder started the
// way the program starts: the kit, configuration record 1 (set 1, colour set
// STANDARD), set 1 named "Home", the colour file with its default sets.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/records/invcfg.h"
#include "platform/kit/kit_files.h"
#include "support/harness.h"

namespace inv::test {

class SetupScreens : public ::testing::Test {
 protected:
  SetupScreens();
  ~SetupScreens() override;

  bool run(const std::function<void()>& procedure) { return h.run(procedure); }
  Script& s() { return h.script(); }

  void add_set(int32_t number, const std::string& name);
  // The sets as stored, in name order: "0007 Office".
  std::vector<std::string> stored_sets();
  data::InvcfgRecord stored_configuration();
  // Adds a location to a set's ROOM file (its database is made on the way).
  void add_location(int32_t set_number, const std::string& name);
  std::vector<std::string> locations(int32_t set_number);

  // A colour set as the colour file holds it; false when it is not there.
  bool stored_colour_set(const std::string& name, kit::ColourSetRecord& out);
  // Leaves only the named sets in the colour file.
  void keep_colour_sets(const std::vector<std::string>& names);

  TempDir dir;
  Headless h;
};

}  // namespace inv::test

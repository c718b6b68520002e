#pragma once
// Locations, types and items of file set 1 in a temporary working directory,
// with the screen positions of the location table.
#include <string>
#include <vector>

#include "support/harness.h"

namespace inv::test {

class RoomsTypes {
 public:
  RoomsTypes();
  ~RoomsTypes();

  void add_rooms(const std::vector<std::string>& names);
  void add_types(const std::vector<std::string>& names);
  void add_item(const std::string& description, const std::string& room, const std::string& type = "Misc");
  std::vector<std::string> rooms();
  // Descriptions and locations of the items in location order.
  std::vector<std::string> items_by_location();

  // The name on list row n of the location or type table (screen row 6 + n).
  static std::string listed(int n);
  static int list_screen_row(int n) { return 6 + n; }
  static void clear_name(Script& s);  // empties the one-line form's field

  Headless h;

 private:
  TempDir dir_;
};

}  // namespace inv::test

#pragma once
// The files of resources/ compiled into the program: help pages, the help
// window text, documents and default colour sets.
#include <string_view>
#include <vector>

namespace inv::resources {

struct Resource {
  std::string_view path;  // relative to resources/, '/' separated
  std::string_view data;
};

const std::vector<Resource>& all();

}  // namespace inv::resources

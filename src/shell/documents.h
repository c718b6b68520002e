#pragma once
// The documents menu shows a document through the output routing.
#include <string>

namespace inv::shell {

// path: relative to the working directory.
void show_document(const std::string& path);

}  // namespace inv::shell

#pragma once
// The documents menu shows a document through the output routing.
#include <string>

namespace inv::shell {

// path: relative to the working directory; what: its name in messages.
void show_document(const std::string& path, const std::string& what);

}  // namespace inv::shell

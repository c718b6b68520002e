/*
 * Converts between paths as typed and as shown, both using HOME for "~".
 */
#include "attachments/typed_path.h"

#include <cstdlib>

namespace inv::attachments {

namespace {

std::string home() {
  const char* h = std::getenv("HOME");
  return h && *h ? std::string(h) : std::string();
}

}  // namespace

std::filesystem::path typed_path(std::string_view typed) {
  while (!typed.empty() && typed.front() == ' ') typed.remove_prefix(1);
  while (!typed.empty() && typed.back() == ' ') typed.remove_suffix(1);
  std::string name(typed);
  for (char& c : name)
    if (c == '\\') c = '/';
  // With HOME=/home/u, "~/a" becomes "/home/u/a"; "~bob" stays as typed, as does "~" when HOME is
  // unset or empty.
  if ((name == "~" || name.starts_with("~/")) && !home().empty()) name = home() + name.substr(1);
  return name;
}

std::string shown_path(const std::filesystem::path& path) {
  std::string text = path.string();
  const std::string h = home();
  // The "/" in the test keeps "/home/u2" from being shortened when home is "/home/u".
  if (!h.empty() && h != "/" && (text == h || text.starts_with(h + "/"))) text = "~" + text.substr(h.size());
  return text;
}

}  // namespace inv::attachments

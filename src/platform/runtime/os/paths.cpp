/*
 * Turns DOS names into Linux paths by walking the name one component at a time and looking each
 * one up in the path built so far. With a folder Data on disk, "DATA\NEW.DAT" becomes Data/NEW.DAT
 * when no entry matches the last part. The result depends on what exists at the time of the call.
 */
#include "platform/runtime/os/paths.h"

#include <algorithm>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/runtime/values/strings.h"

namespace inv::rt {

namespace {

bool is_separator(char c) { return c == '\\' || c == '/'; }

bool same_name(std::string_view a, std::string_view b) { return a == b || upper(a) == upper(b); }

// The entry of `folder` named `component` regardless of case: the exact
// spelling when it exists, else the first match in name order.
std::optional<std::string> find_entry(const std::filesystem::path& folder, const std::string& component) {
  std::error_code ec;
  const auto here = folder.empty() ? std::filesystem::path(".") : folder;
  // An exact match needs no scan of the folder and wins over other spellings.
  if (std::filesystem::exists(here / component, ec)) return component;
  std::vector<std::string> matches;
  // A folder that cannot be read sets ec and ends the loop, which counts as no match.
  for (std::filesystem::directory_iterator it(here, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (same_name(name, component)) matches.push_back(std::move(name));
  }
  if (matches.empty()) return std::nullopt;
  // Directory order is arbitrary; taking the smallest name gives the same answer each time, DATA
  // before Data.
  return *std::min_element(matches.begin(), matches.end());
}

}  // namespace

std::filesystem::path dos_path(std::string_view name) {
  std::filesystem::path out;
  if (!name.empty() && is_separator(name.front())) out = "/";
  bool searching = true;
  std::size_t start = 0;
  // Runs one past the last character, so that the end of the name closes the final component as a
  // separator would.
  for (std::size_t i = 0; i <= name.size(); ++i) {
    if (i < name.size() && !is_separator(name[i])) continue;
    std::string component(name.substr(start, i - start));
    start = i + 1;
    if (component.empty() || component == ".") continue;
    if (searching && component != "..") {
      const auto found = find_entry(out, component);
      if (found)
        component = *found;
      else
        searching = false;  // nothing below a missing folder exists either
    }
    out /= component;
  }
  return out;
}

bool has_extension(std::string_view name) {
  const auto slash = name.find_last_of("\\/");
  const std::string_view last = slash == std::string_view::npos ? name : name.substr(slash + 1);
  const auto dot = last.rfind('.');
  // A dot that begins or ends the component does not count: "FIL.dat" has an extension, ".cfg" and
  // "FIL." have none.
  return dot != std::string_view::npos && dot > 0 && dot + 1 < last.size();
}

}  // namespace inv::rt

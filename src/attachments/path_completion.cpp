/*
 * Completes the last part of a typed path from the names in its folder. It splits the text at the
 * last separator, collects the names that begin with the rest, and shortens the first of them to
 * what all share. An unreadable folder or no match returns the text exactly as typed, trailing
 * blanks included.
 */
#include "attachments/path_completion.h"

#include <algorithm>
#include <filesystem>

#include "attachments/typed_path.h"
#include "platform/runtime/text/graphemes.h"

namespace inv::attachments {

namespace fs = std::filesystem;

Completion complete_path(std::string_view typed) {
  Completion out{std::string(typed), {}};
  std::string text(typed);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  // The part after the last separator is completed; what stands before it stays as typed.
  const std::size_t cut = text.find_last_of("/\\");
  // "~/pho" splits into "~/" and "pho"; without a separator the current folder is searched.
  const std::string before = cut == std::string::npos ? std::string() : text.substr(0, cut + 1);
  const std::string part = cut == std::string::npos ? text : text.substr(cut + 1);
  fs::path folder = before.empty() ? fs::path(".") : typed_path(before);
  if (before == "~") folder = typed_path("~/");

  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (!name.starts_with(part)) continue;
    // Hidden names are offered only when the typed part itself begins with a dot.
    if (name.starts_with(".") && !part.starts_with(".")) continue;
    std::error_code kind;
    // Added before names are compared, so a lone folder completes to "photos/" and the next Tab
    // looks inside it.
    if (it->is_directory(kind)) name += "/";
    names.push_back(std::move(name));
  }
  if (names.empty()) return out;
  std::sort(names.begin(), names.end());
  // Each name can only shorten it: "photo1.jpg" and "photo2.jpg" leave "photo".
  std::string common = names.front();
  for (const std::string& n : names) {
    std::size_t k = 0;
    while (k < common.size() && k < n.size() && common[k] == n[k]) ++k;
    // Never inside a character, nor between a letter and its accent.
    while (k > 0 && k < common.size() && !rt::text::is_grapheme_boundary(common, k)) --k;
    common.resize(k);
  }
  out.text = before + common;
  if (names.size() > 1) out.choices = std::move(names);
  return out;
}

}  // namespace inv::attachments

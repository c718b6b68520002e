/*
 * Writes an attachment's content to a path the user types. The form's check resolves the name,
 * asks about replacing and then calls the copying function, which resolves the same text again and
 * streams the content into a pending file that takes its final name only on commit. A refusal or
 * failure comes back as words and keeps the form open; success remembers the folder for the next
 * proposal.
 */
#include "attachments/save_as.h"

#include <cstring>
#include <filesystem>

#include "attachments/content.h"
#include "attachments/path_form.h"
#include "attachments/typed_path.h"
#include "platform/kit/boxes.h"
#include "reports/routing/disk_target.h"
#include "reports/routing/replacing_file.h"

namespace inv::attachments {

namespace {

namespace fs = std::filesystem;

// Where the typed name saves: a folder means the file's own name in it.
reports::DiskTarget target_of(const data::AttachRecord& link, const std::string& typed) {
  std::error_code ec;
  std::string name = typed;
  // With a link named a.pdf, "docs/" gives "docs/a.pdf" whether or not docs exists, while "docs"
  // gives it only if docs is a folder. Passing ec makes a failed look count as no folder instead
  // of throwing.
  if (!name.empty() && (name.back() == '/' || fs::is_directory(typed_path(typed), ec)))
    name += (name.back() == '/' ? "" : "/") + link.NAME.clip();
  return reports::disk_target(name, "");
}

// The folder the last copy went to, for the next.
std::string& last_folder() {
  static std::string folder;
  return folder;
}

}  // namespace

std::string save_copy(const data::AttachRecord& link, const std::string& typed, bool replace) {
  const reports::DiskTarget t = target_of(link, typed);
  if (!t.refusal.empty()) return t.refusal;
  reports::ReplacingFile out(t.path);
  if (out.error()) return t.name + " cannot be written: " + std::strerror(out.error());
  std::string why = read_content(link, [&out](std::span<const uint8_t> part) {
    return out.write(std::string_view(reinterpret_cast<const char*>(part.data()), part.size()));
  });
  // Looked at before the reader's message, so that a failed write is reported with its own cause.
  if (out.error()) return t.name + " cannot be written: " + std::strerror(out.error());
  if (!why.empty()) return why;
  if (int e = out.commit(replace)) {
    // Reached when a file appeared after the form found none there and so passed replace as false.
    if (e == EEXIST) return t.name + " exists already.";
    return t.name + " cannot be written: " + std::strerror(e);
  }
  return {};
}

void save_as(const data::AttachRecord& link) {
  std::string path = last_folder() + link.NAME.clip(), caption;
  PathQuestion q;
  q.procedure = "AttSave";
  q.title = "Save a copy of " + link.NAME.clip();
  q.label = "Save as";
  q.done = [&link](const std::string& typed, const std::string&) {
    const reports::DiskTarget t = target_of(link, typed);
    if (!t.refusal.empty()) {
      kit::MESSAGE(t.refusal);
      return false;
    }
    std::error_code ec;
    const bool exists = fs::exists(t.path, ec);
    if (exists && kit::ASK(t.name + " exists. Replace it?") != 1) return false;
    if (const std::string why = save_copy(link, typed, exists); !why.empty()) {
      kit::MESSAGE(why);
      return false;
    }
    const fs::path folder = t.path.parent_path();
    // A bare name has no parent, so "." stands for it; the closing "/" lets the next proposal
    // simply append the file name.
    last_folder() = shown_path(folder.empty() ? fs::path(".") : folder) + "/";
    kit::MESSAGE("Saved as " + t.name + ".");
    return true;
  };
  ask_path(q, path, caption);
}

}  // namespace inv::attachments

/*
 * Deletes attachment links together with their stored content, which links share by digest.
 * Everything works on the one ATTACH file and its buffer ATT, so the record last read is the
 * input: a link must be read before it is released or deleted. Removing an owner walks its links
 * in key order and applies the single-link deletion to each, unless a remembered look shows that
 * no record of the owner's file has links.
 */
#include "attachments/removing.h"

#include "data/records/attach.h"
#include "engine/file_errors.h"
#include "engine/rewrite_walk.h"
#include "platform/runtime/records/contents.h"

namespace inv::attachments {

namespace {

using data::ATT;
rt::RecordFile& links() { return data::file::ATTACH; }

// Whether a link other than the one at pointer has the content; the file
// comes back as it was.
bool linked_elsewhere(const std::string& digest, int32_t pointer) {
  rt::RecordFile::Snapshot keep(links());
  links().clear(rt::ClearMode::Lowest);
  ATT.SHA256 = digest;
  links().set(data::AttachRecord::KSHA256);
  for (links().next(); !engine::ended(links()) && ATT.SHA256.clip() == digest; links().next())
    if (links().pointer() != pointer) return true;
  return false;
}

}  // namespace

int release_content() {
  // Copied out first, because the search below overwrites ATT.SHA256.
  const std::string digest = ATT.SHA256.clip();
  if (linked_elsewhere(digest, links().pointer())) return 0;
  rt::Contents contents(links());
  contents.erase(digest);
  return contents.error();
}

int remove_link() {
  // The content goes first, while the buffer still holds the digest; a failure here leaves the
  // link in place.
  if (int e = release_content()) return e;
  links().del();
  return links().error();
}

OwnerLinks::OwnerLinks() {
  if (links().is_open()) return;
  links().open();
  opened_ = links().is_open();
  // A missing file means there are no links, so error_ stays 0 and remove reports success.
  if (!opened_ && links().error() != rt::error_code::FILE_NOT_FOUND) error_ = links().error();
}

OwnerLinks::~OwnerLinks() {
  if (opened_) links().close();
}

bool OwnerLinks::any_of(const std::string& file) {
  auto known = any_.find(file);
  if (known != any_.end()) return known->second;
  rt::RecordFile::Snapshot keep(links());
  links().clear(rt::ClearMode::Lowest);
  ATT.OWNER = file;
  links().set(data::AttachRecord::KOWNER);
  links().next();
  // The read may land on the first link of the next owner file, so the name is compared as well as
  // the end.
  const bool any = !engine::ended(links()) && ATT.OWNER.clip() == file;
  any_.emplace(file, any);
  return any;
}

int OwnerLinks::remove(const Owner& owner) {
  if (!links().is_open()) return error_;
  // Nothing of the rule adds links: a file none of whose records has any
  // never gets one meanwhile.
  if (!any_of(owner.file)) return 0;
  return engine::delete_in_key_order(
      links(),
      [&owner] {
        links().clear(rt::ClearMode::Lowest);
        ATT.OWNER = owner.file;
        ATT.OWNERID = owner.id;
        links().set(data::AttachRecord::KOWNER);
      },
      [&owner] { return ATT.OWNER.clip() == owner.file && ATT.OWNERID == owner.id; }, remove_link);
}

int delete_owner_links(const Owner& owner) { return OwnerLinks().remove(owner); }

}  // namespace inv::attachments

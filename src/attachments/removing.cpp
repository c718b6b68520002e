#include "attachments/removing.h"

#include "data/records/attach.h"
#include "engine/file_errors.h"
#include "engine/rewrite_walk.h"
#include "platform/kit/open_for_now.h"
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
  const std::string digest = ATT.SHA256.clip();
  if (linked_elsewhere(digest, links().pointer())) return 0;
  rt::Contents contents(links());
  contents.erase(digest);
  return contents.error();
}

int remove_link() {
  if (int e = release_content()) return e;
  links().del();
  return links().error();
}

int delete_owner_links(const Owner& owner) {
  kit::OpenForNow open(links(), false);
  if (!open.ok()) return links().error() == rt::error_code::FILE_NOT_FOUND ? 0 : links().error();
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

}  // namespace inv::attachments

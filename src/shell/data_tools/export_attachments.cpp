/*
 * Writes the files attached to a set's records out of its database, with an index of them. One
 * pass over the link records does the work: each link gives a path and a digest, the stored parts
 * are hashed while they are copied, and the copy is committed and listed only if the digest
 * agrees. The first error is kept in the result; from then on no more files are copied and the
 * index is not committed.
 */
#include "shell/data_tools/export_attachments.h"

#include <optional>

#include "data/record_catalog.h"
#include "data/records/attach.h"
#include "data/stored_records.h"
#include "platform/archive/sha256.h"
#include "platform/runtime/os/dos.h"
#include "platform/runtime/os/new_files.h"
#include "platform/runtime/records/contents.h"
#include "data/table_text.h"

namespace inv::shell {

namespace fs = std::filesystem;

namespace {

// The file's name (UTF-8 as stored) as one name of a path: no folders,
// nothing hidden.
std::string safe_name(std::string name) {
  // With a/b.jpg the result is a_b.jpg, with ../x it is _.._x, and an empty name becomes a single
  // underscore.
  for (char& c : name)
    if (c == '/' || c == '\\' || c == '\0') c = '_';
  if (name.empty() || name.front() == '.') name = "_" + name;
  return name;
}

}  // namespace

ExportedAttachments export_attachments(const fs::path& database, const fs::path& target, bool json) {
  ExportedAttachments out;
  const data::CatalogFile& file = data::catalog_file(data::AttachRecord::layout.label);
  const fs::path index_path = target / "attachments" / (file.label() + (json ? ".json" : ".csv"));
  // Made with the first attached file: an inventory without any gets no folder.
  std::optional<rt::PrivateFile> index;
  data::TableText table(file, json, "FILE");
  rt::Contents contents(database.string());
  data::StoredFile read = data::each_stored_record(file, database, [&](int32_t, const data::RecordBuffer& r) {
    // The callback has no way to stop the reading, so after an error it passes over the remaining
    // records.
    if (!out.error.empty()) return;
    if (!index) {
      index.emplace(index_path);
      index->write(table.head());
    }
    const auto& link = *static_cast<const data::AttachRecord*>(r.data());
    const std::string relative = "attachments/" + link.OWNER.clip() + "-" + std::to_string(link.OWNERID) + "/" +
                                 std::to_string(link.ATTID) + "-" + safe_name(link.NAME.clip());
    const std::string digest = link.SHA256.clip();
    rt::PrivateFile copy(target / relative);
    archive::Sha256 hash;
    std::vector<uint8_t> part;
    const rt::ContentSize size = contents.size(digest);
    for (int32_t p = 0; p < size.parts && contents.get(digest, p, part); ++p) {
      const std::string_view bytes(reinterpret_cast<const char*>(part.data()), part.size());
      hash.add(bytes);
      copy.write(bytes);
    }
    // Asked before the digest: a failed read can also end the loop early and would otherwise be
    // reported as a damaged copy.
    if (contents.error()) {
      out.error = relative + ": " + contents.error_text();
    } else if (size.parts == 0 || hash.hex() != digest) {
      out.error = relative + ": the stored copy is missing or damaged (inv check says more)";
    } else if (int e = copy.commit()) {
      out.error = relative + ": " + rt::dos_error_text(e);
    } else {
      // Listed only after the commit, so the index names no file whose commit failed.
      index->write(table.row(r.data(), relative));
      ++out.files;
    }
  });
  if (out.error.empty() && read.error) out.error = file.label() + ": " + read.error_text;
  if (!out.error.empty() || !index) return out;
  index->write(table.tail());
  if (int e = index->commit()) out.error = index_path.string() + ": " + rt::dos_error_text(e);
  return out;
}

}  // namespace inv::shell

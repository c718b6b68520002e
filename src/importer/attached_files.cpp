/*
 * Checks the files beside an export against their index and later stores them in the database.
 * judge reads the index through ExportedRows, resolves and hashes each named file and collects one
 * path per digest in files_; store then goes over that list, so it must follow a successful judge
 * on the same object. Both read through each_part, which holds one part in memory at a time. Files
 * are hashed again while being stored, because they can change in between.
 */
#include "importer/attached_files.h"

#include <sys/stat.h>

#include <fstream>
#include <set>

#include "attachments/limits.h"
#include "data/record_catalog.h"
#include "data/records/attach.h"
#include "importer/exported_rows.h"
#include "platform/archive/sha256.h"

namespace inv::importer {

namespace fs = std::filesystem;

namespace {

// A name the index gives, made a path inside the folder: empty when it is
// not a plain relative name under attachments/ (no "..", nothing absolute).
fs::path inside(const fs::path& folder, const std::string& name) {
  const fs::path relative(name);
  // Whole path components are compared, so attachments2/x is refused although its text begins
  // alike.
  if (relative.is_absolute() || relative.empty() || *relative.begin() != "attachments") return {};
  for (const fs::path& part : relative)
    if (part == ".." || part == ".") return {};
  return folder / relative;
}

// Reads the file a part at a time into each(part bytes); false when it
// cannot be read.
template <typename Each>
bool each_part(const fs::path& path, Each each) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::vector<uint8_t> part(static_cast<std::size_t>(attachments::PART_BYTES));
  for (;;) {
    in.read(reinterpret_cast<char*>(part.data()), static_cast<std::streamsize>(part.size()));
    const auto got = static_cast<std::size_t>(in.gcount());
    // An empty file passes here with eof set and gives one call with no bytes.
    if (got == 0 && !in.eof()) return false;
    each(std::span<const uint8_t>(part.data(), got));
    // A short part is the last one, and counts as success only if the end of the file cut it
    // short.
    if (got < part.size()) return in.eof();
  }
}

std::string digest_of(const fs::path& path) {
  archive::Sha256 hash;
  bool read = each_part(path, [&](std::span<const uint8_t> bytes) {
    hash.add(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  });
  return read ? hash.hex() : std::string();
}

}  // namespace

bool AttachedFiles::judge(const fs::path& folder, bool json, ImportReport& report) {
  const data::CatalogFile& file = data::catalog_file(data::AttachRecord::layout.label);
  const fs::path index = folder / "attachments" / (file.label() + (json ? ".json" : ".csv"));
  std::error_code ec;
  if (!fs::exists(index, ec)) return true;
  const std::string name = "attachments/" + index.filename().string();
  auto refuse = [&](long line, const std::string& why) {
    report.readable = false;
    report.say(name + " line " + std::to_string(line) + ": " + why);
    return false;
  };
  ExportedRows rows(file, index, json, "FILE");
  // One past the last column stands for not found.
  std::size_t sha = rows.columns().size();
  for (std::size_t c = 0; c < rows.columns().size(); ++c)
    if (rows.columns()[c].name == "SHA256") sha = c;
  std::set<std::string> seen;
  std::vector<std::optional<std::string>> cells;
  for (ExportedRows::Got got; (got = rows.next(cells)) != ExportedRows::Got::End;) {
    if (got != ExportedRows::Got::Row) return refuse(rows.line(), rows.why());
    const std::string named = rows.first().value_or("");
    const fs::path path = inside(folder, named);
    if (path.empty()) return refuse(rows.line(), "\"" + named + "\" is not a file under attachments/");
    struct stat st {};
    // lstat looks at a symbolic link itself, so a link as the last component is refused here.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
      return refuse(rows.line(), named + " is missing or not a regular file");
    // Judged before hashing, so an oversized file is not read.
    if (st.st_size > attachments::MAX_FILE_BYTES)
      return refuse(rows.line(), named + " is larger than an attached file may be (" +
                                     attachments::size_text(attachments::MAX_FILE_BYTES) + ")");
    const std::string digest = sha < cells.size() ? cells[sha].value_or("") : "";
    if (digest_of(path) != digest) return refuse(rows.line(), named + " does not give the SHA-256 its row names");
    // Rows may share a content: each file is checked, but a digest is kept once, so the count is
    // of contents.
    if (seen.insert(digest).second) files_.emplace_back(path, digest);
  }
  report.say("  attachments: " + std::to_string(files_.size()) + (files_.size() == 1 ? " file" : " files"));
  return true;
}

bool AttachedFiles::store(rt::Contents& contents, std::string& why) const {
  for (const auto& [path, digest] : files_) {
    if (contents.size(digest).parts > 0) continue;
    // Parts are put before the digest can be confirmed, so on false the caller has to drop what
    // was written.
    archive::Sha256 hash;
    int32_t part = 0;
    bool read = each_part(path, [&](std::span<const uint8_t> bytes) {
      hash.add(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
      // A file of exactly two parts gives a third, empty read, which is skipped; an empty file is
      // stored as a single empty part 0.
      if (bytes.empty() && part > 0) return;  // an empty last read after whole parts
      contents.put(digest, part++, bytes);
    });
    if (contents.error()) {
      why = contents.error_text();
      return false;
    }
    if (!read || hash.hex() != digest) {
      why = path.filename().string() + " changed while it was imported";
      return false;
    }
  }
  return true;
}

}  // namespace inv::importer

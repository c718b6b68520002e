/*
 * Compares the ATTACH records with the contents store in both directions and hands each mismatch
 * to report. The first pass goes through the links and asks the store just for sizes, which is
 * cheap; the second goes through the contents, hashes their bytes and looks for a link back. Both
 * passes share one rt::Contents, whose error() tells a failed read from a content that is not
 * there.
 */
#include "data/content_checks.h"

#include <string>
#include <vector>

#include "data/records/attach.h"
#include "platform/archive/sha256.h"
#include "platform/runtime/records/contents.h"
#include "platform/runtime/values/strings.h"

namespace inv::data {

namespace {

const rt::FieldDef& sha_field() {
  return AttachRecord::layout.fields[static_cast<std::size_t>(AttachRecord::layout.field_index("SHA256"))];
}

// The digest of a content's parts, read one at a time; empty when a part is
// missing or cannot be read (error then says which).
std::string digest_of(rt::Contents& contents, const std::string& digest, int32_t parts, std::string& error) {
  // Hashing part by part in rising order gives the same digest as hashing the whole content, with
  // one part in memory at a time.
  archive::Sha256 hash;
  std::vector<uint8_t> bytes;
  for (int32_t part = 0; part < parts; ++part) {
    if (!contents.get(digest, part, bytes)) {
      // Parts count from 0, so a content of three parts that lacks its last reads "part 2 of 3 is
      // missing".
      error = contents.error() == rt::error_code::NOT_FOUND ? "part " + std::to_string(part) + " of " +
                                                                   std::to_string(parts) + " is missing"
                                                             : "cannot be read: " + contents.error_text();
      return {};
    }
    hash.add(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }
  return hash.hex();
}

// A content has no record pointer, so it carries 0, which violation_line() leaves out.
Violation content_violation(const std::string& digest, std::string problem) {
  return {"", "CONTENT", 0, "content " + digest, std::move(problem)};
}

}  // namespace

void check_contents(CheckedFile& attachments, const std::filesystem::path& database,
                    const std::function<void(Violation)>& report) {
  // Without an ATTACH file the contents are not checked either, so none is reported as unlinked.
  if (!attachments.present()) return;
  rt::Contents contents(database.string());
  attachments.each([&](int32_t pointer, const void* r) {
    const auto& link = *static_cast<const AttachRecord*>(r);
    const rt::ContentSize size = contents.size(link.SHA256.clip());
    // A failed lookup says nothing about this link, so it is not reported as a content that is not
    // kept.
    if (contents.error() != 0) return;
    std::string problem;
    if (size.parts == 0)
      problem = "its content " + link.SHA256.clip() + " is not kept";
    else if (size.bytes != link.SIZE)
      problem = "its content holds " + std::to_string(size.bytes) + " bytes, not " + std::to_string(link.SIZE);
    if (!problem.empty()) report({"", "ATTACH", pointer, record_name(attachments.file(), r), problem});
  });
  // A record that serves as a search key: SHA256 is the one field set in it, and find() compares
  // it with the same field of the stored links.
  AttachRecord probe;
  contents.each([&](const std::string& digest, const rt::ContentSize& size) {
    std::string error;
    const std::string actual = digest_of(contents, digest, size.parts, error);
    if (!error.empty())
      report(content_violation(digest, error));
    else if (actual != digest)
      report(content_violation(digest, "its bytes give the SHA-256 " + actual + ": the content is damaged"));
    // The link is looked up even when the bytes were bad, so one content can give two violations.
    probe.SHA256 = digest;
    int32_t found = 0;
    if (!attachments.find(sha_field(), sha_field(), &probe, &found))
      report(content_violation(digest, "no attachment links it"));
    return true;
  });
  if (contents.error() != 0) report(content_violation("", "cannot be read: " + contents.error_text()));
}

}  // namespace inv::data

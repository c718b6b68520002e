/*
 * Streams a link's stored parts through a hash to the caller's sink and compares the digest at the
 * end. The link's SHA-256 serves both as the key of the content and as the expected result, so the
 * verdict comes only after the last part. The in-memory variant is the same read with a sink that
 * appends to a vector.
 */
#include "attachments/content.h"

#include "platform/archive/sha256.h"
#include "platform/runtime/records/contents.h"

namespace inv::attachments {

std::string read_content(const data::AttachRecord& link, const std::function<bool(std::span<const uint8_t>)>& sink) {
  const std::string digest = link.SHA256.clip();
  const std::string name = link.NAME.clip();
  rt::Contents contents(data::file::ATTACH);
  const rt::ContentSize size = contents.size(digest);
  if (contents.error() != 0) return name + " cannot be read: " + contents.error_text();
  if (size.parts == 0) return "The content of " + name + " is missing from the inventory (inv check reports it).";
  archive::Sha256 hash;
  std::vector<uint8_t> part;
  for (int32_t p = 0; p < size.parts; ++p) {
    if (!contents.get(digest, p, part)) {
      // A gap ends the loop without a read error; the digest of the shorter content then differs
      // and the damage message follows.
      if (contents.error() == rt::error_code::NOT_FOUND) break;
      return name + " cannot be read: " + contents.error_text();
    }
    hash.add(std::string_view(reinterpret_cast<const char*>(part.data()), part.size()));
    if (!sink(part)) return "Stopped.";
  }
  if (hash.hex() != digest)
    return "The stored copy of " + name + " is damaged: its bytes are not the file that was added (inv check reports it).";
  return {};
}

std::string content_bytes(const data::AttachRecord& link, std::vector<uint8_t>& bytes) {
  bytes.clear();
  if (link.SIZE > 0) bytes.reserve(static_cast<std::size_t>(link.SIZE));
  std::string why = read_content(link, [&bytes](std::span<const uint8_t> part) {
    bytes.insert(bytes.end(), part.begin(), part.end());
    return true;
  });
  // Parts gathered before a failure are dropped, so the caller never sees partial content.
  if (!why.empty()) bytes.clear();
  return why;
}

}  // namespace inv::attachments

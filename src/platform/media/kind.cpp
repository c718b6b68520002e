#include "platform/media/kind.h"

#include <algorithm>

#include "platform/media/bytes.h"

namespace inv::media {

namespace {

// The brands of the HEIF family (ISO/IEC 23008-12 and its AV1 sibling) that
// libheif reads: still images and image sequences.
bool heif_brand(std::span<const uint8_t> brand) {
  static constexpr std::string_view BRANDS[] = {"heic", "heix", "heim", "heis", "hevc",
                                                "hevx", "mif1", "msf1", "avif", "avis"};
  return std::ranges::any_of(BRANDS, [&](std::string_view b) { return starts_with(brand, b); });
}

// An ISO base media file starts with its "ftyp" box: size, "ftyp", the major
// brand, a version, then compatible brands to the end of the box.
bool is_heif(std::span<const uint8_t> head) {
  if (!starts_with(head, "ftyp", 4)) return false;
  const std::size_t box = (std::size_t{head[0]} << 24) | (std::size_t{head[1]} << 16) |
                          (std::size_t{head[2]} << 8) | head[3];
  if (box < 16) return false;
  const std::size_t end = std::min(box, head.size());
  if (heif_brand(head.subspan(8))) return true;
  for (std::size_t at = 16; at + 4 <= end; at += 4)
    if (heif_brand(head.subspan(at, 4))) return true;
  return false;
}

// Readers accept "%PDF-" anywhere in the first kilobyte (some writers put a
// line of their own in front).
bool is_pdf(std::span<const uint8_t> head) {
  const std::size_t end = std::min<std::size_t>(head.size(), 1024);
  for (std::size_t at = 0; at + 5 <= end; ++at)
    if (head[at] == '%' && starts_with(head, "%PDF-", at)) return true;
  return false;
}

}  // namespace

Kind detect_kind(std::span<const uint8_t> head) {
  if (starts_with(head, "\xFF\xD8\xFF")) return Kind::Jpeg;
  if (starts_with(head, "\x89PNG\r\n\x1A\n")) return Kind::Png;
  if (is_heif(head)) return Kind::Heif;
  if (is_pdf(head)) return Kind::Pdf;
  return Kind::Other;
}

std::string_view kind_name(Kind kind) {
  switch (kind) {
    case Kind::Jpeg: return "JPEG";
    case Kind::Png: return "PNG";
    case Kind::Heif: return "HEIC";
    case Kind::Pdf: return "PDF";
    case Kind::Other: break;
  }
  return "file";
}

std::string_view kind_noun(Kind kind) {
  switch (kind) {
    case Kind::Jpeg:
    case Kind::Png:
    case Kind::Heif: return "photo";
    case Kind::Pdf: return "PDF";
    case Kind::Other: break;
  }
  return "file";
}

}  // namespace inv::media

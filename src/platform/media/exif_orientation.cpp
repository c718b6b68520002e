/*
 * Reads the orientation tag from a block of EXIF data through libexif, accepting the block with or
 * without its "Exif" header. Whatever is missing, malformed or out of range yields Upright, so a
 * caller never has to handle an error.
 */
#include <libexif/exif-data.h>

#include <memory>
#include <string_view>
#include <vector>

#include "platform/media/bytes.h"
#include "platform/media/orientation.h"

namespace inv::media {

namespace {

// The explicit length keeps the two zero bytes, at which a plain literal would end.
constexpr std::string_view EXIF_HEADER{"Exif\0\0", 6};

struct ExifDataDeleter {
  void operator()(ExifData* d) const { exif_data_unref(d); }
};

}  // namespace

Orientation exif_orientation(std::span<const uint8_t> exif) {
  // An APP1 segment holds at most 64 kB; anything longer is not EXIF.
  if (exif.size() < 8 || exif.size() > 65535 + EXIF_HEADER.size()) return Orientation::Upright;
  std::vector<uint8_t> block;
  // libexif expects the header, so a block starting directly with a TIFF byte-order mark gets one
  // put in front.
  if (!starts_with(exif, EXIF_HEADER)) {
    if (!starts_with(exif, "II*") && !starts_with(exif, "MM")) return Orientation::Upright;
    block.assign(EXIF_HEADER.begin(), EXIF_HEADER.end());
    block.insert(block.end(), exif.begin(), exif.end());
    // exif now views block, which is declared outside this branch so that it lives until the data
    // is loaded.
    exif = block;
  }
  std::unique_ptr<ExifData, ExifDataDeleter> data(exif_data_new());
  if (!data) return Orientation::Upright;
  // Only reading: no repairs, no notes of the camera maker.
  exif_data_unset_option(data.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
  exif_data_set_option(data.get(), EXIF_DATA_OPTION_IGNORE_UNKNOWN_TAGS);
  exif_data_set_option(data.get(), EXIF_DATA_OPTION_DONT_CHANGE_MAKER_NOTE);
  exif_data_load_data(data.get(), exif.data(), static_cast<unsigned>(exif.size()));
  ExifEntry* entry = exif_content_get_entry(data->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
  // The entry's type and size come from the file, so they are checked before two bytes are read as
  // a short.
  if (!entry || entry->format != EXIF_FORMAT_SHORT || entry->components < 1 || entry->size < 2 || !entry->data)
    return Orientation::Upright;
  // The same two bytes mean 1 or 256 depending on the file's byte order; values outside 1 to 8,
  // such as 0 or 9, count as Upright.
  const ExifShort value = exif_get_short(entry->data, exif_data_get_byte_order(data.get()));
  return value >= 1 && value <= 8 ? static_cast<Orientation>(value) : Orientation::Upright;
}

}  // namespace inv::media

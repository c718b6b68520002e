/*
 * Cuts a font file down to the glyphs in font.used and returns the new font's bytes, or an empty
 * string with the reason in why. The file is opened again from its path, so it must still be
 * readable when the document is being ended. Smart pointers hold the HarfBuzz objects, so each
 * return releases them.
 */
#include "reports/routing/pdf_font_subset.h"

#include <hb-subset.h>

#include <memory>

namespace inv::reports {

std::string font_subset(const PdfFont& font, std::string& why) {
  std::unique_ptr<hb_blob_t, decltype(&hb_blob_destroy)> blob(hb_blob_create_from_file_or_fail(font.path.c_str()),
                                                               hb_blob_destroy);
  if (!blob) {
    why = "the font file " + font.path + " cannot be read";
    return {};
  }
  std::unique_ptr<hb_face_t, decltype(&hb_face_destroy)> face(
      hb_face_create(blob.get(), static_cast<unsigned>(font.index)), hb_face_destroy);
  std::unique_ptr<hb_subset_input_t, decltype(&hb_subset_input_destroy)> input(hb_subset_input_create_or_fail(),
                                                                               hb_subset_input_destroy);
  if (!input) {
    why = "no memory to cut the font " + font.name;
    return {};
  }
  hb_set_t* glyphs = hb_subset_input_glyph_set(input.get());
  for (const auto& [id, used] : font.used) hb_set_add(glyphs, id);
  // The PDF names glyphs by their numbers in the whole font, and places
  // each one itself: the tables that shape text are not needed.
  hb_subset_input_set_flags(input.get(), HB_SUBSET_FLAGS_RETAIN_GIDS);
  hb_set_t* dropped = hb_subset_input_set(input.get(), HB_SUBSET_SETS_DROP_TABLE_TAG);
  // These are added to the tables HarfBuzz drops by default.
  for (const char* tag : {"GSUB", "GPOS", "GDEF", "kern", "BASE", "JSTF", "MATH", "morx", "DSIG"})
    hb_set_add(dropped, hb_tag_from_string(tag, 4));
  std::unique_ptr<hb_face_t, decltype(&hb_face_destroy)> subset(hb_subset_or_fail(face.get(), input.get()),
                                                                hb_face_destroy);
  if (!subset) {
    why = "the font " + font.name + " cannot be cut to the glyphs used";
    return {};
  }
  std::unique_ptr<hb_blob_t, decltype(&hb_blob_destroy)> out(hb_face_reference_blob(subset.get()), hb_blob_destroy);
  unsigned length = 0;
  const char* data = hb_blob_get_data(out.get(), &length);
  if (!data || length == 0) {
    why = "the font " + font.name + " cannot be cut to the glyphs used";
    return {};
  }
  // Copied, because data belongs to out and is gone once it is released.
  return std::string(data, length);
}

}  // namespace inv::reports

#pragma once
// What a reader gives: the picture, and how many pages (or pictures) the
// file holds.
#include "platform/media/image.h"

namespace inv::media {

struct Decoded {
  Image image;
  int pages = 1;  // a PDF's pages, a HEIF file's pictures; 1 for the others
};

}  // namespace inv::media

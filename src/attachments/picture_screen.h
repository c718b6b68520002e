#pragma once
// Pictures on the program's screen: character art in the screen's own cells
// on every display (the colours of its 16), or, where the terminal answers
// that it has them, sixel or kitty graphics drawn by the terminal over blank
// cells. Which one is asked of the terminal once (of each display), through
// the display, unless INV_PICTURES says (symbols, sixel or kitty).
#include <string>

#include "platform/media/image.h"
#include "platform/media/scale.h"
#include "platform/media/terminal_picture.h"
#include "platform/runtime/screen/window.h"

namespace inv::attachments {

media::Graphics display_graphics();

// An area of the screen (screen rows and columns) that shows a picture.
class PictureArea {
 public:
  explicit PictureArea(rt::Rect area);
  // The picture's drawing goes with it.
  ~PictureArea();
  PictureArea(const PictureArea&) = delete;
  PictureArea& operator=(const PictureArea&) = delete;

  // The box a picture is decoded to for this area: no more pixels than it shows.
  media::Box box() const;
  // Shows the image centred in the area (the cells must be blank there):
  // empty, or why it cannot be shown.
  std::string show(const media::Image& image);
  // Takes a picture drawn by the terminal away.
  void clear();

 private:
  media::PictureRequest request() const;

  rt::Rect area_;
  media::Graphics graphics_;
  bool overlaid_ = false;
};

}  // namespace inv::attachments

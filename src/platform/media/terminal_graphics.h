#pragma once
// Which pictures a terminal can show, asked of the terminal itself: a kitty
// graphics query, then the primary device attributes request, which every
// terminal answers (so its answer ends the exchange). An attribute 4 in that
// answer means sixel graphics.
#include <string>
#include <string_view>

#include "platform/media/terminal_picture.h"

namespace inv::media {

// The bytes to write to the terminal.
std::string graphics_query();

// Whether the answer read so far is whole (the device attributes have come).
bool graphics_answer_complete(std::string_view answer);

// What the answer offers: Kitty when the kitty query was acknowledged, else
// Sixel when the attributes include 4, else Symbols. Other bytes in between
// (keys typed meanwhile) are passed over.
Graphics graphics_from_answer(std::string_view answer);

// The bytes that take pictures drawn with graphics off the terminal again:
// kitty keeps its pictures until they are deleted; sixel pictures and
// character art go when the cells under them are painted (empty).
std::string remove_pictures(Graphics graphics);

}  // namespace inv::media

#include "platform/media/terminal_graphics.h"

#include <cctype>

namespace inv::media {

namespace {

// The query's own image number, so that its answer can be told apart.
constexpr std::string_view KITTY_ID = "i=31";

// The parameters of the first "ESC [ ? params c" in text, if any.
bool device_attributes(std::string_view text, std::string_view& params) {
  for (std::size_t at = text.find("\x1b[?"); at != std::string_view::npos; at = text.find("\x1b[?", at + 1)) {
    std::size_t end = at + 3;
    while (end < text.size() && (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == ';')) ++end;
    if (end < text.size() && text[end] == 'c') {
      params = text.substr(at + 3, end - at - 3);
      return true;
    }
  }
  return false;
}

bool kitty_acknowledged(std::string_view text) {
  for (std::size_t at = text.find("\x1b_G"); at != std::string_view::npos; at = text.find("\x1b_G", at + 1)) {
    const auto end = text.find("\x1b\\", at);
    if (end == std::string_view::npos) return false;
    const std::string_view reply = text.substr(at + 3, end - at - 3);  // "i=31;OK"
    const auto semicolon = reply.find(';');
    if (semicolon == std::string_view::npos) continue;
    const std::string_view keys = reply.substr(0, semicolon);
    bool ours = false;
    for (std::size_t k = 0; k <= keys.size();) {
      const auto comma = std::min(keys.find(',', k), keys.size());
      if (keys.substr(k, comma - k) == KITTY_ID) ours = true;
      k = comma + 1;
    }
    if (ours && reply.substr(semicolon + 1) == "OK") return true;
  }
  return false;
}

}  // namespace

std::string graphics_query() {
  // A 1 x 1 picture to be checked, never shown (a=q), then the attributes.
  return "\x1b_G" + std::string(KITTY_ID) + ",s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\\x1b[c";
}

bool graphics_answer_complete(std::string_view answer) {
  std::string_view params;
  return device_attributes(answer, params);
}

Graphics graphics_from_answer(std::string_view answer) {
  if (kitty_acknowledged(answer)) return Graphics::Kitty;
  std::string_view params;
  if (!device_attributes(answer, params)) return Graphics::Symbols;
  for (std::size_t k = 0; k <= params.size();) {
    const auto semicolon = std::min(params.find(';', k), params.size());
    if (params.substr(k, semicolon - k) == "4") return Graphics::Sixel;
    k = semicolon + 1;
  }
  return Graphics::Symbols;
}

std::string remove_pictures(Graphics graphics) {
  // Every placement on the screen deleted, with its picture's data.
  return graphics == Graphics::Kitty ? "\x1b_Ga=d,d=A\x1b\\" : std::string();
}

}  // namespace inv::media

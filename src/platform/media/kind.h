#pragma once
// What a file holds, told from its first bytes, never from its name.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace inv::media {

enum class Kind { Jpeg, Png, Heif, Pdf, Other };

// How many leading bytes detect_kind and could_run look at; fewer is fine
// for a shorter file.
constexpr std::size_t HEAD_BYTES = 4096;

Kind detect_kind(std::span<const uint8_t> head);

// For lists: "JPEG", "PNG", "HEIC", "PDF", "file".
std::string_view kind_name(Kind kind);
// For messages: "photo" for the pictures, "PDF", "file".
std::string_view kind_noun(Kind kind);

}  // namespace inv::media

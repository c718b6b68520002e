/*
 * Builds the failures that readers return, pairing a problem code for the program with a full
 * sentence for the user. Most sentences start from the noun for the file's kind, so one function
 * serves several kinds.
 */
#include "platform/media/failures.h"

#include <cstring>
#include <string>

namespace inv::media {

namespace {

// "The photo", "The PDF", "The file".
std::string the(Kind kind) { return "The " + std::string(kind_noun(kind)); }

// Rounded up, so that a file over a limit never shows as equal to it.
std::string size_text(std::size_t bytes) {
  // 1025 bytes show as 2 kB, and one byte over 1 MB shows as 2 MB.
  if (bytes < (std::size_t{1} << 20)) return std::to_string((bytes + 1023) >> 10) + " kB";
  return std::to_string((bytes + (std::size_t{1} << 20) - 1) >> 20) + " MB";
}

}  // namespace

Failure damaged(Kind kind) { return {Problem::Damaged, the(kind) + " is damaged or incomplete."}; }

// Both sizes are in bytes, and each picks its own unit, so kB and MB can stand in one message.
Failure file_too_large(Kind kind, std::size_t bytes, std::size_t most) {
  return {Problem::TooLarge, the(kind) + " is too large to show: " + size_text(bytes) + ", at most " +
                                 size_text(most) + " can be shown."};
}

// 64-bit sides let a size be reported as the file declares it, even beyond the range of int.
Failure too_many_pixels(Kind kind, int64_t width, int64_t height) {
  return {Problem::TooLarge, the(kind) + " is too large to show: " + std::to_string(width) + " x " +
                                 std::to_string(height) + " pixels."};
}

Failure needs_too_much_memory(Kind kind) {
  return {Problem::TooLarge, the(kind) + " needs too much memory to show."};
}

// The text in what follows a colon and gets its full stop here, so pass a clause without one.
Failure unsupported(Kind kind, std::string_view what) {
  return {Problem::Unsupported, the(kind) + " cannot be shown: " + std::string(what) + "."};
}

Failure password_protected() {
  return {Problem::Protected, "The PDF is protected by a password and cannot be shown."};
}

// Page 3 of a single-page file reads "The PDF has 1 page; there is no page 3."
Failure no_such_page(int page, int pages) {
  return {Problem::NoSuchPage, "The PDF has " + std::to_string(pages) + (pages == 1 ? " page" : " pages") +
                                   "; there is no page " + std::to_string(page) + "."};
}

Failure timed_out(Kind kind) {
  return {Problem::TimedOut, the(kind) + " took too long to read and was stopped."};
}

Failure stopped(Kind kind) { return {Problem::Stopped, "Showing the " + std::string(kind_noun(kind)) + " was stopped."}; }

// For a reader that ended without a usable answer: the cause is not known, so the message names
// both likely ones.
Failure reader_failed(Kind kind) {
  return {Problem::Failed, the(kind) + " could not be read: it is damaged or needs too much memory."};
}

// The error number is a parameter so that a caller can save errno before cleaning up, which might
// change it.
Failure system_failure(Kind kind, int errno_value) {
  return {Problem::Failed, the(kind) + " could not be read: " + std::string(std::strerror(errno_value)) + "."};
}

Failure not_viewable() {
  return {Problem::Unsupported, "This file is not a photo or a PDF, so it cannot be shown."};
}

}  // namespace inv::media

#pragma once
// The insurance dossier: one PDF an adjuster accepts as proof of ownership
// and value. A cover (owner, inventory, date, the totals of the items and of
// each policy), a summary table of the chosen items, then a page for each
// item with every field, its notes, its dated tasks, its photos and its
// receipts (photos in the page, PDF receipts' pages after it); for a claim,
// the claim with its lines and its totals chain first, then each line's
// item. Written under a temporary name and renamed when whole; the progress
// shows on the top line and Esc stops it, leaving nothing.
#include <cstdint>
#include <filesystem>
#include <string>

namespace inv::dossier {

// Which items the dossier holds.
struct Choice {
  enum class Kind : uint8_t { All, Location, Policy, Tagged, Claim };
  Kind kind = Kind::All;
  std::string name;  // the location, or the policy's type
  int32_t claim = 0;
};

struct Options {
  std::string owner;      // the owner's name on the cover
  std::string inventory;  // the inventory's name on every page
  // Photos as they were taken, not scaled down to PHOTO_SIDE pixels.
  bool full_size_photos = false;
};

// The longest side of a photo in the dossier unless full size is asked for.
constexpr int PHOTO_SIDE = 1600;

struct Written {
  int items = 0, photos = 0, pages = 0;
  bool stopped = false;  // Esc: nothing was written
  std::string error;     // why nothing was written; empty when it was
};

// The current set's files are open (or are opened for it), their disk names formed.
Written write_dossier(const std::filesystem::path& path, const Choice& choice, const Options& options);

}  // namespace inv::dossier

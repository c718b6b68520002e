#pragma once
// Which item field a column holds, by the name in the file's header: the
// names people give their spreadsheet columns, and the columns of the two
// programs whose CSV exports are recognised. Names are compared normalised:
// letter case, blanks and punctuation do not count ("Serial No." is
// "serialno").
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "import/item_fields.h"

namespace inv::importing {

struct HeaderName {
  std::string_view name;
  ItemField field;
  // The field the column fills when another column names `field` more
  // strongly ("Description" beside "Item" becomes the notes).
  std::optional<ItemField> fallback = std::nullopt;
  // How a note introduces this column's value among others ("Warranty:");
  // empty for a column that is the note itself.
  std::string_view label = {};
};

// Another program's export, known by the columns its header has.
struct PeerFormat {
  std::string_view program;
  std::vector<std::string_view> marks;  // columns that only its exports have together
  std::size_t marks_needed;
  std::vector<HeaderName> names;  // its columns; the common names serve the rest
};

std::string normalise_header(std::string_view header);

// For each field, its names from the strongest claim to the weakest.
const std::vector<HeaderName>& common_header_names();
const std::vector<PeerFormat>& peer_formats();

}  // namespace inv::importing

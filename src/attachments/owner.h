#pragma once
// The records that files may be attached to: an item, a policy, a business,
// a claim and a claim item, each named by its file's label and identifier.
#include <cstdint>
#include <string>

namespace inv::rt {
class RecordFile;
}

namespace inv::attachments {

struct Owner {
  std::string file;  // "INVEN", "INS", "COMPANY", "CLAIMS" or "ITEMLIST"
  int32_t id = 0;
};

// Whether the owner's record exists, read by its identifier; its file, its
// buffer and its position come back as they were. A file label that owns no
// attachments never does.
bool owner_exists(const Owner& owner);

// What the list's title calls the owner, from its record in its buffer (the
// form that opens the list has it there): "Item: Lamp, brass".
std::string owner_title(const Owner& owner);

}  // namespace inv::attachments

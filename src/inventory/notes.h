#pragma once
// Notes: one free-text note per owner record (an item, the dated tasks of an
// item, a policy, a business, a claim, a claim item).
#include <cstdint>
#include <string>

#include "engine/form/form_request.h"

namespace inv::inventory {

// Opens the note of the owner named by its file label ("INVEN", "DATES",
// "INS", "COMPANY", "CLAIMS", "ITEMLIST") and identifier: a change of the
// note there is, an add when there is none. The owner's record is in its
// buffer (the title shows it).
engine::FormResult NTESTP(const std::string& file, int32_t id);
// The notes form, called by NTESTP.
engine::FormResult NTEF(const engine::FormRequest& request);

// The note of an owner deleted (with its owner); 0 or a file error code.
int delete_note(const std::string& file, int32_t id);

}  // namespace inv::inventory

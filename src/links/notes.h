#pragma once
// Notes: one free-text note per owner record (an item, the dated tasks of an
// item, a policy, a business, a claim, a claim item).
#include <cstdint>
#include <string>

#include "engine/form/form_request.h"

namespace inv::engine {
class RecordForm;
}

namespace inv::links {

// Opens the note of the owner named by its file label ("INVEN", "DATES",
// "INS", "COMPANY", "CLAIMS", "ITEMLIST") and identifier: a change of the
// note there is, an add when there is none. The owner's record is in its
// buffer (the title shows it).
engine::FormResult NTESTP(const std::string& file, int32_t id);
// The notes form, called by NTESTP.
engine::FormResult NTEF(const engine::FormRequest& request);

// Notes or dated tasks asked for in a form: the record must exist first. A
// new record that is not complete shows the message and stays as it is; a
// complete one has its fields checked as when it is stored (lookups open
// where a name does not exist) and is added, and the form goes on changing
// it. True when the record exists now.
bool stored_for_attachments(engine::RecordForm& form, bool complete, const std::string& incomplete);
// The owner's note from its form: NTESTP, then the form's frame again.
void open_note(engine::RecordForm& form, const std::string& file, int32_t id);

// The note of an owner deleted (with its owner); 0 or a file error code.
int delete_note(const std::string& file, int32_t id);

}  // namespace inv::links

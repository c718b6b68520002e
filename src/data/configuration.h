#pragma once
// The one configuration record of invcfg, wherever it lies: every reader and
// writer of the configuration finds it here, so that a record that is not
// record 1 (the first was deleted, or the file was written by hand) is still
// the one the program reads and writes, and a new one is added only to a
// file that holds none.
#include <functional>

#include "data/records/invcfg.h"
#include "data/stored_records.h"
#include "platform/runtime/values/formats.h"

namespace inv::data {

// Reads the configuration record into INC (the file must be open): record 1
// where it is there, else the newest. The file's error() is then 0, or 35
// when it holds no record (or the read's failure).
void get_configuration();

// The same choice among the records of a file read already: nullptr when
// it holds none.
const StoredRecord* configuration_record(const StoredFile& invcfg);

// A file that holds several configuration records keeps the one
// get_configuration() reads and loses the others, in one transaction, and
// leaves it in INC. 0, or the error code why they could not be removed.
int keep_one_configuration();

// The regional settings a configuration record holds (INC unless told):
// the defaults while it holds none (a file written before there were any)
// or settings that cannot be used.
rt::Formats configured_formats(const InvcfgRecord& configuration);
rt::Formats configured_formats();
// Puts the settings into INC (not written).
void store_formats(const rt::Formats& formats);
// Puts the settings INC holds in force.
void apply_configured_formats();
// Changes the stored configuration record under the write lock: it is read
// into INC, change alters INC, and it is written back (added to a file that
// holds none, from a blank record), so that what another copy of the
// program stored meanwhile is kept. 0, or the error code why it could not
// be written; INC then holds what the file holds.
int update_configuration(const std::function<void()>& change);

}  // namespace inv::data

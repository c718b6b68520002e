#pragma once
// Large files as the program keeps them: a file of the data layer (its layout
// and shared buffer) in one inventory set's database, filled in an order that
// is not its key order, the way a user's files grow.
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/runtime/records/record_file.h"

namespace inv::bench {

// The data layer's file (data::file::INVEN, ...) of set number `set`: its
// layout, buffer and database (DATA\SET<set>.db), with a disk name of its own,
// so that the same file of several sets can be open at once.
std::unique_ptr<rt::RecordFile> set_file(const rt::RecordFile& global, int32_t set);

// Adds records 0 .. count-1 (the file is created when missing): make(i) fills
// the buffer for record i, and the i come shuffled, so that neither a key
// order nor the record pointers follow i. Commits every 10,000 records and
// closes the file: the procedures measured open it through the kit's file
// manager, as the program does. With INV_BENCH_CACHE naming a folder
// (scripts/bench.sh makes one per run), a database this call makes is kept
// there, and a later call for the same layout, records and order, in this
// benchmark or another, copies it instead of adding the records again.
void fill_out_of_key_order(rt::RecordFile& file, int count, const std::function<void(int)>& make,
                           unsigned seed = 1);
// The same without the kept copies: every record added, as a fill that is timed needs.
void add_out_of_key_order(rt::RecordFile& file, int count, const std::function<void(int)>& make, unsigned seed = 1);

// A number from 0 to 2^64-1 that depends on i and salt only (for the fields
// of record i, the same in every run).
uint64_t scatter(uint64_t i, uint64_t salt = 0);

}  // namespace inv::bench

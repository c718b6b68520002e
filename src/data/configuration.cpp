/*
 * Picks the one invcfg record that counts as the configuration, deletes any others, rewrites it
 * under the write lock, and translates its regional fields to and from rt::Formats. The functions
 * talk through the shared file::invcfg: get_configuration() returns nothing, so its callers read
 * the file's error() and pointer() straight afterwards, before another call on the file replaces
 * them. Regional settings go through INC, so a record has to be read into it before the versions
 * without an argument mean anything.
 */
#include "data/configuration.h"

#include <cstdint>
#include <vector>

#include "data/records/invcfg.h"
#include "platform/runtime/records/record_file.h"

namespace inv::data {

namespace {

constexpr int32_t FIRST_RECORD = 1;

// Every record pointer of the file, in order; the buffer holds the last one read.
std::vector<int32_t> configuration_pointers(rt::RecordFile& file) {
  std::vector<int32_t> pointers;
  // The walk ends on the first error, which at the normal end is NOT_AVAILABLE. Callers test for
  // that code to tell a complete list from one cut short by a failed read.
  for (file.get_after(0); file.error() == 0; file.get_after(file.pointer())) pointers.push_back(file.pointer());
  return pointers;
}

}  // namespace

void get_configuration() {
  rt::RecordFile& file = file::invcfg;
  file.get(FIRST_RECORD);
  // Success and a real read failure both stop here with error() as it is; a missing record 1 alone
  // starts the search.
  if (file.error() != rt::error_code::NOT_FOUND) return;
  std::vector<int32_t> pointers = configuration_pointers(file);
  if (file.error() != rt::error_code::NOT_AVAILABLE) return;
  if (pointers.empty()) {
    // The walk left NOT_AVAILABLE behind, but update_configuration() takes NOT_FOUND as the sign
    // of an empty file.
    file.get(FIRST_RECORD);  // the error of a file that holds none
    return;
  }
  // With records 3, 7 and 9 this reads 9.
  file.get(pointers.back());
}

const StoredRecord* configuration_record(const StoredFile& invcfg) {
  if (invcfg.records.empty()) return nullptr;
  for (const StoredRecord& r : invcfg.records)
    if (r.pointer == FIRST_RECORD) return &r;
  // This agrees with get_configuration() as long as the records are in pointer order.
  return &invcfg.records.back();
}

rt::Formats configured_formats() { return configured_formats(INC); }

rt::Formats configured_formats(const InvcfgRecord& c) {
  rt::Formats f;
  if (c.REGIONAL == 0) return f;
  f.currency = c.CURRENCY.clip();
  f.currency_after = c.CURAFTER != 0;
  f.currency_space = c.CURSPACE != 0;
  f.decimal = static_cast<char>(c.DECIMAL);
  f.group = static_cast<char>(c.THOUSANDS);
  f.date_order = static_cast<rt::DateOrder>(c.DATEORDER);
  f.date_separator = static_cast<char>(c.DATESEP);
  f.four_digit_year = c.YEARDIGITS == 4;
  // The fields above are cast without a test, so the check comes here, and one unusable setting
  // gives up all of them for the defaults.
  return rt::invalid(f).empty() ? f : rt::Formats{};
}

void store_formats(const rt::Formats& f) {
  InvcfgRecord& c = INC;
  // Without this mark configured_formats() would ignore the fields below and return the defaults.
  c.REGIONAL = 1;
  c.CURRENCY = f.currency;
  c.CURAFTER = f.currency_after ? 1 : 0;
  c.CURSPACE = f.currency_space ? 1 : 0;
  c.DECIMAL = static_cast<uint8_t>(f.decimal);
  c.THOUSANDS = static_cast<uint8_t>(f.group);
  c.DATEORDER = static_cast<uint8_t>(f.date_order);
  c.DATESEP = static_cast<uint8_t>(f.date_separator);
  c.YEARDIGITS = f.four_digit_year ? 4 : 2;
}

void apply_configured_formats() { rt::set_formats(configured_formats()); }

int keep_one_configuration() {
  rt::RecordFile& file = file::invcfg;
  std::vector<int32_t> pointers = configuration_pointers(file);
  if (file.error() != rt::error_code::NOT_AVAILABLE) return file.error();
  get_configuration();
  if (file.error() != 0 || pointers.size() < 2) return 0;
  // Taken before the loop, because each get() there moves the file to another record.
  const int32_t kept = file.pointer();
  int error = 0;
  {
    rt::Transaction together;
    for (int32_t p : pointers) {
      if (p == kept) continue;
      file.get(p);
      if (file.error() == 0) file.del();
      if ((error = file.error()) != 0) break;
    }
    // One failed deletion leaves the transaction uncommitted, so the records are removed together
    // or not at all.
    if (error == 0) {
      together.commit();
      error = together.error();
    }
  }
  // The loop left a deleted or unread record as the last one handled, so the kept one is read
  // again.
  get_configuration();
  return error != 0 ? error : file.error();
}

int update_configuration(const std::function<void()>& change) {
  rt::RecordFile& file = file::invcfg;
  int error = 0;
  {
    rt::Transaction t;
    // The lock comes before the read, so no other copy can store a change between this read and
    // the write below.
    file.begin_writing();
    if ((error = file.error()) == 0) {
      get_configuration();
      const bool stored = file.error() == 0;
      if (!stored && file.error() != rt::error_code::NOT_FOUND) error = file.error();
    }
    if (error == 0) {
      // A pointer of 0 stands for a file with no record, and decides between put() and add().
      const bool stored = file.pointer() != 0;
      if (!stored) file.clear();
      change();
      if (stored)
        file.put();
      else
        file.add();
      error = file.error();
    }
    if (error == 0) {
      t.commit();
      error = t.error();
    }
  }
  // INC may hold changes that were not stored; reading after the transaction's block has ended
  // brings back what the file holds.
  if (error != 0) get_configuration();
  return error;
}

}  // namespace inv::data

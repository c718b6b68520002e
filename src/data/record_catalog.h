#pragma once
// Every record file of the data model as data, for the tools that read whole
// files (export, check, backup counts): its layout, where its database lies,
// which fields hold dates, how its memo is laid out, what names a record in
// a message, and a buffer of its own record type, so that a tool never
// touches the program's shared record buffers.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/records/record.h"

namespace inv::data {

// Where a file's database lies in a working directory.
enum class Place : uint8_t {
  Set,     // the database of an inventory file set
  Shared,  // the database of the files every set shares
  Kit,     // a database of its own in the working directory (help pages, colour sets)
};

// A record of one file's type, made fresh.
class RecordBuffer {
 public:
  virtual ~RecordBuffer() = default;
  virtual void* data() = 0;
  virtual const void* data() const = 0;
  virtual std::unique_ptr<RecordBuffer> copy() const = 0;
};

template <typename Record>
class TypedBuffer : public RecordBuffer {
 public:
  TypedBuffer() = default;
  explicit TypedBuffer(const Record& r) : record_(r) {}
  void* data() override { return &record_; }
  const void* data() const override { return &record_; }
  std::unique_ptr<RecordBuffer> copy() const override { return std::make_unique<TypedBuffer>(record_); }

 private:
  Record record_;
};

struct CatalogFile {
  const rt::FileDef* layout;
  Place place;
  std::string kit_file;                  // Place::Kit: its file in the working directory
  std::vector<std::string> date_fields;  // LONG day numbers, 0 for none
  int memo_line = 0;                     // the memo is edited as lines of this many characters
  // What names a record in a message: what it is ("item"), its identifier
  // field (empty: none) and a field or group that a person recognises it by
  // (empty: none).
  std::string noun;
  std::string id_field;
  std::string name_field;
  std::function<std::unique_ptr<RecordBuffer>()> make_buffer;

  const std::string& label() const { return layout->label; }
  bool is_date(std::string_view field) const;
};

// The files of a set first (INVEN, ROOM, TYPES, INS, DATES, NOTES,
// COMPANY, CLAIMS, ITEMLIST, ATTACH), then FIL, PRNCFG, invcfg, then the
// kit's DAD_Help and LDycm.
const std::vector<CatalogFile>& record_catalog();
// The entry of a label; throws std::out_of_range for a label it lacks.
const CatalogFile& catalog_file(std::string_view label);

// The database file that holds a file in the working directory `root`; `set`
// counts for the set files only.
std::filesystem::path database_file(const CatalogFile& file, const std::filesystem::path& root, int32_t set);

// A field's value as text by name, a GROUP's as the text of its parts;
// strings without trailing blanks, UTF-8 as stored in the buffer.
std::string value_text(const rt::FileDef& def, const void* record, std::string_view name);
// How a record is named in a message: "item 5 \"Chair, oak\"".
std::string record_name(const CatalogFile& file, const void* record);

}  // namespace inv::data

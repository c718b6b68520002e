/*
 * Reads whole files out of their databases into memory. read_set, read_shared and read_kit pick
 * the catalog's files by place and pass each to read_stored_file, which keeps copies of what
 * each_stored_record hands it. A failure is reported in that file's StoredFile, and the remaining
 * files are still read.
 */
#include "data/stored_records.h"

#include "platform/runtime/records/backend.h"
#include "platform/runtime/records/record_file.h"

namespace inv::data {

namespace {

std::map<std::string, StoredFile> read_place(const std::filesystem::path& root, Place place, int32_t set) {
  std::map<std::string, StoredFile> files;
  // The files of a set, or the shared ones, lie in one database: read in one
  // transaction through one connection instead of opening it again.
  std::unique_ptr<ReadTogether> together;
  std::filesystem::path held;
  for (const CatalogFile& f : record_catalog()) {
    if (f.place != place) continue;
    std::filesystem::path database = database_file(f, root, set);
    if (!together || held != database) {
      // Ends the old transaction before the next one starts; the assignment alone would build the
      // new one first and hold both for a moment.
      together.reset();
      together = std::make_unique<ReadTogether>(database);
      held = database;
    }
    files.emplace(f.label(), read_stored_file(f, database));
  }
  return files;
}

}  // namespace

ReadTogether::ReadTogether(const std::filesystem::path& database) {
  rt::Failure ignored;
  connection_ = rt::backend_for(database.string()).connect(database.string(), false, ignored);
  begun_ = connection_ && connection_->begin_reading();
}

ReadTogether::~ReadTogether() {
  // begun_ is also false when there was no connection, so this never goes through a null pointer.
  if (begun_) connection_->end_reading();
}

StoredFile read_stored_file(const CatalogFile& file, const std::filesystem::path& database) {
  std::vector<StoredRecord> records;
  // The buffer is used again for the next record, so each one has to be copied to be kept.
  StoredFile out = each_stored_record(
      file, database, [&](int32_t pointer, const RecordBuffer& record) { records.push_back({pointer, record.copy()}); });
  out.records = std::move(records);
  return out;
}

StoredFile each_stored_record(const CatalogFile& file, const std::filesystem::path& database,
                              const std::function<void(int32_t, const RecordBuffer&)>& each) {
  StoredFile out;
  out.file = &file;
  std::unique_ptr<RecordBuffer> buffer = file.make_buffer();
  std::string name = database.string();
  rt::RecordFile records(*file.layout, buffer->data(), [name] { return name; });
  records.open();
  // Leaves present false and error 0, which tells a missing file from one that failed to open.
  if (records.error() == rt::error_code::FILE_NOT_FOUND) return out;
  if (records.error() != 0) {
    out.error = records.error();
    out.error_text = records.error_text();
    return out;
  }
  out.present = true;
  {
    // One read for the whole file: a read on its own takes and drops the
    // database's read lock each time.
    rt::RecordFile::OneRead together(records);
    // Starts after pointer 0 and goes on from the pointer last read until any error ends the loop.
    for (records.get_after(0); records.error() == 0; records.get_after(records.pointer()))
      each(records.pointer(), *buffer);
  }
  // NOT_AVAILABLE is the normal end of the file. After any other error the records read so far
  // have already been handed over.
  if (records.error() != rt::error_code::NOT_AVAILABLE) {
    out.error = records.error();
    out.error_text = records.error_text();
  }
  records.close();
  return out;
}

std::map<std::string, StoredFile> read_set(const std::filesystem::path& root, int32_t set) {
  return read_place(root, Place::Set, set);
}

std::map<std::string, StoredFile> read_shared(const std::filesystem::path& root) {
  return read_place(root, Place::Shared, 0);
}

std::map<std::string, StoredFile> read_kit(const std::filesystem::path& root) {
  return read_place(root, Place::Kit, 0);
}

std::string first_difference(const rt::FileDef& def, const void* a, const void* b) {
  for (const rt::FieldDef& f : def.fields) {
    bool same = f.type == rt::FieldType::Real ? rt::field_number(f, a) == rt::field_number(f, b)
                                              : rt::field_text(f, a) == rt::field_text(f, b);
    if (!same) return f.name;
  }
  return {};
}

}  // namespace inv::data

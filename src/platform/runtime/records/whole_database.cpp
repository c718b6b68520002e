/*
 * Copies records and their contents between databases of any backend, and hands the other
 * whole-database jobs to the backend that keeps the path. copy_records first opens a pair of
 * tables for each file, then moves the records and the contents inside a single write on the
 * target. The server functions translate between database paths and schema names.
 */
#include "platform/runtime/records/whole_database.h"

#include "platform/runtime/records/backend.h"
#include "platform/runtime/records/postgres/whole_schema.h"
#include "platform/runtime/records/server_choice.h"

#include <memory>
#include <utility>

namespace inv::rt {

namespace {

// The contents kept beside the records, part by part, inside the write on `to`.
Failure copy_contents(Backend& source, const std::shared_ptr<Connection>& from, Backend& target,
                      const std::shared_ptr<Connection>& to) {
  std::unique_ptr<ContentStore> in = source.content_store(from), out = target.content_store(to);
  Failure f;
  std::vector<uint8_t> bytes;
  Failure pass = in->each([&](const std::string& digest, int32_t parts, int64_t) {
    for (int32_t part = 0; part < parts && !f.code; ++part)
      if (!(f = in->get(digest, part, bytes)).code) f = out->put(digest, part, bytes);
    return f.code == 0;
  });
  // A failed get or put stopped the pass and is the real cause, so it goes before what the pass
  // itself returned.
  return f.code ? f : pass;
}

}  // namespace

Failure copy_records(const std::string& from, const std::string& to, const std::vector<FileToCopy>& files) {
  Backend& source = backend_for(from);
  Backend& target = backend_for(to);
  Failure f;
  std::shared_ptr<Connection> in = source.connect(from, false, f);
  if (!in) return f;
  std::shared_ptr<Connection> out = target.connect(to, true, f);
  if (!out) return f;
  // Remembered so that end_reading is called only when a reading was begun.
  const bool together = in->begin_reading();
  std::vector<std::pair<std::unique_ptr<Table>, std::unique_ptr<Table>>> tables;
  for (const FileToCopy& file : files) {
    std::unique_ptr<Table> read = source.open_table(in, *file.def, file.buffer, f);
    // The source lacks this file: the failure is cleared, or it would block the write below.
    if (f.code == error_code::FILE_NOT_FOUND) {
      f = {};
      continue;
    }
    // The write below is skipped only when f holds a code, so a null table counts on open_table
    // having set it.
    if (!read) break;
    if ((f = target.create_table(*out, *file.def)).code) break;
    std::unique_ptr<Table> written = target.open_table(out, *file.def, file.buffer, f);
    if (!written) break;
    tables.emplace_back(std::move(read), std::move(written));
  }
  if (!f.code) f = out->begin_write();
  if (!f.code) {
    for (auto& [read, written] : tables) {
      // Both tables were opened on the same file.buffer, so the record just read is the one
      // insert_as writes, under the same pointer. With records 3 and 7, reading after 0 gives 3,
      // after 3 gives 7, and after 7 NOT_FOUND ends the loop.
      int32_t at = 0;
      Failure step;
      while (!(step = read->get_after(at, at)).code)
        if ((f = written->insert_as(at)).code) break;
      // NOT_FOUND is the ordinary end of a table; another code means the reading broke off.
      if (!f.code && step.code != error_code::NOT_FOUND) f = step;
      if (f.code) break;
    }
    if (!f.code) f = copy_contents(source, in, target, out);
    // Ended with false after any failure, which drops the whole copy. The failure of the ending
    // itself is reported only when nothing went wrong before it.
    Failure end = out->end_write(f.code == 0);
    if (!f.code) f = end;
  }
  tables.clear();
  if (together) in->end_reading();
  return f;
}

std::vector<std::string> server_databases(Failure& failure) {
  // Cleared first, so that having no server chosen counts as success with an empty list.
  failure = {};
  std::vector<std::string> out;
  if (!server_chosen()) return out;
  for (const std::string& schema : pg::server_schemas(failure)) out.push_back(server_database_path(schema));
  return out;
}

Failure replace_server_databases(const std::vector<std::string>& gone,
                                 const std::vector<std::pair<std::string, std::string>>& moves) {
  std::vector<std::string> gone_schemas;
  for (const std::string& d : gone) gone_schemas.push_back(server_schema(d));
  std::vector<std::pair<std::string, std::string>> renames;
  for (const auto& [from, to] : moves) renames.emplace_back(server_schema(from), server_schema(to));
  return pg::replace_schemas(gone_schemas, renames);
}

Failure copy_database(const std::string& from, const std::string& to) {
  return backend_for(from).copy_database(from, to);
}

std::vector<std::string> database_problems(const std::string& path) {
  return backend_for(path).database_problems(path);
}

std::map<std::string, int64_t> table_rows(const std::string& path, Failure& failure) {
  return backend_for(path).table_rows(path, failure);
}

Failure key_column_problems(const std::string& path, const std::function<void(const std::string&)>& report) {
  return backend_for(path).key_column_problems(path, report);
}

Failure repair_key_columns(const std::string& path, int64_t& repaired) {
  return backend_for(path).repair_key_columns(path, repaired);
}

Failure text_problems(const std::string& path, const std::function<void(const std::string&)>& report) {
  return backend_for(path).text_problems(path, report);
}

}  // namespace inv::rt

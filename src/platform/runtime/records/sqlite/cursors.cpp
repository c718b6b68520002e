// Walks in a key's order: each positioning statement seeks the key's index
// from a key value and record pointer, one way, and is stepped while the walk
// goes on; another statement of the same kind answers whether an entry lies
// that way without disturbing the walk.
#include <algorithm>
#include <limits>

#include "platform/runtime/records/key_codec.h"
#include "platform/runtime/records/sqlite/row_codec.h"
#include "platform/runtime/records/sqlite/sqlite_table.h"

namespace inv::rt {

SqliteTable::NarrowWalk& SqliteTable::narrow_walk(int key, const std::vector<int>& asked) {
  // A number part is a column of the index; a string part's text is not, and
  // its normalised column gives the walk's key value: the index alone is read.
  std::vector<int> fields = asked;
  for (int f : def_.keys[static_cast<std::size_t>(key)].parts)
    if (def_.fields[static_cast<std::size_t>(f)].type != FieldType::String) fields.push_back(f);
  std::sort(fields.begin(), fields.end());
  fields.erase(std::unique(fields.begin(), fields.end()), fields.end());
  auto [it, added] = narrow_walks_.try_emplace({key, fields});
  if (added) {
    it->second.fields = fields;
    it->second.part_columns = schema_.shape().walk_part_columns(key, fields);
  }
  return it->second;
}

sqlite3_stmt* SqliteTable::seek(const WalkStart& from, bool forward, bool probe, const std::vector<int>* fields,
                                Failure& f) {
  const int k = from.key;
  const KeyDef& kd = def_.keys[static_cast<std::size_t>(k)];
  Seek s = Seek::AtOrAfter;
  KeyValue bound;
  const KeyValue* value = from.value;
  int64_t rp = from.record_pointer;
  switch (from.side) {
    case WalkStart::Side::Start:
      // Below every entry.
      bound = complete_key(def_, kd, {});
      value = &bound;
      rp = 0;
      s = forward ? Seek::AtOrAfter : Seek::Before;
      break;
    case WalkStart::Side::End:
      // Above every entry.
      for (int fi : kd.parts) {
        const FieldDef& fd = def_.fields[static_cast<std::size_t>(fi)];
        if (fd.type == FieldType::String)
          bound.parts.emplace_back(above_every_key(static_cast<std::size_t>(fd.size)));
        else
          bound.parts.emplace_back(std::numeric_limits<int64_t>::max());
      }
      value = &bound;
      rp = std::numeric_limits<int64_t>::max();
      s = forward ? Seek::After : Seek::Before;
      break;
    case WalkStart::Side::Before: s = forward ? Seek::AtOrAfter : Seek::Before; break;
    case WalkStart::Side::After: s = forward ? Seek::After : Seek::AtOrBefore; break;
  }
  sqlite3_stmt* st = nullptr;
  // A probe leaves the walk of the open stream as it is: the stream goes on
  // reading its own columns.
  if (!probe) walk_ = nullptr;
  if (!probe && fields) {
    NarrowWalk& w = narrow_walk(k, *fields);
    sqlite3_stmt*& cached = w.statements[static_cast<std::size_t>(s)];
    if (int rc = prepare_once(cached, [&] { return schema_.seek_sql(k, s, w.fields); }); rc != SQLITE_OK) {
      f = db_->failure(rc);
      return nullptr;
    }
    st = cached;
    walk_ = &w;
  } else {
    st = statement(seek_slot(k, s, probe), [&] { return schema_.seek_sql(k, s); }, f);
  }
  if (!st) return nullptr;
  int param = bind_key(st, def_, kd, *value);
  if (!kd.unique) sqlite3_bind_int64(st, param, rp);
  return st;
}

Failure SqliteTable::start_walk(const WalkStart& from, bool forward, const std::vector<int>* fields) {
  end_walk();
  Failure f;
  stream_ = seek(from, forward, false, fields, f);
  stream_key_ = from.key;
  return f;
}

bool SqliteTable::step(bool read, KeyValue& value, int64_t& record_pointer, Failure& f) {
  if (!stream_) return false;
  int rc = sqlite3_step(stream_);
  if (rc != SQLITE_ROW) {
    f = db_->failure(rc);
    end_walk();
    return false;
  }
  if (read) read_row(stream_, def_, buffer_, walk_ ? &walk_->fields : nullptr);
  const KeyDef& k = def_.keys[static_cast<std::size_t>(stream_key_)];
  const std::vector<int>& columns = walk_ ? walk_->part_columns : schema_.part_columns(stream_key_);
  value.normalised = true;
  value.parts.resize(k.parts.size());
  for (std::size_t j = 0; j < k.parts.size(); ++j)
    column_part(stream_, columns[j], def_.fields[static_cast<std::size_t>(k.parts[j])], value.parts[j]);
  record_pointer = sqlite3_column_int64(stream_, 0);
  return true;
}

void SqliteTable::end_walk() {
  if (stream_) sqlite3_reset(stream_);
  stream_ = nullptr;
}

bool SqliteTable::any(const WalkStart& from, bool forward, Failure& f) {
  sqlite3_stmt* s = seek(from, forward, true, nullptr, f);
  if (!s) return false;
  int rc = sqlite3_step(s);
  sqlite3_reset(s);
  if (rc == SQLITE_ROW) return true;
  f = db_->failure(rc);
  return false;
}

}  // namespace inv::rt

// Walks in a key's order: each block is a seek of the key's index from a key
// value and record pointer, one way; the next block seeks on from the last
// entry of the one before. A probe of its own answers whether an entry lies
// that way without disturbing the walk.
#include <algorithm>
#include <limits>

#include "platform/runtime/records/key_codec.h"
#include "platform/runtime/records/postgres/row_codec.h"
#include "platform/runtime/records/postgres/server_table.h"

namespace inv::rt::pg {

namespace {

// A table's page first, then ever larger blocks for a long walk.
constexpr int64_t FIRST_BLOCK = 32, LARGEST_BLOCK = 8192;

}  // namespace

ServerTable::WalkSql& ServerTable::walk_sql(int key, const std::vector<int>* asked) {
  // A number part is a column of the index; a string part's text is not, and
  // its normalised column gives the walk's key value.
  std::vector<int> fields = asked ? *asked : sql_.all_fields();
  for (int f : def_.keys[static_cast<std::size_t>(key)].parts)
    if (def_.fields[static_cast<std::size_t>(f)].type != FieldType::String) fields.push_back(f);
  std::sort(fields.begin(), fields.end());
  fields.erase(std::unique(fields.begin(), fields.end()), fields.end());
  auto [it, added] = walks_.try_emplace({key, fields});
  if (added) {
    it->second.fields = fields;
    it->second.part_columns = sql_.part_columns(key, fields);
    for (int s = 0; s < SEEK_KINDS; ++s)
      it->second.sql[static_cast<std::size_t>(s)] = sql_.seek_sql(key, static_cast<Seek>(s), fields);
  }
  return it->second;
}

Seek ServerTable::bound(const WalkStart& from, bool forward, KeyValue& value, int64_t& rp) const {
  const KeyDef& kd = def_.keys[static_cast<std::size_t>(from.key)];
  switch (from.side) {
    case WalkStart::Side::Start:
      value = complete_key(def_, kd, {});
      rp = 0;
      return forward ? Seek::AtOrAfter : Seek::Before;
    case WalkStart::Side::End:
      // Above every entry.
      value.parts.clear();
      for (int fi : kd.parts) {
        const FieldDef& fd = def_.fields[static_cast<std::size_t>(fi)];
        if (fd.type == FieldType::String)
          value.parts.emplace_back(above_every_key(fd.size));
        else if (fd.type == FieldType::Decimal)
          value.parts.emplace_back(decimal_max(fd) + 1);
        else
          value.parts.emplace_back(std::numeric_limits<int64_t>::max());
      }
      rp = std::numeric_limits<int64_t>::max();
      return forward ? Seek::After : Seek::Before;
    case WalkStart::Side::Before:
      value = *from.value;
      rp = from.record_pointer;
      return forward ? Seek::AtOrAfter : Seek::Before;
    case WalkStart::Side::After:
      value = *from.value;
      rp = from.record_pointer;
      return forward ? Seek::After : Seek::AtOrBefore;
  }
  return Seek::AtOrAfter;
}

Result ServerTable::seek(int key, WalkSql& w, Seek s, const KeyValue& value, int64_t rp, int64_t limit, Failure& f) {
  const KeyDef& kd = def_.keys[static_cast<std::size_t>(key)];
  params_.clear();
  bind_key(params_, def_, kd, value);
  if (!kd.unique) params_.number(rp);
  params_.number(limit);
  return server_->run(w.sql[static_cast<std::size_t>(s)], params_, f);
}

Failure ServerTable::start_walk(const WalkStart& from, bool forward, const std::vector<int>* fields) {
  end_walk();
  KeyValue value;
  int64_t rp = 0;
  Seek s = bound(from, forward, value, rp);
  WalkSql& w = walk_sql(from.key, fields);
  Failure f;
  walk_.block = seek(from.key, w, s, value, rp, FIRST_BLOCK, f);
  if (f.code) return f;
  walk_.open = true;
  walk_.key = from.key;
  walk_.forward = forward;
  walk_.sql = &w;
  walk_.row = 0;
  walk_.asked = FIRST_BLOCK;
  return {};
}

bool ServerTable::step(bool read, KeyValue& value, int64_t& record_pointer, Failure& f) {
  if (!walk_.open) return false;
  const PGresult* r = walk_.block.get();
  if (walk_.row >= PQntuples(r)) {
    // A block shorter than asked was the last one.
    if (PQntuples(r) < walk_.asked) {
      end_walk();
      return false;
    }
    // The next block seeks on from the last entry of this one.
    const int last = PQntuples(r) - 1;
    KeyValue from;
    from.parts.resize(def_.keys[static_cast<std::size_t>(walk_.key)].parts.size());
    part_values(r, last, from);
    const int64_t rp = integer_value(PQgetvalue(r, last, 0));
    int64_t limit = std::min(walk_.asked * 4, LARGEST_BLOCK);
    Result next = seek(walk_.key, *walk_.sql, walk_.forward ? Seek::After : Seek::Before, from, rp, limit, f);
    if (f.code) {
      end_walk();
      return false;
    }
    walk_.block = std::move(next);
    walk_.row = 0;
    walk_.asked = limit;
    r = walk_.block.get();
    if (PQntuples(r) == 0) {
      end_walk();
      return false;
    }
  }
  const int row = walk_.row++;
  if (read) read_row(r, row, def_, buffer_, &walk_.sql->fields);
  value.normalised = true;
  value.parts.resize(def_.keys[static_cast<std::size_t>(walk_.key)].parts.size());
  part_values(r, row, value);
  record_pointer = integer_value(PQgetvalue(r, row, 0));
  return true;
}

void ServerTable::part_values(const PGresult* r, int row, KeyValue& value) const {
  const KeyDef& k = def_.keys[static_cast<std::size_t>(walk_.key)];
  for (std::size_t j = 0; j < k.parts.size(); ++j)
    column_part(r, row, walk_.sql->part_columns[j], def_.fields[static_cast<std::size_t>(k.parts[j])], value.parts[j]);
}

void ServerTable::end_walk() {
  walk_.open = false;
  walk_.block.reset();
}

bool ServerTable::any(const WalkStart& from, bool forward, Failure& f) {
  KeyValue value;
  int64_t rp = 0;
  Seek s = bound(from, forward, value, rp);
  static const std::vector<int> none;
  Result r = seek(from.key, walk_sql(from.key, &none), s, value, rp, 1, f);
  return r && PQntuples(r.get()) > 0;
}

}  // namespace inv::rt::pg

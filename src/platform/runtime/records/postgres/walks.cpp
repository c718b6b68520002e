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
    it->second.part_columns = sql_.shape().walk_part_columns(key, fields);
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

std::shared_ptr<ServerTable::Block> ServerTable::read_block(int key, WalkSql& w, Seek s, const KeyValue& value,
                                                            int64_t rp, int64_t limit, bool from_edge, Failure& f) {
  auto b = std::make_shared<Block>();
  // Taken before the read: a change noticed while it runs makes it stale.
  b->generation = server_->read_generation();
  b->rows = seek(key, w, s, value, rp, limit, f);
  if (f.code) return nullptr;
  b->key = key;
  b->sql = &w;
  b->forward = seek_forward(s);
  b->asked = limit;
  b->from_edge = from_edge;
  b->seek = s;
  // A bound the block cannot be compared with tells nothing (none kept).
  if (in_column_form(def_.keys[static_cast<std::size_t>(key)], value)) b->bound = value;
  b->bound_rp = rp;
  return b;
}

bool ServerTable::starts_within(const Block& b, Seek s, const KeyValue& value, int64_t rp) const {
  if (seek_forward(s) != b.forward || value.parts.size() != b.bound.parts.size()) return false;
  int c = compare_complete(value, b.bound);
  if (c == 0 && !def_.keys[static_cast<std::size_t>(b.key)].unique) c = rp < b.bound_rp ? -1 : rp > b.bound_rp ? 1 : 0;
  if (!b.forward) c = -c;
  const bool strict = s == Seek::After || s == Seek::Before;
  const bool block_strict = b.seek == Seek::After || b.seek == Seek::Before;
  return c > 0 || (c == 0 && (strict || !block_strict));
}

bool ServerTable::in_column_form(const KeyDef& kd, const KeyValue& value) const {
  // Each part as the seek binds it (bytes of a string part, a number): the
  // server compares a row's key columns with it as compare_complete does.
  if (value.parts.size() != kd.parts.size()) return false;
  for (std::size_t j = 0; j < kd.parts.size(); ++j)
    if (std::holds_alternative<std::string>(value.parts[j]) !=
        (def_.fields[static_cast<std::size_t>(kd.parts[j])].type == FieldType::String))
      return false;
  return true;
}

bool ServerTable::ends_beyond(const Block& b, bool reversed) {
  // A block shorter than asked reached the key's end its way; one read from
  // the key's edge has nothing before its first row.
  return reversed ? b.from_edge : PQntuples(b.rows.get()) < b.asked;
}

int ServerTable::locate(const Block& b, Seek s, const KeyValue& value, int64_t rp) const {
  const int n = PQntuples(b.rows.get());
  if (n == 0) return -1;
  const bool reversed = b.forward != seek_forward(s);
  const KeyDef& kd = def_.keys[static_cast<std::size_t>(b.key)];
  if (!in_column_form(kd, value)) return -1;
  KeyValue row_value;
  row_value.normalised = true;
  row_value.parts.resize(kd.parts.size());
  // Whether the k-th row the walk's way lies where the seek begins or
  // beyond: false for the rows before, true from there on.
  auto beyond = [&](int k) {
    const int row = reversed ? n - 1 - k : k;
    part_values(b, row, row_value);
    int c = compare_complete(row_value, value);
    if (c == 0 && !kd.unique) {
      const int64_t at = integer_value(PQgetvalue(b.rows.get(), row, 0));
      c = at < rp ? -1 : at > rp ? 1 : 0;
    }
    switch (s) {
      case Seek::AtOrAfter: return c >= 0;
      case Seek::After: return c > 0;
      case Seek::AtOrBefore: return c <= 0;
      case Seek::Before: return c < 0;
    }
    return false;
  };
  int low = 0, high = n;
  while (low < high) {
    const int mid = low + (high - low) / 2;
    if (beyond(mid))
      high = mid;
    else
      low = mid + 1;
  }
  // The block tells only when a row before the start is in it (the rows
  // between are its own), or nothing lies before it.
  if (low == n) return ends_beyond(b, reversed) ? n : -1;
  if (low > 0 || ends_beyond(b, !reversed) || (!reversed && starts_within(b, s, value, rp))) return low;
  return -1;
}

void ServerTable::drop_stale() {
  if (kept_.empty()) return;
  const int64_t now = server_->read_generation();
  if (server_->writing()) {
    kept_.clear();
    return;
  }
  std::erase_if(kept_, [now](const std::shared_ptr<Block>& b) { return b->generation != now; });
}

void ServerTable::keep(std::shared_ptr<Block> b) {
  // A few of the latest: a table's pages, a long walk's last blocks.
  constexpr std::size_t KEPT = 4;
  if (!b || server_->writing()) return;
  std::erase(kept_, b);
  kept_.insert(kept_.begin(), std::move(b));
  if (kept_.size() > KEPT) kept_.resize(KEPT);
}

Failure ServerTable::start_walk(const WalkStart& from, bool forward, const std::vector<int>* fields) {
  end_walk();
  KeyValue value;
  int64_t rp = 0;
  Seek s = bound(from, forward, value, rp);
  WalkSql& w = walk_sql(from.key, fields);
  drop_stale();
  for (const std::shared_ptr<Block>& b : kept_) {
    if (b->key != from.key || b->sql != &w) continue;
    const int at = locate(*b, s, value, rp);
    if (at < 0) continue;
    walk_ = {true, forward, b, at, b->forward != forward};
    return {};
  }
  const bool edge = (from.side == WalkStart::Side::Start && forward) || (from.side == WalkStart::Side::End && !forward);
  Failure f;
  std::shared_ptr<Block> b = read_block(from.key, w, s, value, rp, FIRST_BLOCK, edge, f);
  if (!b) return f;
  walk_ = {true, forward, std::move(b), 0, false};
  return {};
}

bool ServerTable::step(bool read, KeyValue& value, int64_t& record_pointer, Failure& f) {
  if (!walk_.open) return false;
  const Block* b = walk_.block.get();
  const int n = PQntuples(b->rows.get());
  if (walk_.at >= n) {
    if (n == 0 || ends_beyond(*b, walk_.reversed)) {
      end_walk();
      return false;
    }
    // The next block seeks on from the last entry of this one.
    const int last = walk_.reversed ? 0 : n - 1;
    KeyValue from;
    from.parts.resize(def_.keys[static_cast<std::size_t>(b->key)].parts.size());
    part_values(*b, last, from);
    const int64_t rp = integer_value(PQgetvalue(b->rows.get(), last, 0));
    const int64_t limit = std::min(b->asked * 4, LARGEST_BLOCK);
    WalkSql& w = *const_cast<WalkSql*>(b->sql);
    std::shared_ptr<Block> next =
        read_block(b->key, w, walk_.forward ? Seek::After : Seek::Before, from, rp, limit, false, f);
    if (!next) {
      end_walk();
      return false;
    }
    keep(std::move(walk_.block));
    walk_.block = std::move(next);
    walk_.at = 0;
    walk_.reversed = false;
    b = walk_.block.get();
    if (PQntuples(b->rows.get()) == 0) {
      end_walk();
      return false;
    }
  }
  const int k = walk_.at++;
  const int row = walk_.reversed ? PQntuples(b->rows.get()) - 1 - k : k;
  if (read) read_row(b->rows.get(), row, def_, buffer_, &b->sql->fields);
  value.normalised = true;
  value.parts.resize(def_.keys[static_cast<std::size_t>(b->key)].parts.size());
  part_values(*b, row, value);
  record_pointer = integer_value(PQgetvalue(b->rows.get(), row, 0));
  return true;
}

void ServerTable::part_values(const Block& b, int row, KeyValue& value) const {
  const KeyDef& k = def_.keys[static_cast<std::size_t>(b.key)];
  for (std::size_t j = 0; j < k.parts.size(); ++j)
    column_part(b.rows.get(), row, b.sql->part_columns[j], def_.fields[static_cast<std::size_t>(k.parts[j])],
                value.parts[j]);
}

void ServerTable::end_walk() {
  walk_.open = false;
  keep(std::move(walk_.block));
  walk_.block.reset();
}

bool ServerTable::any(const WalkStart& from, bool forward, Failure& f) {
  KeyValue value;
  int64_t rp = 0;
  Seek s = bound(from, forward, value, rp);
  // Any block of the key tells, whatever fields it read.
  drop_stale();
  std::vector<const Block*> known;
  if (walk_.open && !server_->writing() && walk_.block->generation == server_->read_generation())
    known.push_back(walk_.block.get());
  for (const std::shared_ptr<Block>& b : kept_) known.push_back(b.get());
  for (const Block* b : known) {
    if (b->key != from.key) continue;
    const int at = locate(*b, s, value, rp);
    if (at >= 0) return at < PQntuples(b->rows.get());
  }
  static const std::vector<int> none;
  Result r = seek(from.key, walk_sql(from.key, &none), s, value, rp, 1, f);
  return r && PQntuples(r.get()) > 0;
}

}  // namespace inv::rt::pg

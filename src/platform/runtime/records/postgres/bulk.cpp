// Passes over a whole file, each on statements of its own, so that the walk
// in the file's sequence goes on undisturbed.
#include <algorithm>

#include "platform/runtime/records/key_codec.h"
#include "platform/runtime/records/postgres/row_codec.h"
#include "platform/runtime/records/postgres/server_table.h"

namespace inv::rt::pg {

// Asks for matches block by block: with a last pointer of 20000 the bounds are 0 to 8192, 8192 to
// 16384 and 16384 to 20000. An empty range runs no block, so the division by last below is never
// reached with zero.
Failure ServerTable::visit_in_file_order(const std::vector<FieldMatch>& any, const std::function<bool(int32_t)>& visit,
                                         const std::function<void(int64_t, int64_t)>& progress) {
  std::vector<int> fields;
  for (const FieldMatch& m : any) fields.push_back(m.field);
  const std::string matching = sql_.matching_sql(fields);
  Params p;
  Failure f;
  Result range = server_->run(sql_.range_sql(), p, f);
  if (!range) return f;
  const int64_t last = integer_value(PQgetvalue(range.get(), 0, 0)), total = integer_value(PQgetvalue(range.get(), 0, 1));
  // Blocks of pointers, so that visit works on records just found; the share
  // of the pointers passed stands for the share of the records checked.
  constexpr int64_t BLOCK = 8192, SHOWN_EVERY = 8 * BLOCK;
  if (progress) progress(0, total);
  std::vector<int32_t> found;
  for (int64_t from = 0; from < last; from += BLOCK) {
    const int64_t to = std::min(from + BLOCK, last);
    p.clear();
    p.number(from);
    p.number(to);
    // Values follow the two bounds in the order of any, the same order in which the fields went to
    // matching_sql.
    for (const FieldMatch& m : any) p.number(m.value);
    Result r = server_->run(matching, p, f);
    if (!r) return f;
    found.clear();
    for (int i = 0; i < PQntuples(r.get()); ++i) found.push_back(static_cast<int32_t>(integer_value(PQgetvalue(r.get(), i, 0))));
    // A false from visit ends the whole walk as a success, without a closing progress call.
    for (int32_t pointer : found)
      if (!visit(pointer)) return {};
    // Multiplying before dividing keeps the share in whole numbers: total 1000, to 65536 and last
    // 131072 show 500. The last block shows total itself.
    if (progress && (to == last || to % SHOWN_EVERY == 0)) progress(to == last ? total : total * to / last, total);
  }
  return {};
}

// Unlike the other two passes, visit cannot stop this one. Each row goes through read_row with
// buffer_ just before its visit, and the pointer handed on is what read_row returns.
Failure ServerTable::each_with_first_part(int key, const KeyPart& value, const std::vector<int>& fields,
                                          const std::function<void(int32_t)>& visit) {
  const FieldDef& first = def_.fields[static_cast<std::size_t>(def_.keys[static_cast<std::size_t>(key)].parts.front())];
  Params p;
  bind_part(p, first, part_for(first, value));
  Failure f;
  Result r = server_->run(sql_.first_part_sql(key, fields), p, f);
  if (!r) return f;
  for (int i = 0; i < PQntuples(r.get()); ++i) visit(static_cast<int32_t>(read_row(r.get(), i, def_, buffer_, &fields)));
  return {};
}

// A null first walks the key without a bound value. The same test chooses the statement and binds
// its parameter, so the two must change together.
Failure ServerTable::each_pointer(int key, const KeyPart* first, const std::function<bool(int32_t)>& visit) {
  Params p;
  if (first) {
    const FieldDef& f = def_.fields[static_cast<std::size_t>(def_.keys[static_cast<std::size_t>(key)].parts.front())];
    bind_part(p, f, part_for(f, *first));
  }
  Failure f;
  Result r = server_->run(sql_.pointers_sql(key, first != nullptr), p, f);
  if (!r) return f;
  for (int i = 0; i < PQntuples(r.get()); ++i)
    if (!visit(static_cast<int32_t>(integer_value(PQgetvalue(r.get(), i, 0))))) break;
  return {};
}

}  // namespace inv::rt::pg

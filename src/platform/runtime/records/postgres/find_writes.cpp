// The write rules' side of the find index on the server: each add, rewrite
// and delete of an indexed file's record changes the record's entry in the
// same write.
#include "platform/runtime/records/find_text.h"
#include "platform/runtime/records/postgres/find_index.h"
#include "platform/runtime/records/postgres/find_tables.h"
#include "platform/runtime/text/search_fold.h"

namespace inv::rt::pg {

bool FindWrites::kept(Failure& f) {
  if (def_.find.number == 0) return false;
  auto known = s_.find_kept.find(def_.label);
  if (known != s_.find_kept.end()) return known->second;
  bool yes = false;
  const int present = find_tables_present(s_);
  if (present < 0) {
    f = {error_code::SERVER_LOST, s_.name() + ": the server cannot be read"};
    return false;
  }
  if (present) {
    Params p;
    p.text(def_.label);
    p.number(def_.find.number);
    p.text(find_parts_signature(def_));
    p.text(text::fold_version());
    Result r = s_.run("SELECT 1 FROM " + find_files_table(s_) +
                          " WHERE \"LABEL\" = $1 AND \"NUMBER\" = $2::integer AND \"PARTS\" = $3 AND \"FOLD\" = $4",
                      p, f);
    yes = r && PQntuples(r.get()) > 0;
  }
  // A schema without the index (made before it, or on a server without
  // pg_trgm) gets it from make(); until then its writes leave it alone.
  if (!f.code) s_.find_kept[def_.label] = yes;
  return yes;
}

std::string FindWrites::text() const { return find_text(def_, buffer_); }

Failure FindWrites::added(int32_t record_pointer) {
  Failure f;
  if (!kept(f)) return f;
  const std::string t = text();
  Params p;
  p.number(find_order(def_.find.number, record_pointer));
  p.text(t);
  p.number(static_cast<int64_t>(find_text_hash(t)));
  return s_.run_later(find_upsert_sql(s_), p);
}

Failure FindWrites::removed(int32_t record_pointer) {
  Failure f;
  if (!kept(f)) return f;
  Params p;
  p.number(find_order(def_.find.number, record_pointer));
  return s_.run_later("DELETE FROM " + find_table(s_) + " WHERE \"ID\" = $1::bigint", p);
}

Failure FindWrites::replaced(int32_t record_pointer, const std::string& old_text) {
  Failure f;
  if (!kept(f) || text() == old_text) return f;
  return added(record_pointer);
}

}  // namespace inv::rt::pg

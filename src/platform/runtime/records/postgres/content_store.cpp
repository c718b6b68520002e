#include "platform/runtime/records/postgres/content_store.h"

#include <string>
#include <vector>

#include "platform/runtime/records/postgres/row_codec.h"

namespace inv::rt::pg {

namespace {

class ServerContentStore final : public ContentStore {
 public:
  explicit ServerContentStore(std::shared_ptr<Server> s) : s_(std::move(s)), table_(s_->table(CONTENT_TABLE)) {}

  Failure put(const std::string& digest, int32_t part, std::span<const uint8_t> bytes) override {
    Failure f;
    if (!present(f)) {
      if (f.code) return f;
      f = s_->exec("CREATE TABLE IF NOT EXISTS " + table_ +
                   " (\"SHA256\" text COLLATE \"C\" NOT NULL, \"PART\" integer NOT NULL, \"BYTES\" bytea NOT NULL, "
                   "PRIMARY KEY (\"SHA256\", \"PART\"))");
      if (f.code) return f;
    }
    Params p;
    p.text(digest);
    p.number(part);
    p.bytes(std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    s_->run("INSERT INTO " + table_ +
                " (\"SHA256\", \"PART\", \"BYTES\") VALUES ($1, $2::integer, $3::bytea) ON CONFLICT (\"SHA256\", \"PART\") "
                "DO UPDATE SET \"BYTES\" = EXCLUDED.\"BYTES\"",
            p, f);
    if (!f.code) s_->wrote();
    return f;
  }

  Failure get(const std::string& digest, int32_t part, std::vector<uint8_t>& bytes) override {
    bytes.clear();
    Failure f;
    if (!present(f)) return f.code ? f : Failure{error_code::NOT_FOUND, digest};
    Params p;
    p.text(digest);
    p.number(part);
    Result r = s_->run("SELECT \"BYTES\" FROM " + table_ + " WHERE \"SHA256\" = $1 AND \"PART\" = $2::integer", p, f, true);
    if (!r) return f;
    if (PQntuples(r.get()) == 0) return {error_code::NOT_FOUND, digest};
    const auto* at = reinterpret_cast<const uint8_t*>(PQgetvalue(r.get(), 0, 0));
    bytes.assign(at, at + PQgetlength(r.get(), 0, 0));
    return {};
  }

  Failure size(const std::string& digest, int32_t& parts, int64_t& bytes) override {
    parts = 0;
    bytes = 0;
    Failure f;
    if (!present(f)) return f;
    Params p;
    p.text(digest);
    Result r = s_->run("SELECT count(*), coalesce(sum(length(\"BYTES\")), 0) FROM " + table_ + " WHERE \"SHA256\" = $1", p, f);
    if (!r) return f;
    parts = static_cast<int32_t>(integer_value(PQgetvalue(r.get(), 0, 0)));
    bytes = integer_value(PQgetvalue(r.get(), 0, 1));
    return {};
  }

  Failure erase(const std::string& digest) override {
    Failure f;
    if (!present(f)) return f;
    Params p;
    p.text(digest);
    Result r = s_->run("DELETE FROM " + table_ + " WHERE \"SHA256\" = $1", p, f);
    if (r && std::string(PQcmdTuples(r.get())) != "0") s_->wrote();
    return f;
  }

  Failure each(const std::function<bool(const std::string&, int32_t, int64_t)>& visit) override {
    Failure f;
    if (!present(f)) return f;
    // One content at a time from the key's index: a pass over thousands of
    // photos holds one row, never the list.
    std::string after;
    for (;;) {
      Params p;
      p.text(after);
      Result r = s_->run("SELECT \"SHA256\", count(*), coalesce(sum(length(\"BYTES\")), 0) FROM " + table_ +
                             " WHERE \"SHA256\" = (SELECT min(\"SHA256\") FROM " + table_ +
                             " WHERE \"SHA256\" > $1) GROUP BY \"SHA256\"",
                         p, f);
      if (!r) return f;
      if (PQntuples(r.get()) == 0) return {};
      after = PQgetvalue(r.get(), 0, 0);
      if (!visit(after, static_cast<int32_t>(integer_value(PQgetvalue(r.get(), 0, 1))),
                 integer_value(PQgetvalue(r.get(), 0, 2))))
        return {};
    }
  }

 private:
  // Whether the schema has the table, asked each time: another client may
  // make it meanwhile, and a rollback may take it away.
  bool present(Failure& f) {
    Params p;
    p.text(table_);
    Result r = s_->run("SELECT to_regclass($1) IS NOT NULL", p, f);
    return r && PQgetvalue(r.get(), 0, 0)[0] == 't';
  }

  std::shared_ptr<Server> s_;
  std::string table_;
};

}  // namespace

std::unique_ptr<ContentStore> content_store(std::shared_ptr<Server> s) {
  return std::make_unique<ServerContentStore>(std::move(s));
}

}  // namespace inv::rt::pg

// The find index of one schema on the server: made, made again, checked and
// asked for candidates (find_index.h).
#include "platform/runtime/records/postgres/find_index.h"

#include <algorithm>
#include <map>

#include "platform/runtime/records/find_text.h"
#include "platform/runtime/records/postgres/catalog.h"
#include "platform/runtime/records/postgres/find_tables.h"
#include "platform/runtime/records/postgres/row_codec.h"
#include "platform/runtime/records/postgres/statements.h"
#include "platform/runtime/text/search_fold.h"

namespace inv::rt::pg {

namespace {

constexpr int TRIGRAM = 3;
// Records read, and entries written, a statement at a time.
constexpr int64_t BLOCK = 2048;

struct Kept {
  int number = 0;
  std::string parts, fold;
};

Failure kept_files(Server& s, std::map<std::string, Kept>& out) {
  out.clear();
  Failure f;
  Result r = s.run("SELECT \"LABEL\", \"NUMBER\", \"PARTS\", \"FOLD\" FROM " + find_files_table(s), {}, f);
  if (!r) return f;
  for (int i = 0; i < PQntuples(r.get()); ++i)
    out[PQgetvalue(r.get(), i, 0)] =
        Kept{static_cast<int>(integer_value(PQgetvalue(r.get(), i, 1))), PQgetvalue(r.get(), i, 2), PQgetvalue(r.get(), i, 3)};
  return {};
}

bool made_as_now(const Kept& k, const FileDef& def) {
  return k.number == def.find.number && k.parts == find_parts_signature(def) && k.fold == text::fold_version();
}

int64_t count_of(Server& s, const std::string& sql, const Params& p, Failure& f) {
  Result r = s.run(sql, p, f);
  return r ? integer_value(PQgetvalue(r.get(), 0, 0)) : 0;
}

int64_t rows_of(Server& s, const FileDef& def, Failure& f) { return count_of(s, "SELECT count(*) FROM " + s.table(def.label), {}, f); }

Params order_range(const FileDef& def) {
  Params p;
  p.number(find_order(def.find.number, 0));
  p.number(find_order(def.find.number + 1, 0));
  return p;
}

// The index holds an entry for every record of a file it keeps: records
// added or deleted behind the program's back show in the counts.
bool counts_agree(Server& s, const FileDef& def, Failure& f) {
  const int64_t entries =
      count_of(s, "SELECT count(*) FROM " + find_table(s) + " WHERE \"ID\" >= $1::bigint AND \"ID\" < $2::bigint",
               order_range(def), f);
  return !f.code && entries == rows_of(s, def, f) && !f.code;
}

// Each record of the file in record-pointer order with its text, read a
// block at a time through the file's buffer (left as it was). visit returns
// false to stop.
Failure each_text(Server& s, const FindFile& file, const std::function<bool(int64_t, const std::string&)>& visit) {
  const std::string sql = Statements(*file.def, s.table(file.def->label)).after_pointer_sql();
  RecordCopy as_it_was(*file.def, file.buffer);
  Failure f;
  for (int64_t after = 0;;) {
    Params p;
    p.number(after);
    p.number(BLOCK);
    Result r = s.run(sql, p, f);
    if (!r) break;
    const int rows = PQntuples(r.get());
    bool go_on = true;
    for (int i = 0; i < rows && go_on; ++i) {
      after = read_row(r.get(), i, *file.def, file.buffer);
      go_on = visit(after, find_text(*file.def, file.buffer));
    }
    if (!go_on || rows < BLOCK) break;
  }
  as_it_was.restore(file.buffer);
  return f;
}

std::size_t characters(std::string_view utf8) {
  std::size_t n = 0;
  for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
  return n;
}

// A term as a LIKE pattern that finds it anywhere, its own % _ and \ taken
// as themselves.
std::string anywhere(std::string_view term) {
  std::string out = "%";
  for (char c : term) {
    if (c == '%' || c == '_' || c == '\\') out += '\\';
    out += c;
  }
  return out + "%";
}

class ServerFindIndex final : public FindIndex {
 public:
  explicit ServerFindIndex(std::shared_ptr<Server> s) : s_(std::move(s)) {}

  Failure current(const std::vector<FindFile>& files, bool& yes) override {
    yes = false;
    const int present = find_tables_present(*s_);
    if (present < 0) return lost();
    if (!present) return {};
    std::map<std::string, Kept> kept;
    if (Failure f = kept_files(*s_, kept); f.code) return f;
    yes = true;
    for (const FindFile& file : files) {
      const int tables = tables_named(*s_, file.def->label);
      if (tables < 0) return lost();
      if (tables == 0) continue;
      auto k = kept.find(file.def->label);
      Failure f;
      if (k == kept.end() || !made_as_now(k->second, *file.def) || !counts_agree(*s_, *file.def, f)) yes = false;
      if (f.code) return f;
    }
    return {};
  }

  Failure make(const std::vector<FindFile>& files, bool again,
               const std::function<bool(int64_t, int64_t)>& progress) override {
    if (Failure f = s_->begin_write(); f.code) return f;
    bool stopped = false;
    Failure f = build(files, again, progress, stopped);
    if (stopped && !f.code) f = {WORK_STOPPED, ""};
    Failure end = s_->end_write(f.code == 0);
    return f.code ? f : end;
  }

  Failure problems(const std::vector<FindFile>& files,
                   const std::function<void(const std::string&)>& report) override {
    const int present = find_tables_present(*s_);
    if (present < 0) return lost();
    std::map<std::string, Kept> kept;
    if (present)
      if (Failure f = kept_files(*s_, kept); f.code) return f;
    for (const FindFile& file : files) {
      const std::string& label = file.def->label;
      const int tables = tables_named(*s_, label);
      if (tables < 0) return lost();
      if (tables == 0) continue;
      auto k = kept.find(label);
      if (k == kept.end()) {
        report(label + ": the find index does not hold this file (inv check --repair makes it)");
        continue;
      }
      if (!made_as_now(k->second, *file.def)) {
        report(label + ": the find index was made by another version of the program (inv check --repair makes it again)");
        continue;
      }
      if (Failure f = compare(file, report); f.code) return f;
    }
    return {};
  }

  int shortest_term() const override { return TRIGRAM; }

  Failure candidates(const std::vector<std::string>& terms, int64_t from, bool forward, int limit,
                     std::vector<FindCandidate>& out) override {
    out.clear();
    // The trigram index answers a term of three characters or more; a
    // shorter one only narrows what such a term finds.
    if (std::none_of(terms.begin(), terms.end(), [](const std::string& t) { return characters(t) >= TRIGRAM; }))
      return {};
    const int present = find_tables_present(*s_);
    if (present <= 0) return present < 0 ? lost() : Failure{};
    Params p;
    std::string sql = "SELECT \"ID\" FROM " + find_table(*s_) + " WHERE ";
    for (const std::string& t : terms) {
      p.text(anywhere(t));
      sql += "\"TEXT\" LIKE $" + std::to_string(p.size()) + " AND ";
    }
    p.number(from);
    sql += "\"ID\" " + std::string(forward ? ">" : "<") + " $" + std::to_string(p.size()) + "::bigint ORDER BY \"ID\"" +
           (forward ? "" : " DESC");
    p.number(limit);
    sql += " LIMIT $" + std::to_string(p.size()) + "::bigint";
    // Planned for the terms at hand: how many records hold them decides
    // between the trigram index and the order of the numbers.
    Failure f;
    Result r = s_->run_once(sql, p, f);
    if (!r) return f;
    for (int i = 0; i < PQntuples(r.get()); ++i) out.push_back({integer_value(PQgetvalue(r.get(), i, 0))});
    return {};
  }

 private:
  Failure lost() const { return {error_code::SERVER_LOST, s_->name() + ": the server cannot be read"}; }

  Failure build(const std::vector<FindFile>& files, bool again, const std::function<bool(int64_t, int64_t)>& progress,
                bool& stopped) {
    int present = find_tables_present(*s_);
    if (present < 0) return lost();
    std::vector<const FindFile*> with_table;
    for (const FindFile& file : files) {
      const int tables = tables_named(*s_, file.def->label);
      if (tables < 0) return lost();
      if (tables > 0) with_table.push_back(&file);
    }
    // A schema that holds none of the files has no index to make.
    if (with_table.empty() && !present) return {};
    std::map<std::string, Kept> kept;
    if (present)
      if (Failure f = kept_files(*s_, kept); f.code) return f;
    // An index of other texts (another fold, other parts, a file no longer
    // indexed, records written behind its back) is made again whole.
    bool whole = again || !present;
    for (const auto& [label, k] : kept) {
      auto file = std::find_if(files.begin(), files.end(), [&](const FindFile& x) { return x.def->label == label; });
      Failure f;
      if (file == files.end() || !made_as_now(k, *file->def) || !counts_agree(*s_, *file->def, f)) whole = true;
      if (f.code) return f;
    }
    if (whole) {
      for (const std::string& t : {find_table(*s_), find_files_table(*s_)})
        if (Failure f = s_->exec("DROP TABLE IF EXISTS " + t); f.code) return f;
      kept.clear();
    }
    // A whole index is filled first and indexed after: quicker than keeping
    // the index as each entry goes in.
    if (Failure f = make_find_tables(*s_, !whole); f.code) return f;

    std::vector<const FindFile*> to_add;
    int64_t total = 0;
    for (const FindFile* file : with_table) {
      if (kept.count(file->def->label)) continue;
      to_add.push_back(file);
      Failure f;
      total += rows_of(*s_, *file->def, f);
      if (f.code) return f;
    }
    int64_t done = 0;
    if (progress && !progress(0, total)) {
      stopped = true;
      return {};
    }
    const std::string upsert = find_block_upsert_sql(*s_);
    ArrayParam orders, texts, hashes;
    auto put_block = [&]() -> Failure {
      if (orders.size() == 0) return {};
      Params p;
      p.text(orders.literal());
      p.text(texts.literal());
      p.text(hashes.literal());
      orders.clear();
      texts.clear();
      hashes.clear();
      Failure f;
      s_->run(upsert, p, f);
      return f;
    };
    for (const FindFile* file : to_add) {
      Failure put;
      Failure f = each_text(*s_, *file, [&](int64_t recno, const std::string& text) {
        ++done;
        orders.number(find_order(file->def->find.number, recno));
        texts.text(text);
        hashes.number(static_cast<int64_t>(find_text_hash(text)));
        if (orders.size() >= BLOCK && (put = put_block()).code) return false;
        if (progress && !progress(done, total)) {
          stopped = true;
          return false;
        }
        return true;
      });
      if (!f.code) f = put;
      if (!f.code && !stopped) f = put_block();
      if (f.code || stopped) return f;
      if ((f = keep_file(*s_, *file->def)).code) return f;
    }
    if (Failure f = make_find_tables(*s_, true); f.code) return f;
    // The planner learns how the texts look, for the choice between the
    // trigram index and the order of the numbers.
    return to_add.empty() ? Failure{} : s_->exec("ANALYZE " + find_table(*s_));
  }

  // The records of a file against the entries the index holds for them,
  // side by side in record-pointer order, a block of each at a time.
  Failure compare(const FindFile& file, const std::function<void(const std::string&)>& report) {
    const int number = file.def->find.number;
    const std::string entries_sql = "SELECT \"ID\", \"HASH\" FROM " + find_table(*s_) +
                                    " WHERE \"ID\" > $1::bigint AND \"ID\" <= $2::bigint ORDER BY \"ID\"";
    int64_t missing = 0, gone = 0, first_missing = 0, first_gone = 0;
    // The entries between the last record compared and `upto`, against the
    // records of that stretch (record pointer -> text hash).
    int64_t compared = find_order(number, 0);
    std::map<int64_t, uint64_t> stretch;
    auto settle = [&](int64_t upto) -> Failure {
      Params p;
      p.number(compared);
      p.number(upto);
      Failure f;
      Result r = s_->run(entries_sql, p, f);
      if (!r) return f;
      for (int i = 0; i < PQntuples(r.get()); ++i) {
        const int64_t id = integer_value(PQgetvalue(r.get(), i, 0));
        auto rec = stretch.find(find_pointer(id));
        if (rec == stretch.end()) {
          if (!gone++) first_gone = find_pointer(id);
          continue;
        }
        if (static_cast<uint64_t>(integer_value(PQgetvalue(r.get(), i, 1))) == rec->second) stretch.erase(rec);
      }
      // What is left of the stretch has no entry, or not as it stands.
      for (const auto& [recno, hash] : stretch)
        if (!missing++) first_missing = recno;
      stretch.clear();
      compared = upto;
      return {};
    };
    Failure settled;
    Failure f = each_text(*s_, file, [&](int64_t recno, const std::string& text) {
      stretch[recno] = find_text_hash(text);
      if (static_cast<int64_t>(stretch.size()) < BLOCK) return true;
      settled = settle(find_order(number, recno));
      return settled.code == 0;
    });
    if (!f.code) f = settled;
    if (!f.code) f = settle(find_order(number + 1, 0) - 1);
    if (f.code) return f;
    const std::string& label = file.def->label;
    auto records = [](int64_t n) { return std::to_string(n) + (n == 1 ? " record" : " records"); };
    if (missing)
      report(label + ": " + records(missing) + " not in the find index as they stand (the first: record " +
             std::to_string(first_missing) + "; inv check --repair makes the index again)");
    if (gone)
      report(label + ": the find index holds " + records(gone) + " that the file no longer has (the first: record " +
             std::to_string(first_gone) + "; inv check --repair makes the index again)");
    return {};
  }

  std::shared_ptr<Server> s_;
};

}  // namespace

bool is_find_index_table(std::string_view name) { return name == "FIND" || name.starts_with("FIND_"); }

Failure keep_new_file(Server& s, const FileDef& def) {
  if (def.find.number == 0) return {};
  // On a server without pg_trgm the file is kept without it; Find says why.
  if (Failure f = make_find_tables(s, true); f.code)
    return f.code == error_code::SERVER_LOST || f.code == error_code::RECONNECTED ? f : Failure{};
  std::map<std::string, Kept> kept;
  if (Failure f = kept_files(s, kept); f.code) return f;
  return kept.count(def.label) ? Failure{} : keep_file(s, def);
}

Failure forget_file(Server& s, const FileDef& def) {
  if (def.find.number == 0) return {};
  const int present = find_tables_present(s);
  if (present <= 0) return present < 0 ? Failure{error_code::SERVER_LOST, s.name() + ": the server cannot be read"} : Failure{};
  Params p;
  p.text(def.label);
  Failure f;
  s.run("UPDATE " + find_files_table(s) + " SET \"FOLD\" = '' WHERE \"LABEL\" = $1", p, f);
  return f;
}

std::unique_ptr<FindIndex> make_find_index(std::shared_ptr<Server> s) {
  return std::make_unique<ServerFindIndex>(std::move(s));
}

}  // namespace inv::rt::pg

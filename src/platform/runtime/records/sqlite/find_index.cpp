// The find index of one SQLite database: made, made again, checked and
// asked for candidates (find_index.h).
#include "platform/runtime/records/sqlite/find_index.h"

#include <algorithm>
#include <map>

#include "platform/runtime/records/find_text.h"
#include "platform/runtime/records/sqlite/catalog.h"
#include "platform/runtime/records/sqlite/row_codec.h"
#include "platform/runtime/records/sqlite/schema.h"
#include "platform/runtime/text/search_fold.h"
#include "platform/runtime/text/utf8.h"

namespace inv::rt {

namespace {

// Trigrams without positions: a term is looked up by the pieces it is made
// of, the caller checks the order.
const char* const CREATE_SQL[] = {
    "CREATE VIRTUAL TABLE IF NOT EXISTS \"FIND\" USING fts5(TEXT, content='', columnsize=0, detail=none, "
    "tokenize='trigram case_sensitive 1')",
    "CREATE TABLE IF NOT EXISTS \"FIND_DOCS\" (ID INTEGER PRIMARY KEY, HASH INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS \"FIND_FILES\" (LABEL TEXT PRIMARY KEY, NUMBER INTEGER NOT NULL, "
    "PARTS TEXT NOT NULL, FOLD TEXT NOT NULL)",
};

// Counted in characters, not bytes. The tokenizer makes no token of a shorter text, so a shorter
// term cannot be looked up.
constexpr int TRIGRAM = 3;
// A long phrase is looked up by this many of its trigrams at most; the
// check of each candidate does the rest.
constexpr std::size_t MOST_TRIGRAMS = 16;

// One row of FIND_FILES without its label: the file number, parts and fold the file's texts were
// indexed with.
struct Kept {
  int number = 0;
  std::string parts, fold;
};

// Finalised at the end of its scope. A failed prepare is kept in rc_ and comes back from step(),
// so a caller may bind and step without asking prepared() first: binding to a null statement does
// nothing but return an error.
class Statement {
 public:
  Statement(sqlite3* db, const std::string& sql) { rc_ = sqlite3_prepare_v2(db, sql.c_str(), -1, &s_, nullptr); }
  ~Statement() { sqlite3_finalize(s_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  sqlite3_stmt* get() const { return s_; }
  int prepared() const { return rc_; }
  // One step: SQLITE_ROW, SQLITE_DONE or the failure.
  int step() { return rc_ == SQLITE_OK ? sqlite3_step(s_) : rc_; }

 private:
  sqlite3_stmt* s_ = nullptr;
  int rc_;
};

int exec(sqlite3* db, const std::string& sql) { return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr); }

// Looks the name up among all entries of the schema, whatever their kind. A lookup that fails
// counts as an absent table.
bool has_table(sqlite3* db, const std::string& name) {
  Statement s(db, "SELECT 1 FROM sqlite_master WHERE name = ?1");
  if (s.prepared() != SQLITE_OK) return false;
  sqlite3_bind_text(s.get(), 1, name.c_str(), -1, SQLITE_TRANSIENT);
  return s.step() == SQLITE_ROW;
}

// What FIND_FILES says the index keeps, by label.
int kept_files(sqlite3* db, std::map<std::string, Kept>& out) {
  out.clear();
  // A database that was never indexed is no failure: the map just stays empty.
  if (!has_table(db, "FIND_FILES")) return SQLITE_OK;
  Statement s(db, "SELECT LABEL, NUMBER, PARTS, FOLD FROM \"FIND_FILES\"");
  int rc;
  while ((rc = s.step()) == SQLITE_ROW) {
    auto text = [&](int c) {
      const unsigned char* t = sqlite3_column_text(s.get(), c);
      // A NULL column gives a null pointer, from which no std::string may be made.
      return std::string(t ? reinterpret_cast<const char*>(t) : "");
    };
    out[text(0)] = Kept{sqlite3_column_int(s.get(), 1), text(2), text(3)};
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// A change in any of the three makes the stored entries useless: another number moves the file's
// ids, and other parts or another fold give other texts for the same records.
bool made_as_now(const Kept& k, const FileDef& def) {
  return k.number == def.find.number && k.parts == find_parts_signature(def) && k.fold == text::fold_version();
}

// LABEL is the primary key, so an earlier row of the same file is replaced. An unsuccessful
// prepare shows in the result of step().
int keep(sqlite3* db, const FileDef& def) {
  Statement s(db, "INSERT OR REPLACE INTO \"FIND_FILES\"(LABEL, NUMBER, PARTS, FOLD) VALUES (?1, ?2, ?3, ?4)");
  const std::string parts = find_parts_signature(def), fold = text::fold_version();
  sqlite3_bind_text(s.get(), 1, def.label.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_int(s.get(), 2, def.find.number);
  sqlite3_bind_text(s.get(), 3, parts.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(s.get(), 4, fold.c_str(), -1, SQLITE_TRANSIENT);
  int rc = s.step();
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int64_t rows_of(sqlite3* db, const FileDef& def) {
  Statement s(db, "SELECT count(*) FROM " + quoted(def.label));
  return s.step() == SQLITE_ROW ? sqlite3_column_int64(s.get(), 0) : 0;
}

// The index holds a hash for every record of a file it keeps: records
// added or deleted behind the program's back (with the sqlite3 tool) show
// in the counts.
bool counts_agree(sqlite3* db, const FileDef& def) {
  // The ids of one file lie together, from find_order(number, 0) up to but not including the first
  // of the next number, so a range of the primary key counts them.
  Statement s(db, "SELECT count(*) FROM \"FIND_DOCS\" WHERE ID >= ?1 AND ID < ?2");
  sqlite3_bind_int64(s.get(), 1, find_order(def.find.number, 0));
  sqlite3_bind_int64(s.get(), 2, find_order(def.find.number + 1, 0));
  return s.step() == SQLITE_ROW && sqlite3_column_int64(s.get(), 0) == rows_of(db, def);
}

// Kept as the program keeps it now, every record held.
bool kept_whole(sqlite3* db, const Kept& k, const FileDef& def) {
  // The comparison of three values goes first, and the two counts are made only when it holds.
  return made_as_now(k, def) && counts_agree(db, def);
}

// Each record of the file in record-pointer order with its text, read
// through the file's buffer (left as it was). visit returns false to stop.
int each_text(sqlite3* db, const FindFile& file, const std::function<bool(int64_t, const std::string&)>& visit) {
  Statement s(db, Schema(*file.def).every_row_sql());
  // read_row overwrites the file's buffer for each row, and the caller may have a record in it, so
  // a copy is put back after the walk, also when the walk fails or is stopped.
  RecordCopy as_it_was(*file.def, file.buffer);
  int rc;
  while ((rc = s.step()) == SQLITE_ROW) {
    int64_t recno = read_row(s.get(), *file.def, file.buffer);
    if (!visit(recno, find_text(*file.def, file.buffer))) {
      // A stop asked for by visit is not a failure of SQLite.
      rc = SQLITE_DONE;
      break;
    }
  }
  as_it_was.restore(file.buffer);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// An FTS5 string: the text in double quotes, each inner quote doubled, so
// that nothing a user types is read as the query language.
std::string fts_string(std::string_view text) {
  // For example 5" pipe becomes "5"" pipe".
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

// The trigrams a term is looked up by: one every three characters, and
// the last three, so that each character is in one of them.
void add_trigrams(std::string_view term, std::vector<std::string>& out) {
  std::vector<std::size_t> starts;  // byte offset of each character
  // Offsets of whole characters, so that a piece is never cut inside a UTF-8 sequence.
  for (std::size_t at = 0; at < term.size(); at += text::decode(term, at).length) starts.push_back(at);
  if (starts.size() < TRIGRAM) return;
  // The end of the term closes the list, so that the last piece finds its end at starts[from +
  // TRIGRAM] like the others.
  starts.push_back(term.size());
  const std::size_t chars = starts.size() - 1;
  auto piece = [&](std::size_t from) { return std::string(term.substr(starts[from], starts[from + TRIGRAM] - starts[from])); };
  // Seven characters as in "gardens" give "gar" and "den" here; the one left over is covered below
  // by the last three, "ens". Six, as in "garden", need no such extra piece.
  for (std::size_t i = 0; i + TRIGRAM <= chars; i += TRIGRAM) out.push_back(piece(i));
  if (chars % TRIGRAM) out.push_back(piece(chars - TRIGRAM));
}

// Joins the trigrams of all terms with AND. A record that contains every term contains all these
// trigrams, so none is missed, but one that has them scattered also matches and must be checked by
// the caller. The result is empty when no term has three characters.
std::string match_expression(const std::vector<std::string>& terms) {
  std::vector<std::string> grams;
  for (const std::string& t : terms) add_trigrams(t, grams);
  std::sort(grams.begin(), grams.end());
  grams.erase(std::unique(grams.begin(), grams.end()), grams.end());
  if (grams.size() > MOST_TRIGRAMS) {
    // Spread over them all, so that every term keeps some.
    std::vector<std::string> some;
    // With 40 trigrams this takes numbers 0, 2, 5, 7, 10 and so on to 37. There are more than 16
    // here, so no number is taken twice. Leaving some out can only let more candidates through,
    // never fewer.
    for (std::size_t i = 0; i < MOST_TRIGRAMS; ++i) some.push_back(grams[i * grams.size() / MOST_TRIGRAMS]);
    grams = std::move(some);
  }
  std::string expr;
  for (const std::string& g : grams) expr += (expr.empty() ? "" : " AND ") + fts_string(g);
  return expr;
}

// The index over one database connection. make() writes the index inside one write transaction,
// current() and problems() compare it with the files without changing it, and candidates() asks it
// with two statements kept from call to call.
class SqliteFindIndex final : public FindIndex {
 public:
  explicit SqliteFindIndex(std::shared_ptr<Database> db) : db_(std::move(db)) {}

  // Answers by signatures and counts alone, so a record whose text was changed with the count
  // unchanged is not noticed here; problems() compares the texts' hashes.
  Failure current(const std::vector<FindFile>& files, bool& yes) override {
    std::map<std::string, Kept> kept;
    yes = false;
    if (int rc = kept_files(h(), kept); rc != SQLITE_OK) return db_->failure(rc);
    yes = has_table(h(), "FIND");
    for (const FindFile& f : files) {
      // A file whose table does not exist has no records to index and does not make the index out
      // of date.
      if (!has_table(h(), f.def->label)) continue;
      auto k = kept.find(f.def->label);
      if (k == kept.end() || !kept_whole(h(), k->second, *f.def)) yes = false;
    }
    return {};
  }

  Failure make(const std::vector<FindFile>& files, bool again,
               const std::function<bool(int64_t, int64_t)>& progress) override {
    if (Failure f = db_->begin_write(); f.code) return f;
    bool stopped = false;
    int rc = build(files, again, progress, stopped);
    // A stop by the user outranks the result code. The failure is taken before end_write uses the
    // connection again.
    Failure f = stopped ? Failure{WORK_STOPPED, ""} : rc == SQLITE_OK ? Failure{} : db_->failure(rc);
    // The transaction is closed on success, failure and stop alike, and told which it was. An
    // earlier failure is returned in preference to one from the closing.
    Failure end = db_->end_write(f.code == 0);
    return f.code ? f : end;
  }

  // Findings go to report and the returned Failure tells only that the check itself could not be
  // done. Each file gets the coarsest finding that applies: not held, made otherwise, or else a
  // comparison record by record.
  Failure problems(const std::vector<FindFile>& files,
                   const std::function<void(const std::string&)>& report) override {
    std::map<std::string, Kept> kept;
    if (int rc = kept_files(h(), kept); rc != SQLITE_OK) return db_->failure(rc);
    const bool index = has_table(h(), "FIND") && has_table(h(), "FIND_DOCS");
    for (const FindFile& f : files) {
      const std::string& label = f.def->label;
      if (!has_table(h(), label)) continue;
      auto k = kept.find(label);
      if (!index || k == kept.end()) {
        report(label + ": the find index does not hold this file (inv check --repair makes it)");
        continue;
      }
      if (!made_as_now(k->second, *f.def)) {
        report(label + ": the find index was made by another version of the program (inv check --repair makes it again)");
        continue;
      }
      if (int rc = compare(f, report); rc != SQLITE_OK) return db_->failure(rc);
    }
    return {};
  }

  int shortest_term() const override { return TRIGRAM; }

  // Gives at most limit records in find_order, starting beyond from, which is itself left out: the
  // last candidate of one call can be the from of the next.
  Failure candidates(const std::vector<std::string>& terms, int64_t from, bool forward, int limit,
                     std::vector<FindCandidate>& out) override {
    out.clear();
    const std::string expr = match_expression(terms);
    // No term was long enough to look up. The empty answer then does not mean that no record
    // matches.
    if (expr.empty()) return {};
    int rc = SQLITE_OK;
    // The direction of a sort cannot be bound as a parameter, so each direction has its own
    // statement.
    KeptStatement& k = forward ? forward_ : backward_;
    sqlite3_stmt* s = k.get(h(),
                            forward ? "SELECT rowid FROM \"FIND\" WHERE \"FIND\" MATCH ?1 AND rowid > ?2 "
                                      "ORDER BY rowid LIMIT ?3"
                                    : "SELECT rowid FROM \"FIND\" WHERE \"FIND\" MATCH ?1 AND rowid < ?2 "
                                      "ORDER BY rowid DESC LIMIT ?3",
                            rc);
    // A database without the index yields no candidates rather than a failure.
    if (!s) return has_table(h(), "FIND") ? db_->failure(rc) : Failure{};
    sqlite3_bind_text(s, 1, expr.data(), static_cast<int>(expr.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(s, 2, from);
    sqlite3_bind_int(s, 3, limit);
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) out.push_back({sqlite3_column_int64(s, 0)});
    // Reset at once, since a statement left standing on a row would keep its read of the database
    // open. Clearing the bindings then frees the copy of the expression.
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return rc == SQLITE_DONE ? Failure{} : db_->failure(rc);
  }

 private:
  sqlite3* h() const { return db_->handle(); }

  // Runs inside the transaction begun by make(). It first decides between making everything again
  // and adding the files not kept yet, then indexes those files one after another, writing a
  // file's FIND_FILES row after its records.
  int build(const std::vector<FindFile>& files, bool again, const std::function<bool(int64_t, int64_t)>& progress,
            bool& stopped) {
    // A database that holds none of the files has no index to make.
    if (std::none_of(files.begin(), files.end(), [&](const FindFile& f) { return has_table(h(), f.def->label); }) &&
        !has_table(h(), "FIND"))
      return SQLITE_OK;
    std::map<std::string, Kept> kept;
    int rc = kept_files(h(), kept);
    if (rc != SQLITE_OK) return rc;
    // An index of other texts (another fold, other parts, a file no longer
    // indexed, records written behind its back) is made again whole: a
    // contentless index can only take out what it is told it holds.
    bool whole = again || !has_table(h(), "FIND");
    // One unfit row is enough to drop the index for all files.
    for (const auto& [label, k] : kept) {
      auto f = std::find_if(files.begin(), files.end(), [&](const FindFile& x) { return x.def->label == label; });
      if (f == files.end() || !kept_whole(h(), k, *f->def)) whole = true;
    }
    if (whole)
      for (const char* sql : {"DROP TABLE IF EXISTS \"FIND\"", "DROP TABLE IF EXISTS \"FIND_DOCS\"",
                              "DROP TABLE IF EXISTS \"FIND_FILES\""})
        if (rc == SQLITE_OK) rc = exec(h(), sql);
    for (const char* sql : CREATE_SQL)
      if (rc == SQLITE_OK) rc = exec(h(), sql);
    if (rc != SQLITE_OK) return rc;
    // The tables are new and empty, so the rows read before must not keep any file from being
    // added again.
    if (whole) kept.clear();

    std::vector<const FindFile*> to_add;
    int64_t total = 0;
    for (const FindFile& f : files) {
      if (kept.count(f.def->label) || !has_table(h(), f.def->label)) continue;
      to_add.push_back(&f);
      total += rows_of(h(), *f.def);
    }
    // Prepared after the tables are created, because a statement on a missing table cannot be
    // prepared. Both are reused for all records.
    Statement add(h(), "INSERT INTO \"FIND\"(rowid, TEXT) VALUES (?1, ?2)");
    Statement doc(h(), "INSERT OR REPLACE INTO \"FIND_DOCS\"(ID, HASH) VALUES (?1, ?2)");
    if (add.prepared() != SQLITE_OK) return add.prepared();
    if (doc.prepared() != SQLITE_OK) return doc.prepared();
    int64_t done = 0;
    // The call with 0 tells the total before the work begins and gives the first chance to stop.
    if (progress && !progress(0, total)) {
      stopped = true;
      return SQLITE_OK;
    }
    for (const FindFile* f : to_add) {
      rc = each_text(h(), *f, [&](int64_t recno, const std::string& text) {
        ++done;
        const int64_t order = find_order(f->def->find.number, recno);
        // Stands for success when there is no text to insert.
        int a = SQLITE_DONE;
        // A record without text gets no entry in FIND but still a hash in FIND_DOCS, so that
        // counts_agree can compare the documents with the records one for one.
        if (!text.empty()) {
          sqlite3_bind_int64(add.get(), 1, order);
          sqlite3_bind_text(add.get(), 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
          a = sqlite3_step(add.get());
          sqlite3_reset(add.get());
        }
        sqlite3_bind_int64(doc.get(), 1, order);
        // SQLite's integers are signed, so a hash above the signed range is stored as a negative
        // number; compare() casts it back before comparing.
        sqlite3_bind_int64(doc.get(), 2, static_cast<int64_t>(find_text_hash(text)));
        int d = sqlite3_step(doc.get());
        sqlite3_reset(doc.get());
        if (a != SQLITE_DONE || d != SQLITE_DONE) {
          rc = a != SQLITE_DONE ? a : d;
          return false;
        }
        if (progress && !progress(done, total)) {
          stopped = true;
          return false;
        }
        return true;
      });
      if (rc != SQLITE_OK || stopped) return rc;
      if ((rc = keep(h(), *f->def)) != SQLITE_OK) return rc;
    }
    // A made index is merged into one piece: smaller, and quicker to ask.
    if (!to_add.empty()) rc = exec(h(), "INSERT INTO \"FIND\"(\"FIND\") VALUES ('optimize')");
    return rc;
  }

  // The records of a file against the texts the index holds for them,
  // side by side in record-pointer order.
  int compare(const FindFile& f, const std::function<void(const std::string&)>& report) {
    // A merge of two ascending lists. With records 1, 2, 4 and documents 1, 3, 4: record 1 meets
    // its document, record 2 finds document 3 waiting and is missing, record 4 first passes
    // document 3 as gone and then meets its own.
    const int64_t low = find_order(f.def->find.number, 0), high = find_order(f.def->find.number + 1, 0);
    Statement docs(h(), "SELECT ID, HASH FROM \"FIND_DOCS\" WHERE ID >= ?1 AND ID < ?2 ORDER BY ID");
    if (docs.prepared() != SQLITE_OK) return docs.prepared();
    sqlite3_bind_int64(docs.get(), 1, low);
    sqlite3_bind_int64(docs.get(), 2, high);
    int drc = docs.step();
    int64_t missing = 0, gone = 0, first_missing = 0, first_gone = 0;
    auto doc_id = [&] { return sqlite3_column_int64(docs.get(), 0); };
    auto passed_doc = [&] {
      // The count is still 0 at the first one, so its record pointer is remembered and later ones
      // leave it alone.
      if (!gone++) first_gone = find_pointer(doc_id());
      drc = docs.step();
    };
    int rc = each_text(h(), f, [&](int64_t recno, const std::string& text) {
      const int64_t order = find_order(f.def->find.number, recno);
      while (drc == SQLITE_ROW && doc_id() < order) passed_doc();
      const bool held = drc == SQLITE_ROW && doc_id() == order;
      const bool right = held && static_cast<uint64_t>(sqlite3_column_int64(docs.get(), 1)) == find_text_hash(text);
      // A record whose text has changed since it was indexed counts as missing too.
      if (!right && !missing++) first_missing = recno;
      // A document with the wrong hash is also stepped over, so that the same record is not
      // counted as gone as well.
      if (held) drc = docs.step();
      return true;
    });
    while (rc == SQLITE_OK && drc == SQLITE_ROW) passed_doc();
    // A failed read of the documents ends the merge early and would make the remaining records
    // look missing, so it is returned before anything is reported.
    if (rc == SQLITE_OK && drc != SQLITE_DONE) rc = drc;
    if (rc != SQLITE_OK) return rc;
    const std::string& label = f.def->label;
    auto records = [](int64_t n) { return std::to_string(n) + (n == 1 ? " record" : " records"); };
    if (missing)
      report(label + ": " + records(missing) + " not in the find index as they stand (the first: record " +
             std::to_string(first_missing) + "; inv check --repair makes the index again)");
    if (gone)
      report(label + ": the find index holds " + records(gone) + " that the file no longer has (the first: record " +
             std::to_string(first_gone) + "; inv check --repair makes the index again)");
    // Differences found are not failures; they have been reported.
    return SQLITE_OK;
  }

  // Declared before the statements and so destroyed after them: they are finalised while this
  // reference still holds the connection.
  std::shared_ptr<Database> db_;
  KeptStatement forward_, backward_;
};

}  // namespace

// GLOB takes the underscore literally, where LIKE would let it match any character. The pattern
// also covers the tables FTS5 makes for itself, such as FIND_data.
const char* const NOT_FIND_INDEX_TABLE = "name <> 'FIND' AND name NOT GLOB 'FIND_*'";

// The same rule as NOT_FIND_INDEX_TABLE, for a name already read; the two must change together.
bool is_find_index_table(std::string_view name) { return name == "FIND" || name.starts_with("FIND_"); }

int keep_new_file(Database& db, const FileDef& def) {
  // Number 0 marks a file that is not indexed.
  if (def.find.number == 0) return SQLITE_OK;
  int rc = SQLITE_OK;
  for (const char* sql : CREATE_SQL)
    if (rc == SQLITE_OK) rc = db.exec(sql);
  if (rc != SQLITE_OK) return rc;
  std::map<std::string, Kept> kept;
  if ((rc = kept_files(db.handle(), kept)) != SQLITE_OK) return rc;
  // A new table has no records and the index no documents for it, so the file counts as wholly
  // kept from the start. A row already there is left alone: it may carry the mark of forget_file,
  // which must last until the index is made again.
  return kept.count(def.label) ? SQLITE_OK : keep(db.handle(), def);
}

int forget_file(Database& db, const FileDef& def) {
  if (def.find.number == 0 || !has_table(db.handle(), "FIND_FILES")) return SQLITE_OK;
  // The row is changed, not deleted. Without it build() would take a table made again under this
  // label for a file never indexed, and add its records beside the old entries.
  Statement s(db.handle(), "UPDATE \"FIND_FILES\" SET FOLD = '' WHERE LABEL = ?1");
  sqlite3_bind_text(s.get(), 1, def.label.c_str(), -1, SQLITE_TRANSIENT);
  int rc = s.step();
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::unique_ptr<FindIndex> make_find_index(std::shared_ptr<Database> db) {
  return std::make_unique<SqliteFindIndex>(std::move(db));
}

}  // namespace inv::rt

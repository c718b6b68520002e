#include "platform/runtime/records/sqlite/content_store.h"

#include <string>
#include <vector>

#include "platform/runtime/records/sqlite/catalog.h"

namespace inv::rt::sqlite {

namespace {

// A rowid table with its key beside it: the parts are large, and a table
// WITHOUT ROWID would carry them inside its index's pages.
const char* const CREATE_SQL =
    "CREATE TABLE IF NOT EXISTS CONTENT (SHA256 TEXT NOT NULL, PART INTEGER NOT NULL, BYTES BLOB NOT NULL);"
    "CREATE UNIQUE INDEX IF NOT EXISTS \"CONTENT.KPART\" ON CONTENT (SHA256, PART)";

// A statement prepared for one call, finalised however the call ends.
class Statement {
 public:
  Statement(Database& db, const char* sql) : db_(db) { rc_ = sqlite3_prepare_v2(db.handle(), sql, -1, &s_, nullptr); }
  ~Statement() { sqlite3_finalize(s_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool ok() const { return rc_ == SQLITE_OK; }
  Failure failure() const { return db_.failure(rc_); }
  sqlite3_stmt* get() const { return s_; }
  void bind(int n, const std::string& text) { sqlite3_bind_text(s_, n, text.data(), static_cast<int>(text.size()), SQLITE_STATIC); }
  int step() { return rc_ = sqlite3_step(s_); }

 private:
  Database& db_;
  sqlite3_stmt* s_ = nullptr;
  int rc_ = SQLITE_OK;
};

class SqliteContentStore final : public ContentStore {
 public:
  explicit SqliteContentStore(std::shared_ptr<Database> db) : db_(std::move(db)) {}

  Failure put(const std::string& digest, int32_t part, std::span<const uint8_t> bytes) override {
    if (!present())
      if (int rc = db_->exec(CREATE_SQL); rc != SQLITE_OK) return db_->failure(rc);
    Statement s(*db_, "INSERT OR REPLACE INTO CONTENT (SHA256, PART, BYTES) VALUES (?1, ?2, ?3)");
    if (!s.ok()) return s.failure();
    s.bind(1, digest);
    sqlite3_bind_int(s.get(), 2, part);
    // An empty part is an empty blob, never NULL (a null pointer binds NULL).
    if (bytes.empty())
      sqlite3_bind_zeroblob(s.get(), 3, 0);
    else
      sqlite3_bind_blob64(s.get(), 3, bytes.data(), bytes.size(), SQLITE_STATIC);
    return s.step() == SQLITE_DONE ? Failure{} : s.failure();
  }

  Failure get(const std::string& digest, int32_t part, std::vector<uint8_t>& bytes) override {
    bytes.clear();
    if (!present()) return {error_code::NOT_FOUND, digest};
    Statement s(*db_, "SELECT BYTES FROM CONTENT WHERE SHA256 = ?1 AND PART = ?2");
    if (!s.ok()) return s.failure();
    s.bind(1, digest);
    sqlite3_bind_int(s.get(), 2, part);
    int rc = s.step();
    if (rc == SQLITE_DONE) return {error_code::NOT_FOUND, digest};
    if (rc != SQLITE_ROW) return s.failure();
    const auto* blob = static_cast<const uint8_t*>(sqlite3_column_blob(s.get(), 0));
    bytes.assign(blob, blob + sqlite3_column_bytes(s.get(), 0));
    return {};
  }

  Failure size(const std::string& digest, int32_t& parts, int64_t& bytes) override {
    parts = 0;
    bytes = 0;
    if (!present()) return {};
    Statement s(*db_, "SELECT count(*), total(length(BYTES)) FROM CONTENT WHERE SHA256 = ?1");
    if (!s.ok()) return s.failure();
    s.bind(1, digest);
    if (s.step() != SQLITE_ROW) return s.failure();
    parts = sqlite3_column_int(s.get(), 0);
    bytes = sqlite3_column_int64(s.get(), 1);
    return {};
  }

  Failure erase(const std::string& digest) override {
    if (!present()) return {};
    Statement s(*db_, "DELETE FROM CONTENT WHERE SHA256 = ?1");
    if (!s.ok()) return s.failure();
    s.bind(1, digest);
    return s.step() == SQLITE_DONE ? Failure{} : s.failure();
  }

  Failure each(const std::function<bool(const std::string&, int32_t, int64_t)>& visit) override {
    if (!present()) return {};
    // One content at a time from the key's index: a pass over thousands of
    // photos holds one row, never the list.
    std::string after;
    for (;;) {
      Statement s(*db_,
                  "SELECT SHA256, count(*), total(length(BYTES)) FROM CONTENT WHERE SHA256 = "
                  "(SELECT min(SHA256) FROM CONTENT WHERE SHA256 > ?1)");
      if (!s.ok()) return s.failure();
      s.bind(1, after);
      if (s.step() != SQLITE_ROW) return s.failure();
      const unsigned char* digest = sqlite3_column_text(s.get(), 0);
      if (!digest) return {};
      after = reinterpret_cast<const char*>(digest);
      const int32_t parts = sqlite3_column_int(s.get(), 1);
      const int64_t bytes = sqlite3_column_int64(s.get(), 2);
      if (!visit(after, parts, bytes)) return {};
    }
  }

 private:
  // Whether the database has the table, asked each time: another copy of
  // the program may make it meanwhile, and a rollback may take it away.
  bool present() { return tables_named(db_->handle(), CONTENT_TABLE) > 0; }

  std::shared_ptr<Database> db_;
};

}  // namespace

std::unique_ptr<ContentStore> content_store(std::shared_ptr<Database> db) {
  return std::make_unique<SqliteContentStore>(std::move(db));
}

}  // namespace inv::rt::sqlite

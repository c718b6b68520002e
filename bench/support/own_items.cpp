/*
 * Builds an items table with its indexes in a database file of its own, and loads it from
 * generated records or by copying another database's INVEN table. The constructor makes the file,
 * connects, then creates the table, so the loading methods can count on it. FIELDS and KEYS set
 * one column order that the wide indexes, insert and copy_from share; the binds and the SELECT
 * list must follow it. fill passes each record through the shared data::INV.
 */
#include "own_items.h"

#include <algorithm>
#include <filesystem>
#include <numeric>
#include <random>
#include <vector>

#include "items.h"

namespace inv::bench {

namespace {

// With id in front and KEYS behind, these 22 names make the 27 values of an inserted row.
constexpr const char* FIELDS =
    "type, invid, souid, makid, ins_sysid, qty, cost, value, bank, check_no, invoice, insvalue, descrip_a, "
    "descrip_b, maker, serial, model, sellor, datedesc, date, room, insur";
constexpr const char* KEYS = "k_room, k_descrip, k_type, k_insur";

// IF NOT EXISTS leaves indexes already in the file as they are, so shape decides only the form of
// those created now.
std::string create_sql(IndexShape shape) {
  std::string sql =
      "CREATE TABLE IF NOT EXISTS items (id INTEGER PRIMARY KEY, type TEXT, invid INTEGER, souid INTEGER, "
      "makid INTEGER, ins_sysid INTEGER, qty INTEGER, cost REAL, value REAL, bank TEXT, check_no INTEGER, "
      "invoice TEXT, insvalue REAL, descrip_a TEXT, descrip_b TEXT, maker TEXT, serial TEXT, model TEXT, "
      "sellor TEXT, datedesc TEXT, date INTEGER, room TEXT, insur TEXT, k_room BLOB, k_descrip BLOB, "
      "k_type BLOB, k_insur BLOB);";
  // Each index text below leaves its bracket open for this list. Narrow gives "by_policy ON items
  // (ins_sysid);", while wide puts every field and key before the closing bracket.
  const std::string carried = shape == IndexShape::Wide ? std::string(", ") + FIELDS + ", " + KEYS : "";
  for (const char* index : {"by_location ON items (k_room, k_descrip", "by_type ON items (k_type, k_descrip",
                            "by_insur ON items (k_insur, k_descrip", "by_policy ON items (ins_sysid"})
    sql += std::string("CREATE INDEX IF NOT EXISTS ") + index + carried + ");";
  // Stands outside the loop, so it stays narrow in both shapes.
  return sql + "CREATE UNIQUE INDEX IF NOT EXISTS by_invid ON items (invid);";
}

// Makes the file when it is missing: the raw side opens only what is there.
const std::string& made(const std::string& path) {
  // Returning the path lets this run inside the base-class initialiser, before the connection is
  // opened.
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  sqlite3_close(db);
  return path;
}

// Scans back from the full width N, not from the stored length, so the bytes after the text must
// be blanks. A value of blanks alone gives an empty string.
template <int N>
std::string text_of(const rt::Str<N>& v) {
  int n = N;
  while (n > 0 && v.v[n - 1] == ' ') --n;
  return std::string(v.v, static_cast<std::size_t>(n));
}

}  // namespace

// RawItems::read goes by position, so names that differ from the INVEN table, such as check_no and
// k_descrip, do not matter to it.
const char* const OwnItems::COLUMNS =
    "id, type, invid, souid, makid, ins_sysid, qty, cost, value, bank, check_no, invoice, insvalue, descrip_a, "
    "descrip_b, maker, serial, model, sellor, datedesc, date, room, insur, k_room, k_descrip, k_type, k_insur";

OwnItems::OwnItems(const std::string& path, IndexShape shape) : RawDatabase(made(path)), path_(path) {
  exec(create_sql(shape));
}

OwnItems::~OwnItems() { sqlite3_finalize(insert_); }

void OwnItems::insert(int64_t id, const data::InvenRecord& r) {
  if (!insert_)
    insert_ = prepare(std::string("INSERT INTO items (id, ") + FIELDS + ", " + KEYS +
                      ") VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
  sqlite3_stmt* s = insert_;
  int n = 1;
  // Temporaries may be passed, because SQLITE_TRANSIENT copies the bytes before they are
  // destroyed.
  auto text = [&](const std::string& t) { sqlite3_bind_text(s, n++, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT); };
  sqlite3_bind_int64(s, n++, id);
  // These four are kept because each is bound twice, once as text and once through its collation
  // key.
  const std::string type = text_of(r.TYPE), descrip = text_of(r.DESCRIP_A), room = text_of(r.ROOM),
                    insur = text_of(r.INSUR);
  text(type);
  for (int32_t v : {r.INVID, r.SOUID, r.MAKID, r.INS_SYSID, r.QTY}) sqlite3_bind_int(s, n++, v);
  sqlite3_bind_double(s, n++, r.COST.value());
  sqlite3_bind_double(s, n++, r.VALUE.value());
  text(text_of(r.BANK));
  sqlite3_bind_int(s, n++, r.CHECK);
  text(text_of(r.INVOICE));
  sqlite3_bind_double(s, n++, r.INSVALUE.value());
  text(descrip);
  text(text_of(r.DESCRIP_B));
  text(text_of(r.MAKER));
  text(text_of(r.SERIAL));
  text(text_of(r.MODEL));
  text(text_of(r.SELLOR));
  text(text_of(r.DATEDESC));
  sqlite3_bind_int(s, n++, r.DATE);
  text(room);
  text(insur);
  // Same order as KEYS, not the order in which the texts were bound.
  for (const std::string& t : {room, descrip, type, insur}) {
    const std::string k = collation_key(t);
    sqlite3_bind_blob(s, n++, k.data(), static_cast<int>(k.size()), SQLITE_TRANSIENT);
  }
  if (sqlite3_step(s) != SQLITE_DONE) stop(db(), "insert");
  sqlite3_reset(s);
}

void OwnItems::fill(int count) {
  std::vector<int> order(static_cast<std::size_t>(count));
  std::iota(order.begin(), order.end(), 0);
  // The fixed seed repeats the same order on every run with the same library.
  std::shuffle(order.begin(), order.end(), std::mt19937(1));
  // 25,000 items are committed at 10,000, 20,000 and 25,000.
  for (std::size_t at = 0; at < order.size();) {
    exec("BEGIN IMMEDIATE");
    for (std::size_t end = std::min(order.size(), at + 10'000); at < end; ++at) {
      make_item(order[at], count);
      // Row ids rise from 1 in order of insertion while the item index jumps about. The table must
      // not hold these ids already, or the primary key rejects the row.
      insert(static_cast<int64_t>(at) + 1, data::INV);
    }
    exec("COMMIT");
  }
}

void OwnItems::copy_from(const std::string& path) {
  // The path is bound as a parameter, so quotes in it need no escaping.
  sqlite3_stmt* attach = prepare("ATTACH DATABASE ?1 AS program");
  run(attach, {path}, {}, {});
  sqlite3_finalize(attach);
  // The SELECT list matches id, FIELDS and KEYS place by place. Collation keys are copied, not
  // computed again, and a failing statement ends the process before COMMIT.
  exec(std::string("BEGIN IMMEDIATE; INSERT INTO items (id, ") + FIELDS + ", " + KEYS +
       ") SELECT RECNO, TYPE, INVID, SOUID, MAKID, INS_SYSID, QTY, COST, VALUE, BANK, \"CHECK\", INVOICE, "
       "INSVALUE, DESCRIP_A, DESCRIP_B, MAKER, SERIAL, MODEL, SELLOR, DATEDESC, DATE, ROOM, INSUR, K_ROOM, "
       "K_DESCRIP_A, K_TYPE, K_INSUR FROM program.INVEN; COMMIT; DETACH DATABASE program");
}

int64_t OwnItems::bytes() const {
  // Moves the pages still in the write-ahead log into the main file; the size read next would
  // otherwise miss them.
  exec("PRAGMA wal_checkpoint(TRUNCATE)");
  return static_cast<int64_t>(std::filesystem::file_size(path_));
}

}  // namespace inv::bench

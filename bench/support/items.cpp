/*
 * Generates item records that depend only on their index and the item count, and moves such
 * records in and out of the INVEN table with hand-written SQL. make_item fills the shared
 * data::INV, insert writes a record with its collation keys, and read takes a selected row back.
 * Columns are matched by position, so the COLUMNS list and the reads, like the INSERT list and its
 * binds, must change together.
 */
#include "items.h"

#include <cmath>
#include <cstring>

#include "set_files.h"

namespace inv::bench {

namespace {

// The column's bytes as they are: the items are plain ASCII of their width.
template <int N>
void text_column(sqlite3_stmt* s, int c, rt::Str<N>& out) {
  // The byte count is cut to the capacity before the copy, so a longer stored text is shortened.
  auto n = static_cast<std::size_t>(sqlite3_column_bytes(s, c));
  const unsigned char* t = sqlite3_column_text(s, c);
  if (n > rt::Str<N>::capacity) n = rt::Str<N>::capacity;
  std::memcpy(out.v, t, n);
  out.length = static_cast<uint16_t>(n);
}

// SQLite gives a null pointer for NULL and for an empty blob alike. Clearing then keeps the key of
// the row read before from staying in out.
void blob_column(sqlite3_stmt* s, int c, std::string& out) {
  const void* b = sqlite3_column_blob(s, c);
  if (b)
    out.assign(static_cast<const char*>(b), static_cast<std::size_t>(sqlite3_column_bytes(s, c)));
  else
    out.clear();
}

// Rounds instead of truncating, because a decimal price is rarely exact in binary: 0.29 * 100
// comes out just below 29, which a plain cast would turn into 28.
int64_t cents(sqlite3_stmt* s, int c) { return std::llround(sqlite3_column_double(s, c) * 100); }

// The collation key of the text (kept without its trailing blanks).
template <int N>
std::string normalised(const rt::Str<N>& v) {
  return collation_key(std::string(v.view()));
}

// SQLITE_TRANSIENT has SQLite take its own copy, so v may change once the call returns.
template <int N>
void bind_text(sqlite3_stmt* s, int n, const rt::Str<N>& v) {
  sqlite3_bind_text(s, n, v.v, static_cast<int>(v.length), SQLITE_TRANSIENT);
}

// Writes v in base 26 at a fixed width, last letter first, with A as zero: 27 at width 2 gives
// "BB". Higher digits that do not fit are dropped, so 676 at width 2 is "AA" again.
std::string letters(uint64_t v, int count) {
  std::string s(static_cast<std::size_t>(count), 'A');
  for (int k = count - 1; k >= 0; --k, v /= 26) s[static_cast<std::size_t>(k)] = static_cast<char>('A' + v % 26);
  return s;
}

}  // namespace

void make_item(int i, int n) {
  static const char* const types[] = {"Furniture", "Electronics", "Jewelry", "Tools", "Art", "Books", "Clothing"};
  static const char* const policies[] = {"Homeowners", "Valuables", "Renters"};
  data::InvenRecord& r = data::INV;
  // One hash feeds most fields through different shifts and remainders, so item i comes out the
  // same on every run.
  uint64_t h = scatter(static_cast<uint64_t>(i));
  // Maps i from 0 to n - 1 onto the 676 two-letter codes in rising order: i = 500 of n = 1000
  // gives 338, which is 13 * 26, so "NA room". The product is taken in 64 bits because i * 676
  // would overflow an int from about 3.2 million items. n must not be 0.
  r.ROOM = letters(static_cast<uint64_t>(i) * 676 / static_cast<uint64_t>(n), 2) + " room";
  r.DESCRIP_A = letters(h, 8);
  r.DESCRIP_B = "description of the item";
  r.TYPE = types[h % 7];
  r.INVID = i + 1;
  r.SOUID = static_cast<int32_t>(h % 500);
  r.MAKID = static_cast<int32_t>((h >> 9) % 500);
  r.INS_SYSID = static_cast<int32_t>((h >> 18) % 20);
  // Identifier 0 gets an empty policy name; others share three names, so 4 gives policies[1],
  // "Valuables".
  r.INSUR = r.INS_SYSID ? policies[r.INS_SYSID % 3] : "";
  r.QTY = 1 + static_cast<int32_t>((h >> 23) % 4);
  // Hundredths, from 0.00 to 999.99.
  r.COST.scaled = static_cast<int64_t>((h >> 25) % 100'000);
  r.VALUE.scaled = r.COST.scaled;
  r.INSVALUE.scaled = r.COST.scaled;
  r.BANK = "First National";
  r.CHECK = static_cast<int32_t>((h >> 42) % 10'000);
  r.INVOICE = "INV-" + std::to_string(i + 1);
  r.MAKER = "Maker Company";
  r.SERIAL = "SN" + std::to_string(h % 1'000'000'007);
  r.MODEL = "Model 7";
  r.SELLOR = "Seller Company";
  r.DATEDESC = "Purchase";
  r.DATE = 70'000 + static_cast<int32_t>((h >> 50) % 5'000);
}

// RECNO is column 0, the fields are 1 to 22 and the key parts 23 to 26. CHECK is quoted because it
// is an SQL keyword.
const char* const RawItems::COLUMNS =
    "RECNO, TYPE, INVID, SOUID, MAKID, INS_SYSID, QTY, COST, VALUE, BANK, \"CHECK\", INVOICE, INSVALUE, DESCRIP_A, "
    "DESCRIP_B, MAKER, SERIAL, MODEL, SELLOR, DATEDESC, DATE, ROOM, INSUR, K_ROOM, K_DESCRIP_A, K_TYPE, K_INSUR";
// Leaves out a row only when both key parts are empty. SQLite uses a partial index only if the
// query's condition implies the index's own.
const char* const RawItems::BY_LOCATION_WHERE = " WHERE (K_ROOM <> x'' OR K_DESCRIP_A <> x'')";
// RP settles ties between equal keys, which keeps the order of duplicates fixed.
const char* const RawItems::BY_LOCATION_UP = " ORDER BY K_ROOM, K_DESCRIP_A, RP";
// Every term is reversed, RP included, so this is the exact opposite of BY_LOCATION_UP.
const char* const RawItems::BY_LOCATION_DOWN = " ORDER BY K_ROOM DESC, K_DESCRIP_A DESC, RP DESC";

// Runs before the base class closes the connection; finalizing a null statement does nothing.
RawItems::~RawItems() { sqlite3_finalize(insert_); }

int64_t RawItems::read(sqlite3_stmt* s, data::InvenRecord& r, RawKeys& keys) {
  // Starts past RECNO, which is fetched last by its number. Each line takes the next column, so
  // the order of these lines is what ties fields to columns.
  int c = 1;
  text_column(s, c++, r.TYPE);
  r.INVID = sqlite3_column_int(s, c++);
  r.SOUID = sqlite3_column_int(s, c++);
  r.MAKID = sqlite3_column_int(s, c++);
  r.INS_SYSID = sqlite3_column_int(s, c++);
  r.QTY = sqlite3_column_int(s, c++);
  r.COST.scaled = cents(s, c++);
  r.VALUE.scaled = cents(s, c++);
  text_column(s, c++, r.BANK);
  r.CHECK = sqlite3_column_int(s, c++);
  text_column(s, c++, r.INVOICE);
  r.INSVALUE.scaled = cents(s, c++);
  text_column(s, c++, r.DESCRIP_A);
  text_column(s, c++, r.DESCRIP_B);
  text_column(s, c++, r.MAKER);
  text_column(s, c++, r.SERIAL);
  text_column(s, c++, r.MODEL);
  text_column(s, c++, r.SELLOR);
  text_column(s, c++, r.DATEDESC);
  r.DATE = sqlite3_column_int(s, c++);
  text_column(s, c++, r.ROOM);
  text_column(s, c++, r.INSUR);
  blob_column(s, c++, keys.room);
  blob_column(s, c++, keys.descrip_a);
  blob_column(s, c++, keys.type);
  blob_column(s, c++, keys.insur);
  return sqlite3_column_int64(s, 0);
}

void RawItems::insert(int64_t recno, const data::InvenRecord& r) {
  // Prepared at the first insert and reused for the later ones. No transaction is opened here, so
  // without one from the caller each row commits by itself.
  if (!insert_)
    insert_ = prepare(
        "INSERT INTO INVEN (RECNO, RP, TYPE, INVID, SOUID, MAKID, INS_SYSID, QTY, COST, VALUE, BANK, \"CHECK\", "
        "INVOICE, INSVALUE, DESCRIP_A, DESCRIP_B, MAKER, SERIAL, MODEL, SELLOR, DATEDESC, DATE, ROOM, INSUR, K_ROOM, "
        "K_DESCRIP_A, K_TYPE, K_INSUR) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
  sqlite3_stmt* s = insert_;
  int n = 1;
  sqlite3_bind_int64(s, n++, recno);
  sqlite3_bind_int64(s, n++, recno);
  bind_text(s, n++, r.TYPE);
  for (int32_t v : {r.INVID, r.SOUID, r.MAKID, r.INS_SYSID, r.QTY}) sqlite3_bind_int(s, n++, v);
  sqlite3_bind_double(s, n++, r.COST.value());
  sqlite3_bind_double(s, n++, r.VALUE.value());
  bind_text(s, n++, r.BANK);
  sqlite3_bind_int(s, n++, r.CHECK);
  bind_text(s, n++, r.INVOICE);
  sqlite3_bind_double(s, n++, r.INSVALUE.value());
  bind_text(s, n++, r.DESCRIP_A);
  bind_text(s, n++, r.DESCRIP_B);
  bind_text(s, n++, r.MAKER);
  bind_text(s, n++, r.SERIAL);
  bind_text(s, n++, r.MODEL);
  bind_text(s, n++, r.SELLOR);
  bind_text(s, n++, r.DATEDESC);
  sqlite3_bind_int(s, n++, r.DATE);
  bind_text(s, n++, r.ROOM);
  bind_text(s, n++, r.INSUR);
  // The keys follow the order K_ROOM, K_DESCRIP_A, K_TYPE, K_INSUR, which differs from the order
  // of the fields above.
  for (const std::string& k : {normalised(r.ROOM), normalised(r.DESCRIP_A), normalised(r.TYPE), normalised(r.INSUR)})
    sqlite3_bind_blob(s, n++, k.data(), static_cast<int>(k.size()), SQLITE_TRANSIENT);
  if (sqlite3_step(s) != SQLITE_DONE) stop(db(), "insert");
  // SQLite refuses new bindings on a stepped statement until it is reset.
  sqlite3_reset(s);
}

}  // namespace inv::bench

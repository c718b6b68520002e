// The record-file service against the raw SQLite C API doing the same work,
// on a file of INVEN-shaped records, each pair measured in the same run.
// INV_BENCH_ITEMS sets the file size (default 1,000,000); the other counts
// are a tenth of it, at most 100,000. Exits 1 when a ratio misses its limit.
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/runtime/records/record.h"
#include "platform/runtime/records/record_file.h"

namespace {

using namespace inv::rt;

struct Inven {
  Str<25> TYPE;
  int32_t INVID = 0;
  int32_t SOUID = 0;
  int32_t MAKID = 0;
  int32_t INS_SYSID = 0;
  int32_t QTY = 0;
  Dec<11, 2> COST;
  Dec<11, 2> VALUE;
  Str<25> BANK;
  int32_t CHECK = 0;
  Str<25> INVOICE;
  Dec<11, 2> INSVALUE;
  Str<8> DESCRIP_A;
  Str<34> DESCRIP_B;
  Str<35> MAKER;
  Str<25> SERIAL;
  Str<25> MODEL;
  Str<35> SELLOR;
  Str<25> DATEDESC;
  int32_t DATE = 0;
  Str<25> ROOM;
  Str<30> INSUR;
};

const FileDef& inven_def() {
  static const FileDef d{
      "INVEN", "INV",
      {INV_FIELD(Inven, TYPE), INV_FIELD(Inven, INVID), INV_FIELD(Inven, SOUID), INV_FIELD(Inven, MAKID),
       INV_FIELD(Inven, INS_SYSID), INV_FIELD(Inven, QTY), INV_FIELD(Inven, COST), INV_FIELD(Inven, VALUE),
       INV_FIELD(Inven, BANK), INV_FIELD(Inven, CHECK), INV_FIELD(Inven, INVOICE), INV_FIELD(Inven, INSVALUE),
       INV_FIELD(Inven, DESCRIP_A), INV_FIELD(Inven, DESCRIP_B), INV_FIELD(Inven, MAKER), INV_FIELD(Inven, SERIAL),
       INV_FIELD(Inven, MODEL), INV_FIELD(Inven, SELLOR), INV_FIELD(Inven, DATEDESC), INV_FIELD(Inven, DATE),
       INV_FIELD(Inven, ROOM), INV_FIELD(Inven, INSUR)},
      {{"DESCRIP", 12, 2}},
      {{"BY_LOCATION", {20, 12}}, {"BY_TYPE", {0, 12}}, {"KINSUR", {21, 12}}, {"KINS_SYSID", {4}},
       {"KINVID", {1}, true}}};
  return d;
}
const Key BY_LOCATION{&inven_def(), 0};
const Key KINVID{&inven_def(), 4};

double seconds(const std::function<void()>& f) {
  auto t0 = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

long rss_kb() {
  std::ifstream in("/proc/self/statm");
  long size = 0, resident = 0;
  in >> size >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

void fill(Inven& r, int32_t id, std::mt19937& rng, bool same_key) {
  static const char* rooms[] = {"Kitchen", "Den", "Dining", "Living room", "Attic", "Garage", "Office", "Bedroom 1",
                                "Bedroom 2", "Bath", "Hall", "Porch"};
  static const char* types[] = {"Furniture", "Electronics", "Jewelry", "Tools", "Art", "Books", "Clothing"};
  char d[9];
  for (int i = 0; i < 8; ++i) d[i] = static_cast<char>('A' + rng() % 26);
  d[8] = 0;
  r = Inven{};
  r.TYPE = types[rng() % 7];
  r.INVID = id;
  r.SOUID = static_cast<int32_t>(rng() % 500);
  r.MAKID = static_cast<int32_t>(rng() % 500);
  r.INS_SYSID = static_cast<int32_t>(rng() % 20);
  r.QTY = 1;
  r.COST = (rng() % 100000) / 100.0;
  r.VALUE = r.COST.value();
  r.BANK = "First National";
  r.CHECK = static_cast<int32_t>(rng() % 10000);
  r.INVOICE = "INV-" + std::to_string(id);
  r.INSVALUE = r.COST.value();
  r.DESCRIP_A = same_key ? "Same" : d;
  r.DESCRIP_B = "description of the item";
  r.MAKER = "Maker Company";
  r.SERIAL = "SN" + std::to_string(rng());
  r.MODEL = "Model 7";
  r.SELLOR = "Seller Company";
  r.DATEDESC = "Purchase";
  r.DATE = 70000 + static_cast<int32_t>(rng() % 5000);
  r.ROOM = same_key ? "Same" : rooms[rng() % 12];
  r.INSUR = "Homeowners";
}

// The raw side: hand-written SQL over the same tables.
struct Raw {
  sqlite3* db = nullptr;
  explicit Raw(const std::string& path) {
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
  }
  ~Raw() { sqlite3_close(db); }
  sqlite3_stmt* prepare(const std::string& sql) const {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v3(db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK) {
      std::fprintf(stderr, "raw: %s\n", sqlite3_errmsg(db));
      std::exit(2);
    }
    return s;
  }
};

const char* COLS =
    "RECNO, TYPE, INVID, SOUID, MAKID, INS_SYSID, QTY, COST, VALUE, BANK, \"CHECK\", INVOICE, INSVALUE, DESCRIP_A, "
    "DESCRIP_B, MAKER, SERIAL, MODEL, SELLOR, DATEDESC, DATE, ROOM, INSUR, K_ROOM, K_DESCRIP_A";

template <int N>
void text_col(sqlite3_stmt* s, int c, Str<N>& out) {
  auto n = static_cast<std::size_t>(sqlite3_column_bytes(s, c));
  const unsigned char* t = sqlite3_column_text(s, c);
  if (n > N) n = N;
  std::memcpy(out.v, t, n);
  std::memset(out.v + n, ' ', N - n);
}

// A row into the record, as a hand-written program would; returns RECNO.
int64_t read_raw(sqlite3_stmt* s, Inven& r, std::string& k1, std::string& k2) {
  int c = 1;
  text_col(s, c++, r.TYPE);
  r.INVID = sqlite3_column_int(s, c++);
  r.SOUID = sqlite3_column_int(s, c++);
  r.MAKID = sqlite3_column_int(s, c++);
  r.INS_SYSID = sqlite3_column_int(s, c++);
  r.QTY = sqlite3_column_int(s, c++);
  r.COST.scaled = std::llround(sqlite3_column_double(s, c++) * 100);
  r.VALUE.scaled = std::llround(sqlite3_column_double(s, c++) * 100);
  text_col(s, c++, r.BANK);
  r.CHECK = sqlite3_column_int(s, c++);
  text_col(s, c++, r.INVOICE);
  r.INSVALUE.scaled = std::llround(sqlite3_column_double(s, c++) * 100);
  text_col(s, c++, r.DESCRIP_A);
  text_col(s, c++, r.DESCRIP_B);
  text_col(s, c++, r.MAKER);
  text_col(s, c++, r.SERIAL);
  text_col(s, c++, r.MODEL);
  text_col(s, c++, r.SELLOR);
  text_col(s, c++, r.DATEDESC);
  r.DATE = sqlite3_column_int(s, c++);
  text_col(s, c++, r.ROOM);
  text_col(s, c++, r.INSUR);
  k1.assign(static_cast<const char*>(sqlite3_column_blob(s, c)), static_cast<std::size_t>(sqlite3_column_bytes(s, c)));
  ++c;
  k2.assign(static_cast<const char*>(sqlite3_column_blob(s, c)), static_cast<std::size_t>(sqlite3_column_bytes(s, c)));
  return sqlite3_column_int64(s, 0);
}

std::string upper_clip(const char* v, int n) {
  while (n > 0 && v[n - 1] == ' ') --n;
  std::string out(v, static_cast<std::size_t>(n));
  for (char& ch : out)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 32);
  return out;
}

template <int N>
void bind_str(sqlite3_stmt* s, int n, const Str<N>& v) {
  int len = N;
  while (len > 0 && v.v[len - 1] == ' ') --len;
  sqlite3_bind_text(s, n, v.v, len, SQLITE_TRANSIENT);
}

void insert_raw(sqlite3_stmt* s, int64_t recno, const Inven& r) {
  int n = 1;
  sqlite3_bind_int64(s, n++, recno);
  sqlite3_bind_int64(s, n++, recno);
  bind_str(s, n++, r.TYPE);
  for (int32_t v : {r.INVID, r.SOUID, r.MAKID, r.INS_SYSID, r.QTY}) sqlite3_bind_int(s, n++, v);
  sqlite3_bind_double(s, n++, r.COST.value());
  sqlite3_bind_double(s, n++, r.VALUE.value());
  bind_str(s, n++, r.BANK);
  sqlite3_bind_int(s, n++, r.CHECK);
  bind_str(s, n++, r.INVOICE);
  sqlite3_bind_double(s, n++, r.INSVALUE.value());
  bind_str(s, n++, r.DESCRIP_A);
  bind_str(s, n++, r.DESCRIP_B);
  bind_str(s, n++, r.MAKER);
  bind_str(s, n++, r.SERIAL);
  bind_str(s, n++, r.MODEL);
  bind_str(s, n++, r.SELLOR);
  bind_str(s, n++, r.DATEDESC);
  sqlite3_bind_int(s, n++, r.DATE);
  bind_str(s, n++, r.ROOM);
  bind_str(s, n++, r.INSUR);
  for (std::string k : {upper_clip(r.TYPE.v, 25), upper_clip(r.DESCRIP_A.v, 8), upper_clip(r.ROOM.v, 25),
                        upper_clip(r.INSUR.v, 30)})
    sqlite3_bind_blob(s, n++, k.data(), static_cast<int>(k.size()), SQLITE_TRANSIENT);
  sqlite3_step(s);
  sqlite3_reset(s);
}

const char* INSERT_SQL =
    "INSERT INTO INVEN (RECNO, RP, TYPE, INVID, SOUID, MAKID, INS_SYSID, QTY, COST, VALUE, BANK, \"CHECK\", "
    "INVOICE, INSVALUE, DESCRIP_A, DESCRIP_B, MAKER, SERIAL, MODEL, SELLOR, DATEDESC, DATE, ROOM, INSUR, K_TYPE, "
    "K_DESCRIP_A, K_ROOM, K_INSUR) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";
const char* WHERE_LOC = " WHERE (\"K_ROOM\" <> x'' OR \"K_DESCRIP_A\" <> x'') AND ";
const char* ORDER_UP = " ORDER BY \"K_ROOM\", \"K_DESCRIP_A\", \"RP\"";
const char* ORDER_DOWN = " ORDER BY \"K_ROOM\" DESC, \"K_DESCRIP_A\" DESC, \"RP\" DESC";

struct Result {
  const char* what;
  double ours, raw, limit;
};

std::vector<Result> results;
void report(const char* what, double ours, double raw, double limit) {
  results.push_back({what, ours, raw, limit});
  std::printf("%-52s ours %8.3f s  raw %8.3f s  ratio %5.2f (limit %.1f) %s\n", what, ours, raw, ours / raw, limit,
              ours / raw <= limit ? "ok" : "MISSED");
  std::fflush(stdout);
}

// The better of three alternating runs of each side.
void measure(const char* what, double limit, const std::function<void()>& ours, const std::function<void()>& raw) {
  double o = 1e9, r = 1e9;
  for (int i = 0; i < 3; ++i) {
    r = std::min(r, seconds(raw));
    o = std::min(o, seconds(ours));
  }
  report(what, o, r, limit);
}

std::string make_file(const std::string& name, int count, bool same_key, int seed) {
  Inven rec;
  RecordFile f(inven_def(), &rec, [name] { return name; });
  f.remove();
  f.open_or_create();
  std::mt19937 rng(static_cast<unsigned>(seed));
  Transaction t;
  for (int i = 1; i <= count; ++i) {
    fill(rec, i, rng, same_key);
    f.add();
  }
  t.commit();
  return f.path();
}

}  // namespace

int main() {
  const char* env = std::getenv("INV_BENCH_ITEMS");
  const int n = env ? std::max(100, std::atoi(env)) : 1000000;
  const int ops = std::min(100000, std::max(10, n / 10));
  auto dir = std::filesystem::temp_directory_path() / ("inv-records-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::filesystem::current_path(dir);
  std::printf("records_bench: %d records, %d operations\n", n, ops);

  std::string path = make_file("DATA\\INV00001", n, false, 1);
  Inven rec;
  RecordFile file(inven_def(), &rec, [] { return std::string("DATA\\INV00001"); });
  file.open();
  Raw raw(path);
  std::string k1, k2;

  // Whole file in BY_LOCATION order.
  sqlite3_stmt* scan = raw.prepare(std::string("SELECT ") + COLS + " FROM INVEN" + WHERE_LOC +
                                   "(\"K_ROOM\", \"K_DESCRIP_A\", \"RP\") >= (?, ?, ?)" + ORDER_UP);
  long rss_early = 0, rss_late = 0;
  int read_ours = 0, read_raw_count = 0;
  measure("whole file read in BY_LOCATION order (next)", 1.5,
          [&] {
            read_ours = 0;
            file.set_start(BY_LOCATION);
            for (file.next(); file.error() == 0; file.next())
              if (++read_ours == n / 10) rss_early = rss_kb();
            rss_late = rss_kb();
            RecordFile::release_all_reads();
          },
          [&] {
            read_raw_count = 0;
            sqlite3_bind_blob(scan, 1, "", 0, SQLITE_STATIC);
            sqlite3_bind_blob(scan, 2, "", 0, SQLITE_STATIC);
            sqlite3_bind_int64(scan, 3, 0);
            while (sqlite3_step(scan) == SQLITE_ROW) {
              read_raw(scan, rec, k1, k2);
              ++read_raw_count;
            }
            sqlite3_reset(scan);
          });
  if (read_ours != read_raw_count || read_ours != n) std::printf("  MISSED: read %d and %d of %d\n", read_ours, read_raw_count, n);
  std::printf("%-52s %+ld kB between 10%% and 100%% of the file %s\n", "memory while reading", rss_late - rss_early,
              rss_late - rss_early < 1024 ? "ok" : "MISSED");
  bool memory_ok = rss_late - rss_early < 1024;

  // Gets by ID.
  std::mt19937 rng(7);
  std::vector<int32_t> ids(static_cast<std::size_t>(ops));
  for (auto& id : ids) id = static_cast<int32_t>(1 + rng() % static_cast<unsigned>(n));
  sqlite3_stmt* get = raw.prepare(std::string("SELECT ") + COLS + " FROM INVEN WHERE (\"INVID\" <> 0) AND \"INVID\" = ?");
  measure("gets by KINVID", 1.5,
          [&] {
            for (int32_t id : ids) {
              rec.INVID = id;
              file.get(KINVID);
            }
          },
          [&] {
            for (int32_t id : ids) {
              sqlite3_bind_int(get, 1, id);
              if (sqlite3_step(get) == SQLITE_ROW) read_raw(get, rec, k1, k2);
              sqlite3_reset(get);
            }
          });

  // Browse steps: positions taken from records spread over the file.
  struct Place {
    std::string room, descrip;
    int32_t rp;
  };
  std::vector<Place> places;
  for (int32_t id : ids) {
    rec.INVID = id;
    file.get(KINVID);
    places.push_back({upper_clip(rec.ROOM.v, 25), upper_clip(rec.DESCRIP_A.v, 8), file.pointer()});
  }
  sqlite3_stmt* up = raw.prepare(std::string("SELECT ") + COLS + " FROM INVEN" + WHERE_LOC +
                                 "(\"K_ROOM\", \"K_DESCRIP_A\", \"RP\") >= (?, ?, ?)" + ORDER_UP);
  sqlite3_stmt* down = raw.prepare(std::string("SELECT ") + COLS + " FROM INVEN" + WHERE_LOC +
                                   "(\"K_ROOM\", \"K_DESCRIP_A\", \"RP\") <= (?, ?, ?)" + ORDER_DOWN);
  measure("browse steps (reset at value+RP, 12 next, 12 previous)", 2.0,
          [&] {
            for (const Place& p : places) {
              file.reset(BY_LOCATION, KeyValue{{p.room, p.descrip}}, p.rp);
              for (int i = 0; i < 12; ++i) file.next();
              for (int i = 0; i < 12; ++i) file.previous();
              RecordFile::release_all_reads();
            }
          },
          [&] {
            for (const Place& p : places) {
              sqlite3_bind_blob(up, 1, p.room.data(), static_cast<int>(p.room.size()), SQLITE_TRANSIENT);
              sqlite3_bind_blob(up, 2, p.descrip.data(), static_cast<int>(p.descrip.size()), SQLITE_TRANSIENT);
              sqlite3_bind_int64(up, 3, p.rp);
              int64_t rp = 0;
              for (int i = 0; i < 12 && sqlite3_step(up) == SQLITE_ROW; ++i) rp = read_raw(up, rec, k1, k2);
              std::string a = k1, b = k2;
              sqlite3_reset(up);
              sqlite3_bind_blob(down, 1, a.data(), static_cast<int>(a.size()), SQLITE_TRANSIENT);
              sqlite3_bind_blob(down, 2, b.data(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
              sqlite3_bind_int64(down, 3, rp);
              for (int i = 0; i < 12 && sqlite3_step(down) == SQLITE_ROW; ++i) read_raw(down, rec, k1, k2);
              sqlite3_reset(down);
            }
          });
  sqlite3_finalize(scan);
  sqlite3_finalize(get);
  sqlite3_finalize(up);
  sqlite3_finalize(down);
  file.close();

  // Adds in one transaction, each side into a fresh file.
  std::vector<Inven> batch(static_cast<std::size_t>(ops));
  std::mt19937 brng(3);
  for (int i = 0; i < ops; ++i) fill(batch[static_cast<std::size_t>(i)], i + 1, brng, false);
  double add_ours = 1e9, add_raw = 1e9;
  for (int round = 0; round < 3; ++round) {
    std::string ours_path = make_file("DATA\\ADD_OURS", 0, false, 0);
    std::string raw_path = make_file("DATA\\ADD_RAW", 0, false, 0);
    {
      Raw r(raw_path);
      sqlite3_stmt* ins = r.prepare(INSERT_SQL);
      add_raw = std::min(add_raw, seconds([&] {
                           sqlite3_exec(r.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
                           int64_t recno = 1;
                           for (const Inven& b : batch) insert_raw(ins, recno++, b);
                           sqlite3_exec(r.db, "COMMIT", nullptr, nullptr, nullptr);
                         }));
      sqlite3_finalize(ins);
    }
    Inven buf;
    RecordFile f(inven_def(), &buf, [] { return std::string("DATA\\ADD_OURS"); });
    f.open();
    add_ours = std::min(add_ours, seconds([&] {
                          Transaction t;
                          for (const Inven& b : batch) {
                            buf = b;
                            f.add();
                          }
                          t.commit();
                        }));
  }
  report("adds in one transaction", add_ours, add_raw, 2.0);

  // next() through records that all share one key value, against distinct values.
  make_file("DATA\\SAME", ops, true, 5);
  make_file("DATA\\DISTINCT", ops, false, 5);
  auto read_all = [](const char* name) {
    Inven buf;
    RecordFile f(inven_def(), &buf, [name] { return std::string(name); });
    f.open();
    return seconds([&] {
      f.set_start(BY_LOCATION);
      for (f.next(); f.error() == 0; f.next()) {
      }
    });
  };
  double same = 1e9, distinct = 1e9;
  for (int i = 0; i < 3; ++i) {
    same = std::min(same, read_all("DATA\\SAME"));
    distinct = std::min(distinct, read_all("DATA\\DISTINCT"));
  }
  report("next(): one shared key value (left) vs distinct (right)", same, distinct, 1.5);

  std::filesystem::current_path(dir.parent_path());
  std::filesystem::remove_all(dir);
  bool ok = memory_ok;
  for (const Result& r : results) ok = ok && r.ours / r.raw <= r.limit;
  std::printf("records_bench: %s\n", ok ? "all ratios met" : "RATIOS MISSED");
  return ok ? 0 : 1;
}

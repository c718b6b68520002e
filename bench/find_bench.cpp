// Find at full size: INV_BENCH_ITEMS (default 1,000,000) items, each with a
// note, indexed as the write rules keep the index. Each keystroke of a
// search typed in the Find table (the search line's fill of its first page,
// every candidate read and checked, the rows made) against the raw FTS5
// query on the same index that gives the first page's records and reads
// their text (bound 1.5), and within 50 ms; the index's size on disk against
// the folded text it covers (bound 1.5). Exits 1 when a bound is missed.
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "data/fil_stp.h"
#include "data/records/inven.h"
#include "data/records/notes.h"
#include "data/working_storage.h"
#include "find/find_table.h"
#include "find/find_terms.h"
#include "find/found_rows.h"
#include "find/set_readers.h"
#include "platform/runtime/keyboard/keys.h"
#include "platform/runtime/records/find_index.h"
#include "platform/runtime/records/find_text.h"
#include "support/items.h"
#include "support/measure.h"
#include "support/raw_database.h"
#include "support/set_files.h"
#include "support/tables.h"

namespace {

using namespace inv;

constexpr int ROUNDS = 9;
constexpr int PAGE = 12;  // the Find table's rows
constexpr double KEY_BOUND = 0.050;

// ---------------------------------------------------------------- the data

// Words as people write them, made from syllables; a few of them common
// (the things), most of them rare.
const std::vector<std::string>& words() {
  static const std::vector<std::string> w = [] {
    static const char* const syllables[] = {"ka", "lo", "mir", "sen", "tu", "bar", "vel", "no", "ri", "pas",
                                            "do", "fe", "gra", "hol", "il", "jun", "kre", "lu", "mo", "pet"};
    std::vector<std::string> out;
    for (int i = 0; i < 3000; ++i) {
      uint64_t h = bench::scatter(static_cast<uint64_t>(i), 7);
      std::string word;
      for (int s = 0; s < 2 + static_cast<int>(h % 3); ++s, h /= 20) word += syllables[h % 20];
      out.push_back(word);
    }
    return out;
  }();
  return w;
}
const char* const THINGS[] = {"lamp", "chair", "table", "camera", "kettle", "mirror", "rug", "clock",
                              "vase", "sofa", "desk", "radio", "bicycle", "drill", "guitar", "painting"};
const char* const KINDS[] = {"oak", "brass", "leather", "vintage", "silver", "glass", "wool", "steel"};

std::string word(uint64_t h) { return words()[h % words().size()]; }

// Item i: the program's bench item with its texts as varied as a user's.
void make_item(int i, int n) {
  bench::make_item(i, n);
  data::InvenRecord& r = data::INV;
  const uint64_t h = bench::scatter(static_cast<uint64_t>(i), 11);
  r.set_DESCRIP(std::string(KINDS[h % 8]) + " " + THINGS[(h >> 3) % 16] + " " + word(h >> 8));
  r.MAKER = word(h >> 20) + " " + word(h >> 32) + " Ltd";
  r.SELLOR = word(h >> 28) + " shop";
  r.MODEL = word(h >> 40) + "-" + std::to_string((h >> 44) % 1000);
}

// Item i's note: a few sentences of words.
void make_note(int i) {
  data::NTE.FILE = "INVEN";
  data::NTE.SYSID = i + 1;
  std::string text;
  const uint64_t h = bench::scatter(static_cast<uint64_t>(i), 13);
  const int count = 8 + static_cast<int>(h % 20);
  for (int k = 0; k < count; ++k) text += (k ? " " : "") + word(bench::scatter(h, static_cast<uint64_t>(k)));
  text += h % 50 == 0 ? " warranty until next spring" : ".";
  data::NTE.NOTES = text;
}

// ---------------------------------------------------------------- the raw side

// The trigrams a term is looked up by, as a raw program would pick them
// on a trigram index without positions: one every three letters and the
// last three.
std::string match_of(const std::vector<std::string>& terms) {
  std::string expr;
  for (const std::string& t : terms) {
    if (t.size() < 3) continue;
    for (std::size_t at = 0;; at += 3) {
      if (at + 3 > t.size()) at = t.size() - 3;
      expr += (expr.empty() ? "\"" : " AND \"") + t.substr(at, 3) + "\"";
      if (at + 3 >= t.size()) break;
    }
  }
  return expr;
}

// What a hand-written program on the same index does to show the first
// page: the FTS5 query of the terms' trigrams, a batch of candidates at a
// time, each record's text read and checked to hold every term (a trigram
// index without positions gives candidates, and a term shorter than three
// letters is not in it), until the page is full.
class RawFind : public bench::RawDatabase {
 public:
  explicit RawFind(const std::string& path)
      : RawDatabase(path),
        match_(prepare("SELECT rowid FROM FIND WHERE FIND MATCH ?1 AND rowid > ?2 ORDER BY rowid LIMIT ?3")),
        item_(prepare("SELECT substr(DESCRIP_A || '        ', 1, 8) || DESCRIP_B, MAKER, SERIAL, MODEL, SELLOR, BANK, INVOICE, ROOM, TYPE, INSUR "
                      "FROM INVEN WHERE RECNO = ?1")),
        note_(prepare("SELECT NOTES, SYSID FROM NOTES WHERE RECNO = ?1")),
        owner_(prepare("SELECT DESCRIP_A, DESCRIP_B FROM INVEN WHERE INVID = ?1 AND (\"INVID\" <> 0)")) {}
  ~RawFind() {
    for (sqlite3_stmt* s : {match_, item_, note_, owner_}) sqlite3_finalize(s);
  }

  // The rows of the first page.
  int page(const std::vector<std::string>& terms) {
    const std::string expr = match_of(terms);
    if (expr.empty()) return 0;
    int shown = 0;
    int64_t after = 0;
    std::string text;
    // One read of the database for the page: its lock taken once.
    exec("BEGIN");
    struct End {
      const RawFind& raw;
      ~End() { raw.exec("COMMIT"); }
    } end{*this};
    for (;;) {
      sqlite3_bind_text(match_, 1, expr.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_int64(match_, 2, after);
      sqlite3_bind_int(match_, 3, BATCH);
      std::vector<int64_t> rows;
      while (sqlite3_step(match_) == SQLITE_ROW) rows.push_back(sqlite3_column_int64(match_, 0));
      sqlite3_reset(match_);
      for (int64_t order : rows) {
        after = order;
        sqlite3_stmt* s = rt::find_number(order) == data::InvenRecord::layout.find.number ? item_ : note_;
        sqlite3_bind_int64(s, 1, rt::find_pointer(order));
        text.clear();
        int64_t owner = 0;
        if (sqlite3_step(s) == SQLITE_ROW) {
          const int texts = s == note_ ? 1 : sqlite3_column_count(s);
          for (int c = 0; c < texts; ++c) {
            text.append(reinterpret_cast<const char*>(sqlite3_column_text(s, c)),
                        static_cast<std::size_t>(sqlite3_column_bytes(s, c)));
            text += '\n';
          }
          if (s == note_) owner = sqlite3_column_int64(s, 1);
        }
        sqlite3_reset(s);
        for (char& c : text)
          if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        bool all = true;
        for (const std::string& t : terms) all = all && text.find(t) != std::string::npos;
        if (!all) continue;
        // A note is shown with its owner.
        if (s == note_) {
          sqlite3_bind_int64(owner_, 1, owner);
          if (sqlite3_step(owner_) == SQLITE_ROW)
            owner_text_.assign(reinterpret_cast<const char*>(sqlite3_column_text(owner_, 0)));
          sqlite3_reset(owner_);
        }
        if (++shown == PAGE) return shown;
      }
      if (static_cast<int>(rows.size()) < BATCH) return shown;
    }
  }

 private:
  static constexpr int BATCH = PAGE;
  sqlite3_stmt* match_;
  sqlite3_stmt* item_;
  sqlite3_stmt* note_;
  sqlite3_stmt* owner_;
  std::string owner_text_;
};

// ---------------------------------------------------------------- measuring

// Bytes the index's tables take on disk (its FTS5 table's pages and the
// hashes beside it).
double index_bytes(const bench::RawDatabase& raw) {
  return static_cast<double>(raw.number(
      "SELECT sum(pgsize) FROM dbstat WHERE name IN ('FIND_data', 'FIND_idx', 'FIND_config', 'FIND_DOCS', "
      "'FIND_FILES', 'sqlite_autoindex_FIND_FILES_1')"));
}
double fts_bytes(const bench::RawDatabase& raw) {
  return static_cast<double>(raw.number("SELECT sum(pgsize) FROM dbstat WHERE name IN ('FIND_data', 'FIND_idx')"));
}

// The folded text the index covers: every record's, as the write rules give it.
double covered_text(rt::RecordFile& file) {
  file.open();
  double bytes = 0;
  {
    rt::RecordFile::OneRead together(file);
    for (file.get_after(0); file.error() == 0; file.get_after(file.pointer()))
      bytes += static_cast<double>(rt::find_text(file.def(), file.buffer()).size());
  }
  file.close();
  return bytes;
}

struct Search {
  std::string name, text;
};

}  // namespace

int main() {
  const int n = bench::large_size();
  bench::Folder folder("inv-find-bench");
  bench::headless();
  bench::Checks checks("find_bench");
  std::printf("find_bench: Find over %d items with a note each\n", n);
  data::INC.FILID = 1;
  data::FIL_STP();
  const double built = bench::seconds([n] {
    bench::fill_out_of_key_order(data::file::INVEN, n, [n](int i) { make_item(i, n); });
    bench::fill_out_of_key_order(data::file::NOTES, n, [](int i) { make_note(i); }, 2);
  });
  std::printf("  the items and notes added, indexed as they came, in %.1f s\n", built);

  const std::string path = data::file::INVEN.path();
  bench::RawDatabase sizes(path);
  const double text = covered_text(data::file::INVEN) + covered_text(data::file::NOTES);
  const double index = index_bytes(sizes);
  std::printf("  the folded text covered: %.1f MB; the FTS5 table %.1f MB, with the hashes beside it %.1f MB\n",
              text / 1e6, fts_bytes(sizes) / 1e6, index / 1e6);
  checks.ratio("find index on disk against the text it covers", {"index", "text"}, index / 1e6, text / 1e6, "MB", 1.5);

  find::SetReaders readers;
  auto rows = std::make_shared<find::FoundRows>(readers);
  rt::Failure f;
  rows->use(rt::open_find_index(path, f));
  bench::OpenTable table(find::find_table(readers, rows));
  RawFind raw(path);

  // Typed a letter at a time: every keystroke from the third letter on
  // fills the first page. A common thing, two words, a serial, a word of
  // the notes alone, a phrase, and nothing at all.
  data::file::INVEN.open();
  data::file::INVEN.get(static_cast<int32_t>(n / 2));
  const std::string serial = data::INV.SERIAL.clip().substr(0, 8);
  data::file::INVEN.close();
  const std::vector<Search> searches = {
      {"a common thing", "camera"},
      {"two words", "brass lamp"},
      {"a serial number", serial},
      {"a word of the notes alone", "warranty"},
      {"a phrase", "\"vintage sofa\""},
      {"nothing", "qxzqxz"},
  };
  for (const Search& s : searches) {
    // The prefixes the keystrokes search for, the terms the raw side asks.
    std::vector<std::vector<std::string>> asked;
    for (std::size_t k = 1; k <= s.text.size(); ++k) asked.push_back(find::find_terms(s.text.substr(0, k)));
    int keystrokes = 0, shown = 0;
    auto ours = [&] {
      return bench::seconds([&] {
        for (unsigned char c : s.text) table.key(c);
        shown = table.table().page().count();
        for (std::size_t k = 0; k < s.text.size(); ++k) table.key(keys::BACKSPACE);
      });
    };
    auto theirs = [&] {
      return bench::seconds([&] {
        keystrokes = 0;
        for (const auto& terms : asked)
          if (std::any_of(terms.begin(), terms.end(), [](const std::string& t) { return t.size() >= 3; })) {
            raw.page(terms);
            ++keystrokes;
          }
      });
    };
    // Backspace searches as well, on the way back: both sides count it.
    auto theirs_both_ways = [&] {
      double t = theirs();
      return t + theirs();
    };
    bench::Medians m = bench::warmed(ours, theirs_both_ways, ROUNDS);
    const double per_key = m.first / (2.0 * keystrokes);
    std::printf("  %-28s \"%s\": %d keystrokes each way, %.2f ms each, %d rows shown\n", s.name.c_str(),
                s.text.c_str(), keystrokes, per_key * 1e3, shown);
    checks.ratio("keystrokes in Find: " + s.name, bench::ours_raw(), m, 1.5);
    checks.require("a keystroke in Find within 50 ms: " + s.name, per_key < KEY_BOUND);
    if (s.name != "nothing") checks.require("the first page filled: " + s.name, shown > 0);
  }
  return checks.finish();
}

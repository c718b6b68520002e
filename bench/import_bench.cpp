// The CSV reader of imports on a file of item rows (100 MB at the default
// INV_BENCH_ITEMS of 1,000,000; a tenth of a kilobyte a row) against the
// fastest sensible plain loop over the same file: blocks read with read(2),
// lines and then fields found with memchr and copied into the same reused
// strings, with none of the reader's quoting, UTF-8 or limit checks. Timed
// alternately, bound 3; and the reader's peak memory on that file against a
// file of a hundredth of its size, bound 1.5 (it streams).
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "import/csv_reader.h"
#include "support/measure.h"
#include "support/peak_memory.h"

namespace {

using namespace inv;

constexpr std::size_t ROW_BYTES = 100;  // the file's size per item, roughly
constexpr std::size_t BLOCK = 1024 * 1024;

std::string file_of(int items) { return "items-" + std::to_string(items) + ".csv"; }

// Rows like a spreadsheet's: quoted fields with commas, doubled quotes and,
// now and then, a line break; accented text; amounts with thousands.
int write_items(int items) {
  std::ofstream out(file_of(items), std::ios::binary);
  out << "Item,Room,Category,Brand,Serial No.,Purchase Date,Price,Qty,Notes\r\n";
  std::size_t bytes = 0;
  int rows = 0;
  static const char* rooms[] = {"Living Room",
                                "K\xC3\xBC"
                                "che",
                                "Garage", "Study", "Hall"};
  for (; bytes < static_cast<std::size_t>(items) * ROW_BYTES; ++rows) {
    std::string row = "\"Lamp, brass " + std::to_string(rows) + "\"," + rooms[rows % 5] + ",Lighting,Sample Home,SN-" +
                      std::to_string(100000 + rows) + ",2021-03-14,\"$1," + std::to_string(100 + rows % 900) +
                      ".50\"," + std::to_string(1 + rows % 4) + ",";
    row += rows % 10 == 0 ? "\"Bought in a \"\"sale\"\";\r\nbox kept\"" : "";
    row += "\r\n";
    out << row;
    bytes += row.size();
  }
  return rows;
}

struct Tally {
  long records = 0;
  std::size_t bytes = 0;
};

Tally read_csv(int items) {
  Tally t;
  importing::CsvReader reader = importing::CsvReader::from_file(file_of(items));
  importing::CsvRecord rec;
  for (importing::CsvRead got; (got = reader.next(rec)) != importing::CsvRead::End;) {
    if (got != importing::CsvRead::Record) {
      std::fprintf(stderr, "import_bench: line %ld: %s\n", reader.problem().line, reader.problem().reason.c_str());
      if (got == importing::CsvRead::Fatal) break;
      continue;
    }
    ++t.records;
    for (const std::string& f : rec.fields) t.bytes += f.size();
  }
  return t;
}

// Splits one line at every comma into the reused fields.
void split(const char* p, const char* end, std::vector<std::string>& fields, std::size_t& used, Tally& t) {
  used = 0;
  for (;;) {
    const char* comma = static_cast<const char*>(std::memchr(p, ',', static_cast<std::size_t>(end - p)));
    const char* stop = comma ? comma : end;
    if (fields.size() <= used) fields.emplace_back();
    fields[used++].assign(p, stop);
    t.bytes += static_cast<std::size_t>(stop - p);
    if (!comma) break;
    p = comma + 1;
  }
  ++t.records;
}

Tally read_plain(int items) {
  Tally t;
  const int fd = ::open(file_of(items).c_str(), O_RDONLY | O_CLOEXEC);
  std::vector<char> block(BLOCK);
  std::string carry;  // a line cut by the end of a block
  std::vector<std::string> fields;
  std::size_t used = 0;
  for (ssize_t got; fd >= 0 && (got = ::read(fd, block.data(), block.size())) > 0;) {
    const char* p = block.data();
    const char* end = p + got;
    while (p < end) {
      const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
      if (!nl) {
        carry.append(p, end);
        break;
      }
      if (carry.empty()) {
        split(p, nl, fields, used, t);
      } else {
        carry.append(p, nl);
        split(carry.data(), carry.data() + carry.size(), fields, used, t);
        carry.clear();
      }
      p = nl + 1;
    }
  }
  if (!carry.empty()) split(carry.data(), carry.data() + carry.size(), fields, used, t);
  if (fd >= 0) ::close(fd);
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  if (bench::serve_peak_memory(argc, argv, {{"read", [](int items) { read_csv(items); }}})) return 0;
  const int n = bench::large_size();
  const int small = n / 100;
  bench::Folder folder("inv-import-bench");
  bench::Checks checks("import_bench");
  const int rows = write_items(n);
  const int small_rows = write_items(small);
  std::printf("import_bench: %d rows, %zu MB\n", rows, static_cast<std::size_t>(n) * ROW_BYTES / 1'000'000);

  Tally ours, plain;
  const bench::Medians m = bench::warmed([&] { return bench::seconds([&] { ours = read_csv(n); }); },
                                         [&] { return bench::seconds([&] { plain = read_plain(n); }); }, 7);
  checks.require("every row read", ours.records == rows + 1 && plain.records > ours.records);
  checks.ratio("read the file", bench::ours_raw(), m, 3.0);

  const Tally little = read_csv(small);
  checks.require("every row of the small file read", little.records == small_rows + 1);
  checks.ratio("peak memory", {"100x", "1x"}, static_cast<double>(bench::peak_memory_kb("read", n)),
               static_cast<double>(bench::peak_memory_kb("read", small)), "kB", 1.5);
  return checks.finish();
}

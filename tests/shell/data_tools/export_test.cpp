// inv export: every field of every file, read back from the CSV and compared
// with the records it came from.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/archive/sha256.h"
#include "platform/runtime/records/contents.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "data/databases.h"
#include "data/record_catalog.h"
#include "data/records/notes.h"
#include "data/stored_records.h"
#include "platform/runtime/values/strings.h"
#include "platform/runtime/values/dates.h"
#include "shell/data_tools/fixture_inventory.h"
#include "shell/subcommands.h"
#include "support/harness.h"

namespace inv::shell {
namespace {

namespace fs = std::filesystem;
using Rows = std::vector<std::vector<std::string>>;

// Reads the bytes as they are: binary mode keeps CRLF distinct from a lone line feed, which
// parse_csv depends on. A path that cannot be opened gives an empty string rather than an error.
std::string read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// RFC 4180 read strictly: CRLF ends a record, a quoted field may hold
// anything with quotes doubled.
Rows parse_csv(const std::string& text) {
  // Starts with one open row so that rows.back() exists; each CRLF opens the next. "a\r\nb\r\n"
  // ends with three rows, the third empty, and that one is dropped before returning.
  Rows rows(1);
  std::string field;
  bool quoted = false, was_quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (quoted) {
      // The doubled quote is tested before the closing one. In "a""b" the first inner quote would
      // otherwise end the field; stepping over the second leaves a"b.
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"' && field.empty() && !was_quoted) {
      // A quote opens a quoted field only while the field is still empty; after other text it is
      // kept as an ordinary character.
      quoted = was_quoted = true;
    } else if (c == ',') {
      rows.back().push_back(field);
      field.clear();
      was_quoted = false;
    } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      // The carriage return and line feed are taken together, and the extra step of i keeps the
      // line feed away from the bare one check below. A carriage return on its own stays in the
      // field.
      rows.back().push_back(field);
      field.clear();
      was_quoted = false;
      rows.emplace_back();
      ++i;
    } else {
      EXPECT_NE(c, '\n') << "a bare line feed outside quotes at " << i;
      field += c;
    }
  }
  // Text without a final CRLF leaves a field or some cells pending here. The expectation records
  // that without stopping, and the unfinished row is then dropped.
  EXPECT_TRUE(field.empty() && rows.back().empty()) << "the last record ends with CRLF";
  rows.pop_back();
  return rows;
}

// A cell's text put back into the field, the way a person reading the
// export would understand it.
void set_from_cell(const data::CatalogFile& file, const rt::FieldDef& f, void* record, const std::string& cell) {
  const std::string& text = cell;
  if (f.type == rt::FieldType::Memo) {
    std::string memo, line;
    std::istringstream lines(text);
    std::vector<std::string> all;
    while (std::getline(lines, line)) all.push_back(line);
    for (std::size_t i = 0; i < all.size(); ++i) {
      memo += i + 1 < all.size() ? rt::pad(all[i], file.memo_line) : all[i];
    }
    rt::set_field_text(f, record, memo);
  } else if (file.is_date(f.name)) {
    // An empty cell means no date, stored as 0. Otherwise 2026-12-21 is read as 2026, 12 and 21
    // and turned into a day number.
    int y = 0, m = 0, d = 0;
    if (!text.empty()) {
      // A failed ASSERT leaves this function alone, not the test that called it: the field keeps
      // what the buffer held and the caller goes on with the next cell.
      ASSERT_EQ(std::sscanf(text.c_str(), "%4d-%2d-%2d", &y, &m, &d), 3) << f.name << " " << text;
    }
    rt::set_field_number(f, record, text.empty() ? 0 : rt::day_number(y, m, d));
  } else {
    rt::set_field_text(f, record, text);
  }
}

// The cell of a column (by its header) in a row of a CSV file.
std::string cell(const Rows& rows, std::size_t row, const std::string& column) {
  // rows[0] must be the header, so row 1 is the first record. An unknown column fails the test and
  // yields an empty string, because the end iterator gives no usable index.
  auto at = std::find(rows[0].begin(), rows[0].end(), column);
  EXPECT_NE(at, rows[0].end()) << column;
  return at == rows[0].end() ? std::string() : rows[row][static_cast<std::size_t>(at - rows[0].begin())];
}

// Gives each test its own folder with the fixture inventory in it and runs the command line inside
// the test process. As a member, dir_ is built before SetUp runs, so the folder exists when the
// fixture is written.
class Export : public ::testing::Test {
 protected:
  void SetUp() override { test::write_fixture_inventory(); }
  int inv(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    std::vector<std::string> all = {"--dir", dir_.path().string()};
    all.insert(all.end(), args.begin(), args.end());
    // 99 is none of the statuses expected here, so a run that ended in the callback could not pass
    // for a success or for a reported error.
    int status = run_command_line(all, subcommands(), [] { return 99; }, out, err);
    // Relative paths such as out/INVEN.csv are resolved from the test's folder, whatever directory
    // the command left current.
    fs::current_path(dir_.path());
    return status;
  }
  test::TempDir dir_;
};

// Takes the catalog as the list of what must be exported, reads the stored records directly and
// rebuilds each one from its CSV row. A file or field added to the catalog is therefore checked
// without a change here.
TEST_F(Export, EveryFieldOfEveryFileReadsBackFromTheCsv) {
  ASSERT_EQ(inv({"export", "out"}), 0);
  // Three sources are merged into one map by label. A catalog label found in none of them makes
  // at() throw below, which fails the test.
  std::map<std::string, data::StoredFile> stored = data::read_set(".", 1);
  stored.merge(data::read_shared("."));
  stored.merge(data::read_kit("."));

  for (const data::CatalogFile& f : data::record_catalog()) {
    SCOPED_TRACE(f.label());
    const data::StoredFile& file = stored.at(f.label());
    ASSERT_FALSE(file.records.empty()) << "the fixture fills every file";
    Rows rows = parse_csv(read(fs::path("out") / (f.label() + ".csv")));
    // One row more than the records, for the header. This has to be an ASSERT, since the loop
    // below indexes rows by record number.
    ASSERT_EQ(rows.size(), file.records.size() + 1);
    const std::vector<std::string>& header = rows[0];
    for (const rt::FieldDef& field : f.layout->fields)
      EXPECT_NE(std::find(header.begin(), header.end(), field.name), header.end()) << field.name;
    for (std::size_t r = 0; r < file.records.size(); ++r) {
      // A new buffer for each row, so that no value carries over from the record before and hides
      // a cell that was not written.
      std::unique_ptr<data::RecordBuffer> back = f.make_buffer();
      ASSERT_EQ(rows[r + 1].size(), header.size());
      for (std::size_t c = 0; c < header.size(); ++c) {
        int i = f.layout->field_index(header[c]);
        // A column that is no field of the layout has a negative index and nothing to be put back
        // into, so it is passed over.
        if (i >= 0) set_from_cell(f, f.layout->fields[static_cast<std::size_t>(i)], back->data(), rows[r + 1][c]);
      }
      EXPECT_EQ(data::first_difference(*f.layout, file.records[r].data(), back->data()), "") << "record " << r;
    }
  }
}

// Checks the spelling of the cells, which the read-back test cannot: it accepts whatever text
// converts to the same value. The literals repeat those of first_set, so the two must change
// together.
TEST_F(Export, CellsAreWrittenAsPeopleAndSpreadsheetsReadThem) {
  ASSERT_EQ(inv({"export", "out"}), 0);
  Rows items = parse_csv(read("out/INVEN.csv"));
  EXPECT_EQ(cell(items, 1, "DESCRIP"), "Chair, oak \"Windsor\" ½ price");
  // DESCRIP_A carries just the first eight characters of the description.
  EXPECT_EQ(cell(items, 1, "DESCRIP_A"), "Chair, o");
  EXPECT_EQ(cell(items, 1, "DATE"), "2026-12-21");
  EXPECT_EQ(cell(items, 2, "DATE"), "1801-01-01");
  EXPECT_EQ(cell(items, 1, "COST"), "1234.56");
  // The fixture stores 1500.5; the cell still has two decimals.
  EXPECT_EQ(cell(items, 1, "VALUE"), "1500.50");
  EXPECT_EQ(cell(items, 2, "COST"), "-0.01");
  EXPECT_EQ(cell(items, 1, "INSVALUE"), "99999999.99");
  EXPECT_EQ(cell(items, 1, "MAKER"), "Maker étude");
  EXPECT_EQ(cell(items, 2, "ROOM"), " Den, upstairs") << "leading blanks are kept";
  // The fixture leaves SOUID unset for the second item, and the cleared number is written as 0,
  // not as an empty cell.
  EXPECT_EQ(cell(items, 2, "SOUID"), "0");
  Rows policies = parse_csv(read("out/INS.csv"));
  EXPECT_EQ(cell(policies, 1, "PREMIUM"), "345.67");
  Rows lines = parse_csv(read("out/ITEMLIST.csv"));
  EXPECT_EQ(cell(lines, 1, "AMOUNT"), "1234.5678");

  Rows notes = parse_csv(read("out/NOTES.csv"));
  std::string note = cell(notes, 1, "NOTES");
  EXPECT_EQ(std::count(note.begin(), note.end(), '\n'), 29) << "30 lines";
  EXPECT_TRUE(note.starts_with("Line 1, \"quoted\" é 東\nLine 2, \"quoted\" é 東=")) << note;
  EXPECT_TRUE(note.ends_with(".")) << note;
  // The raw file is searched because parse_csv has already undone the quoting in the cells above.
  const std::string raw = read("out/NOTES.csv");
  EXPECT_NE(raw.find("\"Line 1, \"\"quoted\"\" é 東\nLine 2"), std::string::npos) << "quotes doubled, line feeds inside";
  EXPECT_TRUE(read("out/ROOM.csv").starts_with("ROOM\r\nKitchen\r\n\" Den, upstairs\"\r\n"));
  EXPECT_EQ(fs::status("out").permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST_F(Export, JsonIsAnArrayOfObjectsWithTypedValues) {
  ASSERT_EQ(inv({"export", "--format", "json", "out"}), 0);
  EXPECT_EQ(read("out/ROOM.json"), "[\n  {\"ROOM\": \"Kitchen\"},\n  {\"ROOM\": \" Den, upstairs\"}\n]\n");
  EXPECT_EQ(read("out/FIL.json"), "[\n  {\"FILID\": 1, \"NAME\": \"Home, main\"},\n  {\"FILID\": 2, \"NAME\": \"Office \\\"2\\\"\"}\n]\n");
  std::string items = read("out/INVEN.json");
  EXPECT_NE(items.find("\"COST\": 1234.56, \"VALUE\": 1500.50"), std::string::npos) << items;
  EXPECT_NE(items.find("\"DATE\": \"2026-12-21\""), std::string::npos);
  std::string policies = read("out/INS.json");
  EXPECT_NE(policies.find("\"START\": \"2026-01-01\""), std::string::npos) << policies;
  std::string notes = read("out/NOTES.json");
  EXPECT_NE(notes.find("\"NOTES\": \"Line 1, \\\"quoted\\\" é 東\\nLine 2"), std::string::npos) << notes;
  EXPECT_NE(read("out/DATES.json").find("\"ITEMDATE\": \"2099-12-31\""), std::string::npos);
  // The fixture builds colour i as {i, 63 - i, i * 3}, so entry 15 has 15 for red and 63 - 15 = 48
  // for green.
  EXPECT_NE(read("out/LDycm.json").find("\"VRED_15\": 15, \"VGREEN_15\": 48"), std::string::npos);
  EXPECT_FALSE(fs::exists("out/ROOM.csv"));
  ASSERT_EQ(inv({"export", "--set", "2", "--format=json", "two"}), 0);
  // The desk of set 2 is added without a date, which JSON shows as null.
  EXPECT_NE(read("two/INVEN.json").find("\"DATE\": null"), std::string::npos) << "no date";
}

TEST_F(Export, TextOfEveryScriptIsWrittenAsStoredAndBytesThatAreNotUtf8AsCheckNamesThem) {
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open("DATA/SET00001.db", &db), SQLITE_OK);
    // Written through SQLite itself; the cast makes the bytes text without converting them. 0xFF
    // occurs in no valid UTF-8, so this serial number cannot be decoded.
    ASSERT_EQ(sqlite3_exec(db, "UPDATE INVEN SET SERIAL = CAST(x'4e6fff37' AS TEXT) WHERE RECNO = 1", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  ASSERT_EQ(inv({"export", "out"}), 0);
  Rows businesses = parse_csv(read("out/COMPANY.csv"));
  EXPECT_EQ(cell(businesses, 1, "ADDRESS3"), "\"North\" ½ Łódź 東京");
  Rows items = parse_csv(read("out/INVEN.csv"));
  // The literal is split because a hex escape takes in every hex digit after it: \xff7 would be
  // read as one escape.
  EXPECT_EQ(cell(items, 1, "SERIAL"), "No\xff" "7") << "CSV: the bytes as they are";
  ASSERT_EQ(inv({"export", "--format", "json", "json"}), 0);
  const std::string json = read("json/INVEN.json");
  // The undecodable byte becomes U+FFFD in JSON, and the 7 after it survives.
  EXPECT_NE(json.find("\"SERIAL\": \"No\uFFFD" "7\""), std::string::npos) << json;
  EXPECT_NE(read("json/COMPANY.json").find("Łódź 東京"), std::string::npos);
}

TEST_F(Export, AnotherSetAndItsErrors) {
  ASSERT_EQ(inv({"export", "--set=2", "two"}), 0);
  EXPECT_TRUE(read("two/INVEN.csv").find("\"Desk, steel\"") != std::string::npos) << read("two/INVEN.csv");
  EXPECT_EQ(parse_csv(read("two/CLAIMS.csv")).size(), 1u) << "a file the set lacks: its header alone";
  EXPECT_EQ(inv({"export", "--set", "7", "seven"}), 1);
  EXPECT_FALSE(fs::exists("seven"));
}

}  // namespace
}  // namespace inv::shell

namespace inv::shell {
namespace {

TEST_F(Export, AttachedFilesAreWrittenAsTheyWereWithTheirIndex) {
  // The same bytes attach_receipt writes. The euro sign takes three of them, so SIZE is 31 for 29
  // characters.
  const std::string receipt = "Bought 12/21/2026 \xE2\x82\xAC 1,500.50\n";
  for (const char* format : {"csv", "json"}) {
    SCOPED_TRACE(format);
    const std::string out = std::string("out-") + format;
    ASSERT_EQ(inv({"export", "--format", format, out}), 0);
    // The path is made of the owner's file and id, then the attachment's number and name. Both
    // links carry the same bytes but have numbers of their own, 1 and 2.
    EXPECT_EQ(read(fs::path(out) / "attachments/INVEN-1/1-Küche-Beleg, \"kept\".txt"), receipt);
    EXPECT_EQ(read(fs::path(out) / "attachments/INS-1/2-Küche-Beleg, \"kept\".txt"), receipt);
    EXPECT_EQ(fs::status(fs::path(out) / "attachments/INS-1/2-Küche-Beleg, \"kept\".txt").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
  }
  Rows index = parse_csv(read("out-csv/attachments/ATTACH.csv"));
  ASSERT_EQ(index.size(), 3u);
  EXPECT_EQ(index[0], (std::vector<std::string>{"FILE", "OWNER", "OWNERID", "ATTID", "NAME", "KIND", "SIZE", "ADDED",
                                                "CAPTION", "SHA256"}));
  EXPECT_EQ(index[1][0], "attachments/INVEN-1/1-Küche-Beleg, \"kept\".txt");
  EXPECT_EQ(index[1][1], "INVEN");
  EXPECT_EQ(index[2][1], "INS");
  EXPECT_EQ(index[1][4], "Küche-Beleg, \"kept\".txt");
  EXPECT_EQ(index[1][5], "file");
  EXPECT_EQ(index[1][6], std::to_string(receipt.size()));
  EXPECT_EQ(index[1][8], "Receipt \"A\", é");
  EXPECT_EQ(index[1][9], archive::sha256_hex(receipt));
  const std::string json = read("out-json/attachments/ATTACH.json");
  EXPECT_NE(json.find("{\"FILE\": \"attachments/INVEN-1/1-Küche-Beleg, \\\"kept\\\".txt\", \"OWNER\": \"INVEN\", \"OWNERID\": 1"),
            std::string::npos)
      << json;
}

TEST_F(Export, AnAttachedFileWhoseStoredCopyIsDamagedFailsTheExport) {
  // Puts one other byte under the receipt's own hash, so content and key no longer agree. The
  // hashed text must match the fixture's receipt exactly, or the attached content would stay
  // untouched and the export succeed.
  rt::Contents("DATA/SET00001.db").put(archive::sha256_hex("Bought 12/21/2026 \xE2\x82\xAC 1,500.50\n"), 0,
                                       std::vector<uint8_t>{'x'});
  EXPECT_EQ(inv({"export", "out"}), 1);
}

}  // namespace
}  // namespace inv::shell

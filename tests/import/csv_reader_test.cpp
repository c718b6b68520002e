/*
 * Runs CSV text through the reader and compares what it gives, one string per call of next(), with
 * a written list. A helper drives a reader until it ends or turns fatal; the text comes from
 * memory, from a real file, or from a source that hands over single bytes. The table cases and the
 * random texts take both the whole and the byte-by-byte route and must agree, which guards the
 * state the reader carries from one refill to the next. Other tests call next() by hand where a
 * repeated result, the separator, the header or the line of a record matters.
 */
#include "import/csv_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>

namespace inv::importing {
namespace {

// Hands its text over one byte at a time, so that every line end, quote and
// character falls across the edge of what the reader has in hand.
class Trickle : public ByteSource {
 public:
  explicit Trickle(std::string text) : text_(std::move(text)) {}
  // Ignores the size it is offered and writes one byte, so the caller's buffer must have room for
  // at least one.
  std::size_t read(char* buf, std::size_t) override {
    // Zero means the end of the input; at_ stays where it is, so a further call gives zero again.
    if (at_ == text_.size()) return 0;
    *buf = text_[at_++];
    return 1;
  }
  // Returned by reference, so the text has to be a member that outlives the call.
  const std::string& error() const override { return error_; }

 private:
  std::string text_;
  std::size_t at_ = 0;
  std::string error_;
};

// What a reader gave, one line per call: "2: a|b", "3 bad: reason", "fatal 4: reason".
std::vector<std::string> outcomes(CsvReader reader) {
  std::vector<std::string> out;
  // One record serves all the calls, so fields left over from an earlier, longer row would show up
  // in a later line.
  CsvRecord r;
  // A bad record does not end the loop; the reader is asked again until it says End or Fatal, and
  // one that gave neither would keep the test running.
  for (;;) {
    const CsvRead got = reader.next(r);
    if (got == CsvRead::End) return out;
    if (got == CsvRead::Fatal) {
      out.push_back("fatal " + std::to_string(reader.problem().line) + ": " + reader.problem().reason);
      return out;
    }
    if (got == CsvRead::Bad) {
      out.push_back(std::to_string(reader.problem().line) + " bad: " + reader.problem().reason);
      continue;
    }
    std::string line = std::to_string(r.line) + ":";
    for (std::size_t i = 0; i < r.fields.size(); ++i) line += (i ? "|" : " ") + r.fields[i];
    out.push_back(line);
  }
}

std::vector<std::string> read_text(const std::string& text, CsvLimits limits = {}) {
  return outcomes(CsvReader::from_text(text, limits));
}

// The name becomes part of the test's name, so it must be unique in the list and made of letters,
// digits and underscores. The text is a std::string because some cases hold NUL bytes; those are
// built with an explicit length, as a bare literal would end at the first NUL.
struct Case {
  const char* name;
  std::string text;
  std::vector<std::string> expected;
};

class Reads : public ::testing::TestWithParam<Case> {};

// The same list must come out both ways. A failure of the second check alone points to a line end,
// quote or character that is lost when it is split between two reads.
TEST_P(Reads, WholeAndByteByByte) {
  const Case& c = GetParam();
  EXPECT_EQ(read_text(c.text), c.expected);
  EXPECT_EQ(outcomes(CsvReader(std::make_unique<Trickle>(c.text))), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Csv, Reads,
    ::testing::Values(
        Case{"crlf", "a,b\r\n1,2\r\n", {"1: a|b", "2: 1|2"}},
        Case{"lf_no_final_break", "a,b\n1,2", {"1: a|b", "2: 1|2"}},
        Case{"cr_alone", "a,b\r1,2\r3,4", {"1: a|b", "2: 1|2", "3: 3|4"}},
        Case{"byte_order_mark", "\xEF\xBB\xBFname,room\nLamp,Hall\n", {"1: name|room", "2: Lamp|Hall"}},
        Case{"semicolon", "name;price\nLamp;12,50\n", {"1: name|price", "2: Lamp|12,50"}},
        Case{"tab", "name\tprice\nLamp\t1,250.00\n", {"1: name|price", "2: Lamp|1,250.00"}},
        Case{"declared_separator", "sep=;\r\nname;price\r\nLamp;3,5\r\n", {"2: name|price", "3: Lamp|3,5"}},
        Case{"commas_win_over_a_quoted_semicolon", "\"a;b\",c\n1,2\n", {"1: a;b|c", "2: 1|2"}},
        Case{"quoted",
             "a,b\n\"x,y\",\"he said \"\"hi\"\"\"\n\"one\r\ntwo\",z\n3,4\n",
             {"1: a|b", "2: x,y|he said \"hi\"", "3: one\r\ntwo|z", "5: 3|4"}},
        Case{"empty_and_quoted_empty", "a,b,c\n,\"\",x\n", {"1: a|b|c", "2: ||x"}},
        Case{"quote_inside_plain_field", "item,size\nTV,55\" screen\n", {"1: item|size", "2: TV|55\" screen"}},
        Case{"blank_lines_skipped", "\na,b\n\n1,2\n,\n\r\n3,4\n\n", {"2: a|b", "4: 1|2", "7: 3|4"}},
        Case{"short_row_filled_surplus_empties_dropped", "a,b,c\n1\n2,,,,\n", {"1: a|b|c", "2: 1||", "3: 2||"}},
        Case{"utf8_kept",
             "Raum\nK\xC3\xBC"
             "che \xE2\x82\xAC \xF0\x9F\x93\xB7\n",
             {"1: Raum",
              "2: K\xC3\xBC"
              "che \xE2\x82\xAC \xF0\x9F\x93\xB7"}},
        Case{"formula_kept_as_text",
             "a,b\n=HYPERLINK(\"http://x\"),@SUM(1)\n",
             {"1: a|b", "2: =HYPERLINK(\"http://x\")|@SUM(1)"}},
        // Refused records: the reader goes on with the next.
        Case{"invalid_utf8",
             "a,b\nok,\xFF\n1,2\n",
             {"1: a|b", "2 bad: invalid UTF-8 in column 2 (b): save the file as UTF-8 (\"CSV UTF-8\")", "3: 1|2"}},
        Case{"latin1",
             "room\nK\xFC"
             "che\nHall\n",
             {"1: room", "2 bad: invalid UTF-8 in column 1 (room): save the file as UTF-8 (\"CSV UTF-8\")", "3: Hall"}},
        Case{"overlong",
             "a\n\xC0\xAF\n",
             {"1: a", "2 bad: invalid UTF-8 in column 1 (a): save the file as UTF-8 (\"CSV UTF-8\")"}},
        Case{"surrogate",
             "a\n\xED\xA0\x80\n",
             {"1: a", "2 bad: invalid UTF-8 in column 1 (a): save the file as UTF-8 (\"CSV UTF-8\")"}},
        Case{"beyond_unicode",
             "a\n\xF4\x90\x80\x80\n",
             {"1: a", "2 bad: invalid UTF-8 in column 1 (a): save the file as UTF-8 (\"CSV UTF-8\")"}},
        Case{"cut_short",
             "a,b\n\xE2\x82,x\n",
             {"1: a|b", "2 bad: invalid UTF-8 in column 1 (a): save the file as UTF-8 (\"CSV UTF-8\")"}},
        Case{"invalid_in_quoted_line_break_field",
             "a\n\"x\n\xFF\"\n",
             {"1: a", "2 bad: invalid UTF-8 in column 1 (a): save the file as UTF-8 (\"CSV UTF-8\")"}},
        Case{"nul",
             std::string("a,b\n1,x\0y\n3,4\n", 14),
             {"1: a|b", "2 bad: a NUL byte in column 2 (b): is this a text file?", "3: 3|4"}},
        Case{"text_after_closing_quote",
             "a,b\n\"12\" inch,x\n3,4\n",
             {"1: a|b", "2 bad: text after the closing quote in column 1 (a)", "3: 3|4"}},
        Case{"more_fields_than_header",
             "a,b\n1,2,3\n4,5\n",
             {"1: a|b", "2 bad: 3 fields, but the header names 2 columns", "3: 4|5"}},
        // What leaves nothing after it to trust.
        Case{"quote_never_closes",
             "a,b\n1,2\n\"open,3\n4,5\n6,7\n",
             {"1: a|b", "2: 1|2", "fatal 3: the quote that opens column 1 (a) on line 3 never closes"}},
        Case{"quote_never_closes_mid_record",
             "a,b\n1,\"x\n",
             {"1: a|b", "fatal 2: the quote that opens column 2 (b) on line 2 never closes"}},
        Case{"utf16",
             std::string("\xFF\xFE"
                         "a\0,\0b\0",
                         8),
             {"fatal 1: the file is UTF-16 text: save it as UTF-8 (\"CSV UTF-8\")"}},
        Case{"empty_file", "", {"fatal 1: the file is empty: it has no header line"}},
        Case{"only_blank_lines", "\r\n\n,,\n", {"fatal 1: the file is empty: it has no header line"}},
        Case{"bad_header",
             std::string("a,\0b\n1,2\n", 9),
             {"fatal 1: the header line: a NUL byte in column 2: is this a text file?"}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(CsvReader, LimitsAreCheckedAsItReads) {
  // In order: bytes in a field, columns, bytes in a record, as the messages below show.
  CsvLimits small{8, 3, 20};
  EXPECT_EQ(read_text("a,b\n123456789,x\n1,2\n", small),
            (std::vector<std::string>{"1: a|b", "2 bad: column 1 (a) is longer than 8 bytes", "3: 1|2"}));
  EXPECT_EQ(read_text("a,b\n\"1234\n56789\",x\n1,2\n", small),
            (std::vector<std::string>{"1: a|b", "2 bad: column 1 (a) is longer than 8 bytes", "4: 1|2"}));
  // Four fields break both the limit and the header's width of three; the limit is what gets
  // reported.
  EXPECT_EQ(read_text("a,b,c\n1,2,3,4\n1,2\n", small),
            (std::vector<std::string>{"1: a|b|c", "2 bad: more than 3 columns", "3: 1|2|"}));
  // Each field has 7 bytes and passes the limit of 8, but together they make 21, one over the
  // record's 20.
  EXPECT_EQ(read_text("a,b,c\n1234567,1234567,1234567\n1,2\n", small),
            (std::vector<std::string>{"1: a|b|c", "2 bad: the record is longer than 20 bytes", "3: 1|2|"}));
  // The same fault that merely costs a data row is fatal in the header, since later rows are
  // matched to its columns.
  EXPECT_EQ(read_text("a,b,c,d\n1,2\n", small),
            (std::vector<std::string>{"fatal 1: the header line: more than 3 columns"}));
}

// The hostile files of the task, at the default limits: each refused with its
// line, the records after it read as usual.
TEST(CsvReader, HostileFilesAreRefusedAndReadingGoesOn) {
  // 5 MiB is 80 times the default field limit of 65,536 bytes.
  const std::string megabytes(5 * 1024 * 1024, 'x');
  EXPECT_EQ(read_text("a,b\n" + megabytes + ",1\n2,3\n"),
            (std::vector<std::string>{"1: a|b", "2 bad: column 1 (a) is longer than 65,536 bytes", "3: 2|3"}));
  EXPECT_EQ(read_text("a,b\n\"" + megabytes + "\",1\n2,3\n"),
            (std::vector<std::string>{"1: a|b", "2 bad: column 1 (a) is longer than 65,536 bytes", "3: 2|3"}));

  // This field is too long as well, but its first byte is already a NUL, and that is the reason
  // given.
  EXPECT_EQ(read_text("a,b\n" + std::string(megabytes.size(), '\0') + "\n2,3\n"),
            (std::vector<std::string>{"1: a|b", "2 bad: a NUL byte in column 1 (a): is this a text file?", "3: 2|3"}));

  std::string million_columns;
  for (int i = 0; i < 1'000'000; ++i) million_columns += "x,";
  // The trailing comma makes it a million and one fields, refused with one report and not one for
  // each surplus field.
  EXPECT_EQ(read_text("a,b\n" + million_columns + "\n2,3\n"),
            (std::vector<std::string>{"1: a|b", "2 bad: more than 1,000 columns", "3: 2|3"}));
  EXPECT_EQ(read_text(million_columns + "\n2,3\n"),
            (std::vector<std::string>{"fatal 1: the header line: more than 1,000 columns"}));

  // A quote that never closes before megabytes of records: one pass, one report.
  std::string rest;
  for (int i = 0; i < 200'000; ++i) rest += "item " + std::to_string(i) + ",Hall\n";
  EXPECT_EQ(read_text("a,b\nok,1\n\"open," + rest),
            (std::vector<std::string>{"1: a|b", "2: ok|1",
                                      "fatal 3: the quote that opens column 1 (a) on line 3 never closes"}));
}

// Random text of the bytes that matter to the reader: whatever it makes of
// it, it makes the same of it however the bytes arrive, and never more.
TEST(CsvReader, RandomTextReadsTheSameInAnyPieces) {
  // The length of 13 keeps the NUL and what follows it. The quote stands in the list twice, so it
  // is drawn twice as often as any other byte.
  const std::string alphabet("a,;\t\"\"\r\n\0\xC3\xA4\xFF ", 13);
  // A fixed seed, and a generator whose output the standard defines, give the same texts on each
  // run, so a failure can be repeated.
  std::mt19937 random(26);
  // Small enough that texts of at most 39 bytes can run into all three limits.
  CsvLimits small{6, 4, 16};
  for (int run = 0; run < 3000; ++run) {
    std::string text(random() % 40, ' ');
    for (char& ch : text) ch = alphabet[random() % alphabet.size()];
    const std::vector<std::string> whole = read_text(text, small);
    ASSERT_EQ(outcomes(CsvReader(std::make_unique<Trickle>(text), small)), whole) << ::testing::PrintToString(text);
    // Even an empty text gives one outcome, the fatal one for a missing header.
    ASSERT_FALSE(whole.empty());
    // An outcome uses up at least one line, so there can be no more than the line breaks plus one
    // for an unended last line. A CRLF counts twice here, which only loosens the bound: "a\r\n"
    // allows three and gives one.
    ASSERT_LE(whole.size(), static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n') +
                                                     std::count(text.begin(), text.end(), '\r') + 1));
  }
}

// A caller may ask again after the end or a fatal problem and must get the same answer, not a
// record or a different result.
TEST(CsvReader, EndAndFatalStay) {
  CsvReader r = CsvReader::from_text("a\n");
  CsvRecord rec;
  EXPECT_EQ(r.next(rec), CsvRead::Record);
  EXPECT_EQ(r.next(rec), CsvRead::End);
  EXPECT_EQ(r.next(rec), CsvRead::End);
  CsvReader f = CsvReader::from_text("a\n\"");
  EXPECT_EQ(f.next(rec), CsvRead::Record);
  EXPECT_EQ(f.next(rec), CsvRead::Fatal);
  EXPECT_EQ(f.next(rec), CsvRead::Fatal);
}

TEST(CsvReader, SeparatorAndHeaderAreKnownAfterTheFirstRecord) {
  // The header holds one semicolon and one tab; the semicolon is taken, and the tab stays as text
  // inside the second name.
  CsvReader r = CsvReader::from_text("Item;Room\tX\nLamp;Hall\tY\n");
  CsvRecord rec;
  ASSERT_EQ(r.next(rec), CsvRead::Record);
  EXPECT_EQ(r.separator(), ';');
  EXPECT_EQ(r.header(), (std::vector<std::string>{"Item", "Room\tX"}));
}

// Owns a directory that is created with the object and removed with everything in it. The process
// id keeps test processes that run at the same time apart; two objects in one process would share
// the directory, and the first to go would delete the other's files.
class TempDir {
 public:
  TempDir() : path_(std::filesystem::temp_directory_path() / ("inv-csv-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(path_);
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  std::string file(const std::string& name, const std::string& text) const {
    // Binary mode keeps line ends as given. The unnamed stream is destroyed at the end of this
    // statement, so the file is written and closed before its path is returned.
    std::ofstream(path_ / name, std::ios::binary) << text;
    return (path_ / name).string();
  }
  std::string path() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

TEST(CsvReader, ReadsFilesAndRefusesWhatIsNoFile) {
  TempDir dir;
  // Large enough that records cross the reader's blocks.
  std::string text = "item,room\r\n";
  std::vector<std::string> expected{"1: item|room"};
  for (int i = 0; i < 40'000; ++i) {
    text += "\"Lamp, " + std::to_string(i) + "\",Hall\r\n";
    expected.push_back(std::to_string(i + 2) + ": Lamp, " + std::to_string(i) + "|Hall");
  }
  EXPECT_EQ(outcomes(CsvReader::from_file(dir.file("items.csv", text))), expected);

  const std::vector<std::string> missing = outcomes(CsvReader::from_file(dir.path() + "/none.csv"));
  ASSERT_EQ(missing.size(), 1u);
  EXPECT_EQ(missing[0], "fatal 1: cannot open " + dir.path() + "/none.csv: No such file or directory");
  // A directory exists and on Linux can even be opened for reading, so it has a refusal of its
  // own.
  EXPECT_EQ(outcomes(CsvReader::from_file(dir.path())),
            (std::vector<std::string>{"fatal 1: " + dir.path() + " is not a file"}));
}

}  // namespace
}  // namespace inv::importing

namespace inv::importing {
namespace {

TEST(CsvReaderQuotes, AQuotedEmptyFieldIsARecordABlankLineIsNot) {
  CsvReader r = CsvReader::from_text("NAME\r\n\"\"\r\n\r\nHall\r\n");
  CsvRecord rec;
  ASSERT_EQ(r.next(rec), CsvRead::Record);  // the header
  ASSERT_EQ(r.next(rec), CsvRead::Record);
  EXPECT_EQ(rec.line, 2);
  EXPECT_EQ(rec.fields, std::vector<std::string>{""});
  ASSERT_EQ(r.next(rec), CsvRead::Record);
  EXPECT_EQ(rec.line, 4);
  EXPECT_EQ(rec.fields, std::vector<std::string>{"Hall"});
  EXPECT_EQ(r.next(rec), CsvRead::End);
}

}  // namespace
}  // namespace inv::importing

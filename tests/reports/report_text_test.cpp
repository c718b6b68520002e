// What a printer makes of a work file: pages, lines, hidden control bytes,
// the same whatever blocks the file comes in, and from every place where
// reading may begin again.
#include "reports/routing/report_text.h"

#include <gtest/gtest.h>

#include <vector>

namespace inv::reports {
namespace {

using Pages = std::vector<std::vector<std::string>>;

// The pages of bytes fed from `from` on in blocks of `block` bytes (0: all at
// once), and the offsets to begin again at after each line.
Pages pages_of(std::string_view bytes, std::size_t block = 0, std::size_t from = 0,
               std::vector<uint64_t>* resumes = nullptr) {
  Pages pages(1);
  ReportTextReader* reading = nullptr;
  ReportTextReader reader({[&](const std::string& line) {
                             pages.back().push_back(line);
                             if (resumes) resumes->push_back(from + reading->resume_offset());
                           },
                           [&] { pages.emplace_back(); }});
  reading = &reader;
  std::string_view rest = bytes.substr(from);
  const std::size_t step = block ? block : std::max<std::size_t>(rest.size(), 1);
  for (std::size_t at = 0; at < rest.size(); at += step) reader.feed(rest.substr(at, step));
  reader.finish();
  return pages;
}

struct Case {
  const char* name;
  std::string bytes;
  Pages pages;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

const Case CASES[] = {
    {"EmptyFileIsOneEmptyPage", "", {{}}},
    // The work file of a report begins with a single carriage return.
    {"LoneCarriageReturnsPrintNothing", "\r\rab\rc\r\n", {{"abc"}}},
    {"LineFeedsEndLines", "\rone\r\n\r\n\rthree\r\n", {{"one", "", "three"}}},
    {"UnixLineEnds", "one\ntwo\n", {{"one", "two"}}},
    {"ALastLineWithoutItsEnd", "one\ntwo", {{"one", "two"}}},
    // A report's page footer ends with a form feed and a carriage return.
    {"FormFeedsCutPages", "\rp1\r\n\x0c\r\rp2\r\n\x0c\r", {{"p1"}, {"p2"}}},
    {"AFormFeedInsideALine", "ab\x0c" "cd\n", {{"ab"}, {"cd"}}},
    {"AnEmptyPageBetweenOthers", "a\n\x0c\x0c" "b\n", {{"a"}, {}, {"b"}}},
    {"OtherControlBytesAreHidden", "a\x01\x0f\x12\x7f" "b\n", {{"ab"}}},
    {"AnEscapeTakesItsCommandAlong", "\x1b@\x1b\x0fHead\x1b" "E\n", {{"Head"}}},
    {"AnEscapeBeforeALineEnd", "a\x1b\nb\n", {{"a", "b"}}},
    {"TabsGoToTheNextEighthColumn", "a\tb\n\tc\n", {{"a       b", "        c"}}},
    {"CodePage437StaysAsItIs", "\xc9\xcd\xbb \xab caf\x82\n", {{"\xc9\xcd\xbb \xab caf\x82"}}},
    {"BlanksAreKept", "  x  \n", {{"  x  "}}},
};

class ReportTextCases : public ::testing::TestWithParam<Case> {};

TEST_P(ReportTextCases, PagesAndLines) {
  EXPECT_EQ(pages_of(GetParam().bytes), GetParam().pages);
  // A block may end anywhere, between an escape and its byte too.
  EXPECT_EQ(pages_of(GetParam().bytes, 1), GetParam().pages);
  EXPECT_EQ(pages_of(GetParam().bytes, 3), GetParam().pages);
}

TEST_P(ReportTextCases, ReadingBegunAgainAfterALineGivesWhatFollowsIt) {
  const std::string& bytes = GetParam().bytes;
  std::vector<uint64_t> resumes;
  const Pages all = pages_of(bytes, 0, 0, &resumes);
  // The lines and page starts after line k, as the whole reading gave them.
  std::size_t k = 0;
  for (std::size_t p = 0; p < all.size(); ++p) {
    for (std::size_t l = 0; l < all[p].size(); ++l, ++k) {
      Pages after(1);
      after.back().assign(all[p].begin() + static_cast<long>(l) + 1, all[p].end());
      after.insert(after.end(), all.begin() + static_cast<long>(p) + 1, all.end());
      EXPECT_EQ(pages_of(bytes, 0, resumes[k]), after) << "after line " << k;
    }
  }
}

TEST(ReportText, AVeryLongLineIsCutAtItsLastColumnKept) {
  const Pages pages = pages_of(std::string(ReportTextReader::MAX_COLUMNS + 100, 'x') + "\nnext\n");
  ASSERT_EQ(pages.size(), 1u);
  ASSERT_EQ(pages[0].size(), 2u);
  EXPECT_EQ(pages[0][0], std::string(ReportTextReader::MAX_COLUMNS, 'x'));
  EXPECT_EQ(pages[0][1], "next");
}

INSTANTIATE_TEST_SUITE_P(Each, ReportTextCases, ::testing::ValuesIn(CASES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace inv::reports

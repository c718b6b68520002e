// What a printer makes of a work file: pages, lines, hidden control bytes.
#include "reports/routing/report_text.h"

#include <gtest/gtest.h>

namespace inv::reports {
namespace {

using Pages = std::vector<PageLines>;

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

TEST_P(ReportTextCases, PagesAndLines) { EXPECT_EQ(read_report_text(GetParam().bytes).pages, GetParam().pages); }

INSTANTIATE_TEST_SUITE_P(Each, ReportTextCases, ::testing::ValuesIn(CASES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace inv::reports

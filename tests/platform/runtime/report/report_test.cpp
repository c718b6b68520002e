/*
 * Checks printed output byte for byte, from single lines up to whole paged files. Sections hold
 * literals and callbacks, and the callbacks are read when a section is rendered, so one section
 * prints different values each time. A report places sections on pages of a given body length,
 * adding header, fill and footer, and keeps its line and page numbers in variables the caller
 * owns. The header and footer here read that page number back, so it must be up to date before
 * they are rendered.
 */
#include "platform/runtime/report/report.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/harness.h"

namespace inv::rt {
namespace {

using test::file_bytes;

// Lines of one field each: "L" and the number of the line.
Section numbered(int lines, int& counter) {
  std::vector<Line> out;
  for (int i = 0; i < lines; ++i)
    out.push_back({literal(1, "L"), text_field(2, 3, [&counter] { return std::to_string(++counter); })});
  return Section(std::move(out));
}

TEST(Section, IsItsLinesWithTheFieldsRefreshedWhenPrinted) {
  int32_t day = 0;
  double amount = 1234.5;
  std::string name = "Kitchen";
  const Section s({{literal(3, "Name:"), text_field(9, 4, [&] { return name; }),
                    number_field(14, "$9.2", [&] { return Figure::of(amount); })},
                   {},
                   {short_date_field(2, [&] { return day; }), repeated(11, '-', 3)}},
                  "\f\r");
  // The empty middle line counts, the closing form feed does not. In the first line Kitchen is cut
  // to the four columns 9 to 12, and the amount fills 14 to 22.
  EXPECT_EQ(s.line_count(), 3);
  // Column 1 blank, the date in 2 to 9, column 10 blank, the hyphens in 11 to 13.
  EXPECT_EQ(s.render(), "\r  Name: Kitc $1,234.50\n\r\n\r " + std::string("  /  /  ") + " ---\n\f\r");
  // The same section is rendered again after its variables change: Den is padded to four columns,
  // -5 is set right in its nine with the sign before the dollar, and day 1 prints as a date where
  // day 0 left blanks between the slashes.
  name = "Den";
  amount = -5;
  day = 1;
  EXPECT_EQ(s.render(), "\r  Name: Den " + std::string(" ") + "   -$5.00\n\r\n\r " + " 1/01/01" + " ---\n\f\r");
  EXPECT_EQ(Section::bytes("\r").line_count(), 0);
  EXPECT_TRUE(Section().empty());
  EXPECT_EQ(Section().render(), "");
}

TEST(Section, RefusesItemsThatOverlapOrRunBackwards) {
  // Page fills columns 1 to 4, so an item at 4 overlaps it and one at 5, tried last, just fits.
  EXPECT_THROW(Section({{literal(1, "Page"), literal(4, "x")}}), std::logic_error);
  EXPECT_THROW(Section({{literal(10, "a"), literal(5, "b")}}), std::logic_error);
  // A bad picture is refused when the field is made, before anything is printed.
  EXPECT_THROW(number_field(1, "#x", [] { return Figure{}; }), std::logic_error);
  EXPECT_NO_THROW(Section({{literal(1, "Page"), literal(5, "x")}}));
}

TEST(Figure, SumsExactlyUntilARealPartOrSixtyFourBitsEndIt) {
  Figure sum;
  sum += Figure::exact(3999, 2);  // 39.99
  // The whole number is brought to the sum's scale: 3999 + 200 = 4199, which is 41.99.
  sum += Figure::exact(2, 0);
  EXPECT_FALSE(sum.is_real);
  EXPECT_EQ(sum.scaled, 4199);
  EXPECT_EQ(sum.scale, 2);
  Figure big = Figure::exact(INT64_MAX - 1, 0);
  // The exact sum would pass INT64_MAX by 4, so it turns real instead of wrapping round.
  big += Figure::exact(5, 0);
  EXPECT_TRUE(big.is_real);
  EXPECT_DOUBLE_EQ(big.real, 9223372036854775806.0 + 5);
  // One real part makes the whole sum real: 41.99 + 0.5 = 42.49.
  sum += Figure::of(0.5);
  EXPECT_TRUE(sum.is_real);
  EXPECT_DOUBLE_EQ(sum.real, 42.49);
}

class PageEngine : public ::testing::Test {
 protected:
  test::TempDir dir;
  // The report takes these two by reference and updates them; the header and footer callbacks read
  // pages through the fixture.
  int16_t lines = 0, pages = 0;
  int counter = 0;
  Section header = Section({{literal(1, "H"), text_field(3, 1, [this] { return std::to_string(pages); })}});
  Section footer = Section({{literal(1, "F"), text_field(3, 1, [this] { return std::to_string(pages); })}}, "\f\r");
};

TEST_F(PageEngine, FillsEveryPageSoTheFooterStandsAtOneHeight) {
  Report r({5, &header, &footer}, lines, pages);
  ASSERT_TRUE(r.open("out.txt"));
  EXPECT_EQ(pages, 1);
  EXPECT_EQ(lines, 2);  // the header's one line, and the next
  r.print(numbered(2, counter));
  r.print(numbered(2, counter));
  // Two lines do not fit the one left: the section moves whole to page 2.
  r.print(numbered(2, counter));
  EXPECT_EQ(pages, 2);
  EXPECT_EQ(lines, 4);
  r.close();
  EXPECT_FALSE(r.is_open());
  EXPECT_EQ(r.error(), 0);
  EXPECT_EQ(file_bytes("out.txt"),
            "\rH 1\n\rL1  \n\rL2  \n\rL3  \n\rL4  \n\r\n\rF 1\n\f\r"
            "\rH 2\n\rL5  \n\rL6  \n\r\n\n\n\rF 2\n\f\r");
}

TEST_F(PageEngine, ASectionLongerThanTheBodyPrintsOnAPageOfItsOwn) {
  Report r({3, &header, &footer}, lines, pages);
  ASSERT_TRUE(r.open("out.txt"));
  // Four lines go into a body of three because the page is still empty. The next section then
  // starts page 2, where one line and two of fill make up the three.
  r.print(numbered(4, counter));  // an empty page takes it, and no footer follows the overfull page
  r.print(numbered(1, counter));
  r.close();
  EXPECT_EQ(file_bytes("out.txt"), "\rH 1\n\rL1  \n\rL2  \n\rL3  \n\rL4  \n\rH 2\n\rL5  \n\r\n\n\rF 2\n\f\r");
}

TEST_F(PageEngine, HeaderAndFooterPrintedByNameStartANewPage) {
  Report r({4, &header, &footer}, lines, pages);
  ASSERT_TRUE(r.open("out.txt"));
  r.print(numbered(1, counter));
  // The footer called by name still fills the body first, three lines after L1, and the header
  // called by name raises the page number to 2.
  r.print_footer();
  r.print_header();
  r.print(numbered(1, counter));
  r.close();
  r.close();  // a closed report is left alone
  EXPECT_EQ(file_bytes("out.txt"), "\rH 1\n\rL1  \n\r\n\n\n\rF 1\n\f\r\rH 2\n\rL2  \n\r\n\n\n\rF 2\n\f\r");
}

TEST_F(PageEngine, APlusAppendsAndAnyOtherNameIsCreatedAnewForItsOwnerOnly) {
  {
    Report empty({}, lines, pages);
    ASSERT_TRUE(empty.open("out.txt"));
    empty.print(Section::bytes("\r"));
    empty.close();
  }
  EXPECT_EQ(file_bytes("out.txt"), "\r") << "no header, no footer, no fill";
  struct stat st {};
  ASSERT_EQ(::stat("out.txt", &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  {
    // The plus is not part of the file name: the earlier carriage return stays in front. A body
    // length of 0 means no fill, and the null footer prints nothing.
    Report r({0, &header, nullptr}, lines, pages);
    ASSERT_TRUE(r.open("+out.txt"));
    r.print(numbered(1, counter));
    r.close();
  }
  EXPECT_EQ(file_bytes("out.txt"), "\r\rH 1\n\rL1  \n");
  {
    Report r({0, nullptr, nullptr}, lines, pages);
    ASSERT_TRUE(r.open("out.txt"));
    r.close();
  }
  EXPECT_EQ(file_bytes("out.txt"), "");
}

TEST_F(PageEngine, FailuresToOpenOrWriteAreKeptWithTheirReason) {
  Report missing({5, &header, &footer}, lines, pages);
  EXPECT_FALSE(missing.open("no/such/folder/out.txt"));
  EXPECT_EQ(missing.error(), ENOENT);
  EXPECT_FALSE(missing.error_text().empty());
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  Report full({5, &header, &footer}, lines, pages);
  // This device opens normally but fails every write with ENOSPC, so the failure can only show up
  // while printing.
  ASSERT_TRUE(full.open("+/dev/full"));
  // Enough lines that output held in a buffer has to be written out before the close.
  for (int i = 0; i < 20000; ++i) full.print(numbered(1, counter));
  EXPECT_EQ(full.error(), ENOSPC) << "found before the close";
  full.close();
  // Closing must not clear or replace the error already kept.
  EXPECT_EQ(full.error(), ENOSPC);
  EXPECT_EQ(full.error_text(), std::strerror(ENOSPC));
}

}  // namespace
}  // namespace inv::rt

// The common run of the reports: printer codes, group breaks, interruption,
// failures, the progress window and what each run leaves behind.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "data/records/records.h"
#include "platform/runtime/keyboard/keys.h"
#include "platform/runtime/records/tag_queue.h"
#include "platform/runtime/screen/screen.h"
#include "reports/family/progress.h"
#include "reports/golden_notation.h"
#include "reports/report_fixture.h"
#include "reports/reports.h"

namespace inv::test {
namespace {

// The search resumes one byte after each hit, so overlapping matches count too: "aa" in "aaa"
// gives 2.
int occurrences(const std::string& text, const std::string& part) {
  int n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The inventory's tagged record pointers in the queue's own order, not the order of tagging: the
// tests tag {5, 4, 3, 1} and expect {1, 3, 4, 5}.
std::vector<int32_t> queue_order() { return rt::tag_queue().pointers(data::file::INVEN.tag_file()); }

// A printer record named by the configuration is required for codes; the
// record buffer holds codes from an earlier report that must not be sent.
struct NoPrinter {
  const char* name;
  int32_t printer;  // INC:PRNID
};

class NoPrinterRecord : public ::testing::TestWithParam<NoPrinter> {};

TEST_P(NoPrinterRecord, WarnsAndPrintsNoCodes) {
  ReportFixture f;
  ReportFixture::set_configuration("Margaret Ellison", GetParam().printer);
  data::PRN = data::PrncfgRecord{};
  data::PRN.SETUP = "\x1b@";  // what an earlier report left converted in the buffer
  data::PRN.CONDENSE = "027 015";
  data::PRN.FINISHUP = "018";
  bool warned = false;
  // Queued ahead of the answers that run() adds, so it looks at the screen at the first wait for a
  // key, before Enter can take the warning away.
  f.h.script().check([&] { warned = Headless::screen_has("Warning - No Printer Selected."); });
  const ReportOutput out = f.run(reports::INSR, {keys::ENTER, keys::ESC});
  ASSERT_TRUE(out.routed) << Headless::dump();
  EXPECT_TRUE(warned) << Headless::dump();
  // A line of codes is a carriage return, 133 columns and a line feed. The comparison starts at
  // byte 1 because the work file opens with a carriage return of its own; any code sent would
  // stand where a blank is expected.
  const std::string blank_codes = "\r" + std::string(133, ' ') + "\n";
  EXPECT_EQ(out.bytes.substr(1, blank_codes.size()), blank_codes) << "no set-up or condensed codes";
  EXPECT_TRUE(out.bytes.ends_with("\r" + std::string(66, ' ') + "\n\f\r")) << "no finish-up codes";
}

// 0 selects no printer at all, 9 selects a record the printer file does not hold; both must give
// the same warning and the same blank codes.
INSTANTIATE_TEST_SUITE_P(Reports, NoPrinterRecord,
                         ::testing::Values(NoPrinter{"NoneSelected", 0}, NoPrinter{"SelectedOneGone", 9}),
                         [](const auto& info) { return std::string(info.param.name); });

// No answers are scripted, since this report is to reach the routing without a warning. The 136
// bytes compared are the file's opening carriage return and the first line: 1 + (1 + 133 + 1).
TEST(ReportRun, ABusinessListingWithoutItsPrinterSaysNothingAndPrintsNoCodes) {
  ReportFixture f;
  ReportFixture::set_configuration("Margaret Ellison", 9);
  ReportFixture::tag(data::file::COMPANY, data::CompanyRecord::KCOMPANY, {1});
  const ReportOutput out = f.run(reports::COMRT);
  ASSERT_TRUE(out.routed) << Headless::dump();
  EXPECT_EQ(out.bytes.substr(0, 136), "\r\r" + std::string(133, ' ') + "\n");
}

TEST(ReportRun, GroupsBreakAsTheKeyOrdersWhateverTheLetterCase) {
  ReportFixture f;
  const ReportOutput out = f.run(reports::INRMR, {keys::ESC});
  ASSERT_TRUE(out.routed);
  // "Kitchen", "kitchen", "Kitchen" follow one another in the key: one group.
  EXPECT_EQ(occurrences(out.bytes, "Sub Total Cost:"), 4);
  // A comparison that minded letter case would see three groups here: the heading would print
  // three times, and the subtotals above would number six instead of four.
  EXPECT_EQ(occurrences(out.bytes, "KITCHEN"), 1);
}

TEST(ReportRun, TotalsTooLargeForTheirPicturePrintAsAsterisks) {
  ReportFixture f;
  ReportFixture::add_item([] {
    data::INV.set_DESCRIP("Landscape in oils");
    data::INV.ROOM = "Vault";
    data::INV.TYPE = "Art";
    // The quantity multiplies cost and value but not the insured value. Two pieces are what push
    // the extended figures past their pictures while each unit figure still fits.
    data::INV.QTY = 2;
    data::INV.COST = 6'000'000.00;
    data::INV.VALUE = 9'999'999.00;
    data::INV.INSVALUE = 9'999'999.00;
  });
  const ReportOutput out = f.run(reports::INRMR, {keys::ENTER});
  ASSERT_TRUE(out.routed);
  // Extended cost 12,000,000 fits $11; the extended value 19,999,998 fits
  // neither $9 nor the subtotal's $10.
  EXPECT_NE(
      out.bytes.find(golden_text(
          R"(L 11/25"Art" 37/42"Landscape in oils" 81"Cost :" 87/11>"$12,000,000" 101/6>"2" 108/9>"$9999,999" 118"*********")")),
      std::string::npos);
  // The subtotal's cost field is ten wide, so the eleven characters of $12,000,000 turn to
  // asterisks here although the item's line had room for them. The insured value, not multiplied,
  // fills its ten columns exactly.
  EXPECT_NE(out.bytes.find(golden_text(
                R"(L 28"Sub Total" 43/7>"1" 51"Items" 66"Sub Total Cost:" 86"**********" 98/9>"2" 117"**********")"
                "\n"
                R"(L 66"Sub Total Insured:" 86/10>"$9,999,999")")),
            std::string::npos);
}

struct Cancel {
  const char* name;
  std::vector<int> keys;
};

class CancelledReport : public ::testing::TestWithParam<Cancel> {};

// Whichever way the user backs out, the report must return by itself, delete its work file and
// leave the tag queue alone, so that the same tags can be reported again.
TEST_P(CancelledReport, LeavesNoWorkFileNoRoutingAndTheTagsAsTheyWere) {
  ReportFixture f;
  ReportFixture::tag(data::file::INVEN, data::InvenRecord::BY_TYPE, {5, 4, 3, 1});
  const ReportOutput out = f.run(reports::INVTR, GetParam().keys);
  EXPECT_TRUE(out.returned) << "the report returned without waiting in a routing";
  EXPECT_FALSE(out.routed);
  EXPECT_FALSE(out.work_file_left);
  EXPECT_EQ(queue_order(), (std::vector<int32_t>{1, 3, 4, 5})) << "every tag kept";
}

// The first case cancels at the question itself. The other two answer it first, with Enter or Esc,
// so their last key arrives while records are being read; the 'x' is an ordinary key that must not
// keep the Ctrl+Esc behind it from working.
INSTANTIATE_TEST_SUITE_P(Reports, CancelledReport,
                         ::testing::Values(Cancel{"CtrlEscAtTheQuestion", {keys::CTRL_ESC}},
                                           Cancel{"EscWhileBuilding", {keys::ENTER, keys::ESC}},
                                           Cancel{"CtrlEscWhileBuilding", {keys::ESC, 'x', keys::CTRL_ESC}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReportRun, TheTagsAreKeptAfterAReport) {
  ReportFixture f;
  ReportFixture::tag(data::file::INVEN, data::InvenRecord::BY_TYPE, {5, 4, 3, 1});
  ASSERT_TRUE(f.run(reports::INVTR, {keys::ESC}).routed);
  EXPECT_EQ(queue_order(), (std::vector<int32_t>{1, 3, 4, 5}));
  // The order check reads the whole list; this one looks up a single record the way a table does
  // when it marks its rows.
  EXPECT_TRUE(rt::tag_queue().contains(data::file::INVEN.tag_file(), 4)) << "the tables still find their tags";
}

// A report of a large inventory runs to tens of thousands of pages: the
// counter shows every page number the run can reach.
TEST(ReportRun, TheProgressWindowShowsAPageNumberOfFiveDigits) {
  Headless h;
  reports::Progress progress;
  // Five digits and their comma take six of the twelve cells compared, which still leaves two
  // blanks after the word, so the number does not run into its label.
  progress.show(32767, 58);
  EXPECT_EQ(Headless::text(11, 37, 12), "Page  32,767") << Headless::dump();
  EXPECT_EQ(Headless::text(12, 37, 12), "Line      58");
}

TEST(ReportRun, TheProgressWindowShowsWhileTheReportIsBuilt) {
  ReportFixture f;
  // The check goes into the script after the key, not through run()'s answers, because it has to
  // see the screen once Enter has answered the question. No page or line is counted yet, hence the
  // zeros.
  f.h.script().key(keys::ENTER).check([] {
    EXPECT_EQ(Headless::text(10, 34, 15), "Building report") << Headless::dump();
    EXPECT_EQ(Headless::text(11, 37, 12), "Page       0");
    EXPECT_EQ(Headless::text(12, 37, 12), "Line       0");
    EXPECT_EQ(Headless::text(13, 31, 6), "(Press");
    EXPECT_EQ(Headless::text(13, 38, 3), "ESC");
    EXPECT_EQ(Headless::text(13, 42, 10), "to Cancel)");
    EXPECT_NE(Headless::fg(13, 38), Headless::fg(13, 31)) << "ESC stands out";
    // Single lines at the top and left, double at the right and bottom.
    EXPECT_EQ(rt::screen().at(9, 25).ch, rt::cp437_cell(218));
    // The frame spans rows 9 to 14 and columns 25 to 57. The cells compared are one on each side
    // and the two corners where single meets single and double meets double.
    EXPECT_EQ(rt::screen().at(9, 40).ch, rt::cp437_cell(196));
    EXPECT_EQ(rt::screen().at(11, 25).ch, rt::cp437_cell(179));
    EXPECT_EQ(rt::screen().at(11, 57).ch, rt::cp437_cell(186));
    EXPECT_EQ(rt::screen().at(14, 40).ch, rt::cp437_cell(205));
    EXPECT_EQ(rt::screen().at(14, 57).ch, rt::cp437_cell(188));
  });
  EXPECT_TRUE(f.run(reports::INRMR).routed);
}

TEST(ReportRun, TheProgressReachesTheTerminalOnlyAFewTimesForManyRecords) {
  ReportFixture f;
  {
    // One transaction holds all 400 additions and is committed before the file is closed.
    rt::Transaction t;
    for (int i = 0; i < 400; ++i)
      ReportFixture::add_item([i] {
        data::INV.set_DESCRIP("Book " + std::to_string(i));
        data::INV.ROOM = "Library";
        data::INV.TYPE = "Books";
      });
    t.commit();
  }
  // Puts the file back in the state the fixture's constructor leaves it in: closed, for the report
  // to open itself.
  data::file::INVEN.close();
  // Refreshes made before the run must not count towards the limit below.
  f.h.display().reset();
  ASSERT_TRUE(f.run(reports::INRMR, {keys::ESC}).routed);
  // The clock stands still in the test: a refresh a record would be 400 and more.
  EXPECT_LT(f.h.display().refreshes(), 20);
}

// Claim 2 is loaded only to fill the buffer; the new number is never written. The report finds
// notes and lines by that number, so it finds none, and with the percentages at zero both
// subtotals agree at 0.00.
TEST(ReportRun, AClaimWithoutLinesPrintsItsNotesHeadingsAndTotalsOfZero) {
  ReportFixture f;
  ReportFixture::load_claim(2);
  data::CLA.CLAID = 3;  // a claim of its own, with no lines, no notes and no percentages
  data::CLA.OVERHEAD = 0;
  data::CLA.PROFIT = 0;
  data::CLA.TAXES = 0;
  const ReportOutput out = f.run(reports::ITER);
  ASSERT_TRUE(out.routed);
  // The two rules in a row are the one under the column headings and the one above the totals,
  // with no claim line between them.
  const std::string expected = golden_text(R"(L 10"-"*117
L 10"Claim Notes:" 37/63""
L 10"-"*117
L 10"Description" 54"Date" 96"Option" 115"Claim Amount"
L 10"-"*117
L 10"-"*117
L 10"Total Items:" 23/7>"0" 81"Sub Total" 113/14>"$0.00"
L 81"Overhead" 104/4>"0.0" 109"%" 114/13>"0.00"
L 116"-"*11
L 81"Sub Total" 114/13>"0.00")");
  EXPECT_NE(out.bytes.find(expected), std::string::npos) << out.bytes;
  EXPECT_EQ(occurrences(out.bytes, "\f"), 1) << "one page";
}

TEST(ReportRun, AClaimLineWhoseItemIsGonePrintsBlankItemFields) {
  ReportFixture f;
  ReportFixture::load_item(7);
  // Deletes the record just loaded, so load_item has to come first. A line of claim 2 still refers
  // to item 7.
  data::file::INVEN.del();
  ReportFixture::load_claim(2);
  const ReportOutput out = f.run(reports::ITER);
  ASSERT_TRUE(out.routed);
  // Description, location and date come from the item and print blank, the date keeping its
  // slashes; the option and the amount belong to the claim line and still print.
  EXPECT_NE(out.bytes.find(golden_text(R"(L 10/42"" 54/25"" 80"  /  /  " 96/7"Replace" 115/12>"6,250.00")")),
            std::string::npos)
      << out.bytes;
}

// A note of twenty lines, each "Note line k.".
std::string twenty_lines() {
  // The text holds no line ends. Padding each line to 63 characters, the width of the printed
  // note, is what makes the next one start on a line of its own.
  std::string text;
  for (int k = 1; k <= 20; ++k) {
    std::string line = "Note line " + std::to_string(k) + ".";
    line.resize(63, ' ');
    text += line;
  }
  return text;
}

TEST(ReportRun, TheClaimPrintsFifteenLinesOfANoteAndTheItemReportsThirty) {
  ReportFixture f;
  ReportFixture::set_notes("ITEMLIST", 1, twenty_lines());
  ReportFixture::set_notes("INVEN", 1, twenty_lines());
  ReportFixture::load_claim(1);
  const ReportOutput claim = f.run(reports::ITER);
  ASSERT_TRUE(claim.routed);
  EXPECT_NE(claim.bytes.find("Note line 15."), std::string::npos);
  EXPECT_EQ(claim.bytes.find("Note line 16."), std::string::npos);
  const ReportOutput items = f.run(reports::INRMR, {keys::ENTER});
  ASSERT_TRUE(items.routed);
  EXPECT_NE(items.bytes.find("Note line 20."), std::string::npos);
}

// The report's work file cannot grow beyond a few kilobytes in a child
// process: the user is told, nothing is routed, the work file goes.
TEST(ReportRun, AWriteErrorShowsTheReasonRoutesNothingAndDeletesTheWorkFile) {
  ReportFixture f;
  // The size limit cannot be raised again once its hard value is lowered, and it holds for the
  // whole process, so it is set in a child and the other tests keep writing freely.
  const pid_t pid = fork();
  if (pid == 0) {
    // The record files are opened first, so only the work file meets the limit.
    for (rt::RecordFile* file : {&data::file::INVEN, &data::file::NOTES, &data::file::invcfg, &data::file::PRNCFG})
      file->open();
    // By default this signal would end the process at the first write past the limit. Ignored, it
    // lets the write fail with the "File too large" error that the message must show.
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    bool told = false;
    f.h.script()
        .key(keys::ENTER)
        .pause(1)
        .check([&] {
          told = Headless::screen_has("The report could not be written (File too large), so it is not") &&
                 Headless::screen_has("sent anywhere.");
          if (!told) std::fprintf(stderr, "%s", Headless::dump().c_str());
        })
        .key(keys::ENTER);
    const ReportOutput out = f.run(reports::INRMR);
    // Leaves without running destructors, so the fixture is torn down once, by the parent. The
    // status adds up what went wrong: 5 means the user was not told and a work file stayed.
    _exit((told ? 0 : 1) | (out.routed ? 2 : 0) | (out.work_file_left ? 4 : 0));
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: not told, 2: routed, 4: a work file left";
}

}  // namespace
}  // namespace inv::test

// The real program in tmux over the fixture inventory: Reports, Location
// Report, detail Yes, Disk File; the file written is the expected report in
// UTF-8, today's date in its heading.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/runtime/values/clock.h"
#include "platform/runtime/values/dates.h"
#include "platform/runtime/values/strings.h"
#include "reports/golden_notation.h"
#include "reports/report_fixture.h"
#include "support/harness.h"
#include "support/tmux.h"

namespace inv::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(ReportE2E, TheLocationReportCopiedToADiskFileIsTheExpectedReport) {
  if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
  ReportFixture f;  // the inventory in a folder of its own, the program's working directory
  const fs::path folder = fs::current_path();
  PaneOptions o;
  o.name = "inv-report-e2e";
  o.command = "cd '" + folder.string() + "' && env TERM=xterm-256color " INV_BINARY " .";
  TmuxPane p(o);
  ASSERT_TRUE(p.wait_for("File: ")) << p.screen();
  p.keys({"r"});
  ASSERT_TRUE(p.wait_for(" Location Report")) << p.screen();
  p.keys({"l"});
  ASSERT_TRUE(p.wait_for("Include report detail")) << p.screen();
  p.keys({"Enter"});
  ASSERT_TRUE(p.wait_for("Direct the report output to:")) << p.screen();
  p.keys({"d"});
  ASSERT_TRUE(p.wait_for("Filename:")) << p.screen();
  p.text("location report.txt");
  p.keys({"F2"});
  const fs::path copy = folder / "location report.txt";
  for (int i = 0; i < 100 && !fs::exists(copy); ++i) std::this_thread::sleep_for(100ms);
  std::this_thread::sleep_for(300ms);
  p.keys({"Escape"});
  ASSERT_TRUE(p.wait_for("Direct the report output to:")) << p.screen();
  p.keys({"Escape"});
  ASSERT_TRUE(p.wait_gone("Direct the report output to:")) << p.screen();

  // The expected bytes with the heading's date of today.
  std::string expected = read_golden(golden_path("inrmr_detail.gold"));
  const std::string fixed = rt::centre("December 21, 2026", 40);
  const std::string today = rt::centre(rt::format_long_date(rt::SystemClock().today()), 40);
  for (auto at = expected.find(fixed); at != std::string::npos; at = expected.find(fixed, at + today.size()))
    expected.replace(at, fixed.size(), today);
  ASSERT_TRUE(fs::exists(copy)) << p.screen();
  EXPECT_EQ(file_bytes(copy), expected);
  for (const auto& e : fs::directory_iterator(folder))
    EXPECT_FALSE(e.path().filename().string().starts_with("ZUV")) << "the work file is deleted after the routing";
  p.keys({"Escape", "Escape"});
}

}  // namespace
}  // namespace inv::test

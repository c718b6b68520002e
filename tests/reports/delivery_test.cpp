// One copy to a command, a device or a disk file, in the encoding each takes;
// a PDF read back page by page.
#include "reports/routing/delivery.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <sstream>

#include "reports/routing/pdf.h"
#include "reports/routing/report_text.h"
#include "reports/routing_fixture.h"
#include "support/harness.h"
#include "support/tmux.h"

namespace inv::reports {
namespace {

namespace fs = std::filesystem;
using test::read_file;
using test::write_file;

// The fixture's code page 437 characters and their UTF-8 forms, by hand.
std::string utf8(const std::string& cp437) {
  // A byte without an entry passes through unchanged, which keeps ASCII and the control bytes as
  // they are. A new character above 0x7F in the fixture report needs an entry here, or the
  // expected text would hold a raw byte that is not UTF-8.
  static const std::map<uint8_t, std::string> glyphs{
      {0xC9, "\xe2\x95\x94"}, {0xCD, "\xe2\x95\x90"}, {0xCB, "\xe2\x95\xa6"}, {0xBB, "\xe2\x95\x97"},
      {0xBA, "\xe2\x95\x91"}, {0xAB, "\xc2\xbd"},     {0x82, "\xc3\xa9"},     {0x9C, "\xc2\xa3"},
      {0xC8, "\xe2\x95\x9a"}, {0xCA, "\xe2\x95\xa9"}, {0xBC, "\xe2\x95\x9d"}, {0xB3, "\xe2\x94\x82"}};
  std::string out;
  for (char c : cp437) {
    auto it = glyphs.find(static_cast<uint8_t>(c));
    out += it == glyphs.end() ? std::string(1, c) : it->second;
  }
  return out;
}

// The first element names the program, the rest are its arguments.
Destination command(std::vector<std::string> argv) {
  Destination d;
  d.kind = Destination::Kind::Command;
  d.argv = std::move(argv);
  return d;
}

Destination device(std::string path) {
  Destination d;
  d.kind = Destination::Kind::Device;
  d.path = std::move(path);
  return d;
}

DiskTarget target(const std::string& name) { return disk_target(name, ""); }

class DeliveryTest : public ::testing::Test {
 protected:
  // The tests use bare relative names, and one counts the entries of ".", so each needs an empty
  // current folder of its own; googletest builds a new fixture object for each test.
  test::TempDir dir_;
  const std::string report_ = test::three_page_report();
};

TEST_F(DeliveryTest, ACommandGetsItsArgumentsAndTheReportAsUtf8WithItsControlBytes) {
  test::write_recording_command("rec");
  // The blank, the "$(x)" and the "*" must arrive literally: a shell in between would split or
  // expand them.
  const Delivery d = send_to_port("LPT1", command({"./rec", "-o", "cpi=18", "a b$(x)", "*"}), report_);
  EXPECT_TRUE(d.ok) << d.message;
  ASSERT_EQ(test::recorded_calls(), 1);
  EXPECT_EQ(test::recorded_argv(1), (std::vector<std::string>{"-o", "cpi=18", "a b$(x)", "*"}));
  EXPECT_EQ(test::recorded_input(1), utf8(report_));
  // The comparison above would also hold for a report without control bytes; this makes sure that
  // the form feed and the escape sequence are really there.
  EXPECT_NE(test::recorded_input(1).find("\r\n\x0c\r\r\x1b@\x0f"), std::string::npos);
}

TEST_F(DeliveryTest, AFailingCommandSaysItsExitStatusAndWhatItWrote) {
  test::write_recording_command("rec");
  // With this file present the recording command writes its text and ends with status 1. The
  // message names the program without its folder and drops the trailing line feeds.
  write_file("fail", "lp: The printer or class does not exist.\n\n");
  const Delivery d = send_to_port("LPT1", command({"./rec"}), report_);
  EXPECT_FALSE(d.ok);
  EXPECT_EQ(d.message, "LPT1: rec ended with exit status 1.\nlp: The printer or class does not exist.");
  // A program that never starts is told apart from one that fails: the system's reason stands in
  // place of an exit status.
  const Delivery missing = send_to_port("LPT2", command({"no-such-lp-here"}), report_);
  EXPECT_FALSE(missing.ok);
  EXPECT_EQ(missing.message, "LPT2: no-such-lp-here cannot be started: No such file or directory.");
}

TEST_F(DeliveryTest, APortWithoutDestinationIsNotSetUp) {
  const Delivery none = send_to_port("LPT2", Destination{}, report_);
  EXPECT_FALSE(none.ok);
  EXPECT_EQ(none.message, "LPT2 is not set up. Give it a destination in the file ports.txt (F1 tells how).");
  Destination bad;
  // The problem text is put into the message word for word, so it has to read on after "in
  // ports.txt,".
  bad.problem = "the device has no path";
  EXPECT_EQ(send_to_port("COM1", bad, report_).message,
            "COM1 is not set up: in ports.txt, the device has no path. Give it a destination in the file ports.txt "
            "(F1 tells how).");
}

TEST_F(DeliveryTest, ADeviceGetsTheBytesUnchanged) {
  write_file("lp0", "");
  EXPECT_TRUE(send_to_port("LPT3", device("lp0"), report_).ok);
  // Compared with the report itself, not its UTF-8 form: a device gets the code page 437 bytes.
  EXPECT_EQ(read_file("lp0"), report_);

  const Delivery missing = send_to_port("LPT3", device("usb/lp0"), report_);
  EXPECT_EQ(missing.message, "LPT3: the device usb/lp0 cannot be opened: No such file or directory.");
  EXPECT_FALSE(fs::exists("usb/lp0"));
  // A device nobody reads from is refused at once rather than waited for.
  ASSERT_EQ(mkfifo("fifo", 0600), 0);
  // Opening a FIFO for writing normally blocks until a reader comes. A non-blocking open fails at
  // once with ENXIO, whose text ends the expected message.
  const Delivery unread = send_to_port("COM1", device("fifo"), report_);
  EXPECT_EQ(unread.message, "COM1: the device fifo cannot be opened: No such device or address.");
}

TEST_F(DeliveryTest, ADiskFileGetsUtf8AndReplacesAnOldFileKeepingItsPermissions) {
  EXPECT_TRUE(write_disk_copy(target("a b$(x).txt"), report_).ok);
  EXPECT_EQ(read_file("a b$(x).txt"), utf8(report_));

  write_file("old.txt", "old text");
  fs::permissions("old.txt", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // Writing through the link must change the file it points to; renaming a new file over the
  // link's name would replace the link and leave old.txt as it was.
  fs::create_symlink("old.txt", "link.txt");
  EXPECT_TRUE(write_disk_copy(target("link.txt"), report_).ok);
  EXPECT_EQ(read_file("old.txt"), utf8(report_));
  EXPECT_TRUE(fs::is_symlink("link.txt"));
  EXPECT_EQ(fs::status("old.txt").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // Nothing but the copies is left in the folder.
  EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 3);
}

TEST_F(DeliveryTest, ADiskFileThatCannotBeCreatedSaysWhy) {
  const Delivery d = write_disk_copy(target("nosuch/x.txt"), report_);
  EXPECT_FALSE(d.ok);
  EXPECT_EQ(d.message, "The file nosuch/x.txt cannot be created: No such file or directory.");
}

// The text of PDF page n as pdftotext reads it, one line per text line with
// blanks run together (where a monospaced layout puts its blanks is not
// text), empty lines left out.
std::vector<std::string> pdf_page_lines(const std::string& file, int page) {
  std::string out;
  const std::string n = std::to_string(page);
  EXPECT_EQ(test::run_command({"pdftotext", "-layout", "-enc", "UTF-8", "-f", n, "-l", n, file, "-"}, &out), 0);
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string word, joined;
    while (words >> word) joined += (joined.empty() ? "" : " ") + word;
    // The form feed that ends a page counts as white space when words are read, so it adds no
    // line.
    if (!joined.empty() && joined != "\f") lines.push_back(joined);
  }
  return lines;
}

// Joins words just as pdf_page_lines does, so that both sides of the comparison lose the same
// blanks and empty lines.
std::vector<std::string> expected_lines(const std::vector<std::string>& page) {
  std::vector<std::string> lines;
  for (const std::string& l : page) {
    std::istringstream words(utf8(l));
    std::string word, joined;
    while (words >> word) joined += (joined.empty() ? "" : " ") + word;
    if (!joined.empty()) lines.push_back(joined);
  }
  return lines;
}

int pdf_pages(const std::string& file) {
  std::string info;
  EXPECT_EQ(test::run_command({"pdfinfo", file}, &info), 0);
  const std::size_t at = info.find("Pages:");
  // Skips the six characters of "Pages:"; stoi passes over the blanks before the number and stops
  // at the line's end.
  return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
}

// Stands for pdfinfo and pdffonts as well, which come in the same package.
bool have_poppler() { return test::run_command({"pdftotext", "-v"}) == 0; }

TEST_F(DeliveryTest, APdfHasAPageForEveryPrintedPageWithTheReportsText) {
  if (!have_poppler()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  // The extension selects the PDF form, in capitals too.
  ASSERT_TRUE(write_disk_copy(target("Claim.PDF"), report_).ok);
  ASSERT_EQ(read_file("Claim.PDF").substr(0, 5), "%PDF-");
  ASSERT_EQ(pdf_pages("Claim.PDF"), 3);
  const auto pages = test::three_page_lines();
  for (int p = 1; p <= 3; ++p)
    EXPECT_EQ(pdf_page_lines("Claim.PDF", p), expected_lines(pages[static_cast<std::size_t>(p - 1)])) << "page " << p;
  std::string fonts;
  test::run_command({"pdffonts", "Claim.PDF"}, &fonts);
  // Searched for rather than compared, since an embedded subset carries a prefix before the font's
  // name.
  EXPECT_NE(fonts.find("DejaVuSansMono"), std::string::npos) << fonts;
}

TEST_F(DeliveryTest, APrintedPageLongerThanASheetGoesOnOverTheNext) {
  if (!have_poppler()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  std::string long_page;
  for (int i = 1; i <= PDF_LINES + 4; ++i) long_page += "line " + std::to_string(i) + "\r\n";
  write_file("long.pdf", make_pdf(read_report_text(long_page + "\x0c" "next\r\n"), "long").bytes);
  EXPECT_EQ(pdf_pages("long.pdf"), 3);
  EXPECT_EQ(pdf_page_lines("long.pdf", 2), (std::vector<std::string>{"line 67", "line 68", "line 69", "line 70"}));
  // A report without text still makes a PDF of one page.
  write_file("empty.pdf", make_pdf(read_report_text(""), "empty").bytes);
  EXPECT_EQ(pdf_pages("empty.pdf"), 1);
}

}  // namespace
}  // namespace inv::reports

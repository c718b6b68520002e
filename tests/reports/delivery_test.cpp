// One copy to a command, a device or a disk file, in the encoding each takes,
// read from the work file block by block; a PDF read back page by page; a
// copy stopped on the way leaves nothing behind and ends its command.
#include "reports/routing/delivery.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "reports/routing/pdf.h"
#include "reports/routing_fixture.h"
#include "platform/runtime/keyboard/keys.h"
#include "platform/runtime/text/cp437.h"
#include "support/harness.h"
#include "support/tmux.h"

namespace inv::reports {
namespace {

namespace fs = std::filesystem;
using test::read_file;
using test::write_file;

// The fixture's characters in code page 437, as a raw port takes them, by hand.
std::string cp437(const std::string& utf8) {
  static const std::map<std::string, char> bytes{
      {"╔", '\xC9'}, {"═", '\xCD'}, {"╦", '\xCB'}, {"╗", '\xBB'}, {"║", '\xBA'}, {"½", '\xAB'},
      {"é", '\x82'}, {"£", '\x9C'}, {"╚", '\xC8'}, {"╩", '\xCA'}, {"╝", '\xBC'}, {"│", '\xB3'}};
  std::string out(utf8);
  for (const auto& [glyph, byte] : bytes)
    for (std::size_t at; (at = out.find(glyph)) != std::string::npos;) out.replace(at, glyph.size(), 1, byte);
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

constexpr const char* WORK_FILE = "ZUV1234.TMP";

// The files in the working directory but the ports file every test folder has.
std::set<std::string> names_here() {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator("."))
    if (e.path().filename() != "ports.txt") names.insert(e.path().filename().string());
  return names;
}

// A work file of `blocks` whole blocks of report lines.
std::string long_report(int blocks) {
  std::string text;
  for (int n = 0; text.size() < blocks * OutputBlocks::BLOCK; ++n) text += "\rline " + std::to_string(n) + "\r\n";
  return text.substr(0, blocks * OutputBlocks::BLOCK);
}

class DeliveryTest : public ::testing::Test {
 protected:
  void SetUp() override { write_file(WORK_FILE, report_); }
  Delivery send(const std::string& port, const Destination& d) {
    OutputBlocks file(WORK_FILE);
    return send_to_port(port, d, file, "Printing copy 1 of 1 on " + port + "...");
  }
  Delivery copy(const std::string& name) {
    OutputBlocks file(WORK_FILE);
    return write_disk_copy(target(name), file);
  }

  // The tests use bare relative names, and one counts the entries of ".", so each needs an empty
  // current folder of its own; googletest builds a new fixture object for each test.
  test::TempDir dir_;
  const std::string report_ = test::three_page_report();
};

TEST_F(DeliveryTest, ACommandGetsItsArgumentsAndTheReportAsUtf8WithItsControlBytes) {
  test::write_recording_command("rec");
  const Delivery d = send("LPT1", command({"./rec", "-o", "cpi=18", "a b$(x)", "*"}));
  EXPECT_TRUE(d.ok) << d.message;
  ASSERT_EQ(test::recorded_calls(), 1);
  EXPECT_EQ(test::recorded_argv(1), (std::vector<std::string>{"-o", "cpi=18", "a b$(x)", "*"}));
  EXPECT_EQ(test::recorded_input(1), report_);
  EXPECT_NE(test::recorded_input(1).find("\r\n\x0c\r\r\x1b@\x0f"), std::string::npos);
}

TEST_F(DeliveryTest, AFailingCommandSaysItsExitStatusAndWhatItWrote) {
  test::write_recording_command("rec");
  write_file("fail", "lp: The printer or class does not exist.\n\n");
  const Delivery d = send("LPT1", command({"./rec"}));
  EXPECT_FALSE(d.ok);
  EXPECT_EQ(d.message, "LPT1: rec ended with exit status 1.\nlp: The printer or class does not exist.");
  const Delivery missing = send("LPT2", command({"no-such-lp-here"}));
  EXPECT_FALSE(missing.ok);
  EXPECT_EQ(missing.message, "LPT2: no-such-lp-here cannot be started: No such file or directory.");
}

TEST_F(DeliveryTest, APortWithoutDestinationIsNotSetUp) {
  const Delivery none = send("LPT2", Destination{});
  EXPECT_FALSE(none.ok);
  EXPECT_EQ(none.message, "LPT2 is not set up. Give it a destination in the file ports.txt (F1 tells how).");
  Destination bad;
  bad.problem = "the device has no path";
  EXPECT_EQ(send("COM1", bad).message,
            "COM1 is not set up: in ports.txt, the device has no path. Give it a destination in the file ports.txt "
            "(F1 tells how).");
}

TEST_F(DeliveryTest, ADeviceGetsTheBytesOfItsCodePageAndAFileStandingInForItEveryCopyInTurn) {
  write_file("lp0", "earlier|");
  EXPECT_TRUE(send("LPT3", device("lp0")).ok);
  EXPECT_EQ(read_file("lp0"), "earlier|" + cp437(report_));
  EXPECT_TRUE(send("LPT3", device("lp0")).ok);
  EXPECT_EQ(read_file("lp0"), "earlier|" + cp437(report_) + cp437(report_));

  const Delivery missing = send("LPT3", device("usb/lp0"));
  EXPECT_EQ(missing.message, "LPT3: the device usb/lp0 cannot be opened: No such file or directory.");
  EXPECT_FALSE(fs::exists("usb/lp0"));
  // A device nobody reads from is refused at once rather than waited for.
  ASSERT_EQ(mkfifo("fifo", 0600), 0);
  const Delivery unread = send("COM1", device("fifo"));
  EXPECT_EQ(unread.message, "COM1: the device fifo cannot be opened: No such device or address.");
}

TEST_F(DeliveryTest, ADeviceGetsTheTextInItsCodePageAndThePrinterCodesAsTheyAre) {
  // Esc @, "Küche ½ ╔ 東" in the work file's UTF-8, a form feed.
  write_file(WORK_FILE, "\x1b@Küche ½ ╔ 東\r\n\f");
  Destination d = device("lp0");
  write_file("lp0", "");
  EXPECT_TRUE(send("LPT1", d).ok);
  // Code page 437 by default; the wide character it lacks a ? in each of its columns.
  EXPECT_EQ(read_file("lp0"), "\x1b@K\x81" "che \xab \xc9 ??\r\n\f");
  d.encoding = "cp850";
  write_file("lp0", "");
  EXPECT_TRUE(send("LPT1", d).ok);
  // Code page 850 has ü and ½ where 437 has them, ╔ at 0xC9 too.
  EXPECT_EQ(read_file("lp0"), "\x1b@K\x81" "che \xab \xc9 ??\r\n\f");
  d.encoding = "iso-8859-1";
  write_file("lp0", "");
  EXPECT_TRUE(send("LPT1", d).ok);
  // Latin-1 has ü and ½ elsewhere and no box line: a ? in its place.
  EXPECT_EQ(read_file("lp0"), "\x1b@K\xfc" "che \xbd ? ??\r\n\f");
  d.encoding = "utf-8";
  write_file("lp0", "");
  EXPECT_TRUE(send("LPT1", d).ok);
  EXPECT_EQ(read_file("lp0"), "\x1b@Küche ½ ╔ 東\r\n\f") << "UTF-8 takes the file as it is";
}

TEST_F(DeliveryTest, ADiskFileGetsUtf8ForItsOwnerAloneAndReplacesAnOldFileKeepingItsPermissions) {
  EXPECT_TRUE(copy("a b$(x).txt").ok);
  EXPECT_EQ(read_file("a b$(x).txt"), report_);
  EXPECT_EQ(fs::status("a b$(x).txt").permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

  write_file("old.txt", "old text");
  fs::permissions("old.txt", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fs::create_symlink("old.txt", "link.txt");
  EXPECT_TRUE(copy("link.txt").ok);
  EXPECT_EQ(read_file("old.txt"), report_);
  EXPECT_TRUE(fs::is_symlink("link.txt"));
  EXPECT_EQ(fs::status("old.txt").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // Nothing but the work file, the copies and the link is left in the folder
  // (beside the tests' own ports file).
  EXPECT_EQ(names_here(), (std::set<std::string>{WORK_FILE, "a b$(x).txt", "old.txt", "link.txt"}));
}

TEST_F(DeliveryTest, ADiskFileThatCannotBeCreatedSaysWhy) {
  const Delivery d = copy("nosuch/x.txt");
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

std::vector<std::string> expected_lines(const std::vector<std::string>& page) {
  std::vector<std::string> lines;
  for (const std::string& l : page) {
    std::istringstream words(l);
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
  ASSERT_TRUE(copy("Claim.PDF").ok);
  ASSERT_EQ(read_file("Claim.PDF").substr(0, 5), "%PDF-");
  ASSERT_EQ(pdf_pages("Claim.PDF"), 3);
  const auto pages = test::three_page_lines();
  for (int p = 1; p <= 3; ++p)
    EXPECT_EQ(pdf_page_lines("Claim.PDF", p), expected_lines(pages[static_cast<std::size_t>(p - 1)])) << "page " << p;
  std::string fonts;
  test::run_command({"pdffonts", "Claim.PDF"}, &fonts);
  EXPECT_NE(fonts.find("DejaVuSansMono"), std::string::npos) << fonts;
}

// Every object the cross-reference table lists starts where it says: a
// reader that has to rebuild the table (as poppler does without a word) is
// reading a damaged file.
std::string xref_faults(const std::string& pdf) {
  const std::size_t at = pdf.rfind("startxref\n");
  if (at == std::string::npos) return "no startxref";
  const std::size_t table = std::stoul(pdf.substr(at + 10));
  std::istringstream in(pdf.substr(table));
  std::string word;
  int first = -1, count = 0;
  if (!(in >> word >> first >> count) || word != "xref" || first != 0) return "no table at startxref";
  in.ignore(1);
  std::string faults;
  for (int n = 0; n < count; ++n) {
    char entry[21] = {};
    in.read(entry, 20);
    if (n == 0) continue;
    const std::size_t offset = std::stoul(std::string(entry, 10));
    if (pdf.compare(offset, std::to_string(n).size() + 6, std::to_string(n) + " 0 obj") != 0)
      faults += "object " + std::to_string(n) + " is not at " + std::to_string(offset) + "; ";
  }
  return faults;
}

TEST_F(DeliveryTest, APdfKeepsEveryCharacterOfCodePage437AndItsTableOfObjects) {
  if (!have_poppler()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  // Every character a page can show, 32 to a line: their glyphs' numbers hold
  // every byte a PDF string must escape. (The characters they stand for are
  // the code page's table, tested on its own.)
  std::string file, expected;
  for (int from = 32; from < 256; from += 32) {
    std::string line;
    for (int b = from; b < from + 32; ++b)
      if (b != 127 && b != 255) line += static_cast<char>(b);  // a reader makes 255, a no-break space, a blank
    file += rt::cp437_to_utf8(line) + "\r\n";
    expected += rt::cp437_to_utf8(line) + "\n";
  }
  write_file(WORK_FILE, file);
  ASSERT_TRUE(copy("all.pdf").ok);
  EXPECT_EQ(xref_faults(read_file("all.pdf")), "");
  std::string text;
  ASSERT_EQ(test::run_command({"pdftotext", "-raw", "-enc", "UTF-8", "all.pdf", "-"}, &text), 0);
  std::vector<std::string> got, want;
  for (std::istringstream in(text); std::getline(in, file);)
    if (!file.empty() && file != "\f") got.push_back(file);
  for (std::istringstream in(expected); std::getline(in, file);) want.push_back(file);
  ASSERT_EQ(got.size(), want.size()) << text;
  for (std::size_t i = 0; i < want.size(); ++i)
    EXPECT_EQ(got[i], want[i].substr(want[i].find_first_not_of(' '))) << "line " << i;
}

TEST_F(DeliveryTest, APrintedPageLongerThanASheetGoesOnOverTheNext) {
  if (!have_poppler()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  std::string long_page;
  for (int i = 1; i <= PDF_LINES + 4; ++i) long_page += "line " + std::to_string(i) + "\r\n";
  write_file(WORK_FILE, long_page + "\x0c" "next\r\n");
  ASSERT_TRUE(copy("long.pdf").ok);
  EXPECT_EQ(xref_faults(read_file("long.pdf")), "");
  EXPECT_EQ(pdf_pages("long.pdf"), 3);
  EXPECT_EQ(pdf_page_lines("long.pdf", 2), (std::vector<std::string>{"line 67", "line 68", "line 69", "line 70"}));
  write_file(WORK_FILE, "");
  ASSERT_TRUE(copy("empty.pdf").ok);
  EXPECT_EQ(pdf_pages("empty.pdf"), 1);
}

// The first lp on PATH, "" when there is none.
std::string lp_on_path() {
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path ? path : "");
  for (std::string d; std::getline(dirs, d, ':');)
    if (!d.empty() && ::access((fs::path(d) / "lp").c_str(), X_OK) == 0) return (fs::path(d) / "lp").string();
  return {};
}

// The one test that means to print on a new folder's LPT1: it reaches the
// run's recording lp (tests/spooler), which records it in a file of its own.
TEST_F(DeliveryTest, ANewFoldersLpt1PrintsThroughLp) {
  const char* spooler = std::getenv("INV_TEST_SPOOLER");
  if (!spooler) GTEST_SKIP() << "only under ctest, with the run's recording lp first on PATH";
  ASSERT_EQ(lp_on_path(), (fs::path(spooler) / "bin" / "lp").string()) << "lp would be the system's";
  fs::remove("ports.txt");
  const Destination lpt1 = load_ports().table[0];
  ASSERT_EQ(setenv("INV_TEST_LP_RECORD", fs::absolute("lp-record").c_str(), 1), 0);
  const Delivery d = send("LPT1", lpt1);
  unsetenv("INV_TEST_LP_RECORD");
  EXPECT_TRUE(d.ok) << d.message;
  const std::string input = report_;
  EXPECT_EQ(read_file("lp-record"), "call -o cpi=18 -o lpi=7\n" + std::to_string(input.size()) + "\n" + input + "\n");
}

TEST_F(DeliveryTest, AMissingWorkFileIsNamed) {
  fs::remove(WORK_FILE);
  const Delivery d = copy("x.txt");
  EXPECT_FALSE(d.ok);
  EXPECT_EQ(d.message, "The file ZUV1234.TMP cannot be read: No such file or directory.");
  EXPECT_FALSE(fs::exists("x.txt"));
  const Delivery p = send("LPT1", command({"cat"}));
  EXPECT_EQ(p.message, d.message);
}

TEST_F(DeliveryTest, AWorkFileThatIsANamedPipeIsRefusedAtOnce) {
  fs::remove(WORK_FILE);
  ASSERT_EQ(mkfifo(WORK_FILE, 0600), 0);
  const Delivery d = copy("x.txt");
  EXPECT_EQ(d.message, "The file ZUV1234.TMP cannot be read: it is a named pipe (FIFO), not a file.");
}

// Esc while a copy of several blocks is on its way.
class StoppedDelivery : public DeliveryTest {
 protected:
  void SetUp() override { write_file(WORK_FILE, long_report(3)); }
  test::Headless h_;
};

TEST_F(StoppedDelivery, ACopyStoppedLeavesNoFileAndAnOldOneAsItWas) {
  for (const char* name : {"new.txt", "new.pdf"}) {
    h_.script().key(keys::ESC);
    const Delivery d = copy(name);
    EXPECT_FALSE(d.ok);
    EXPECT_EQ(d.message, std::string("The copy was stopped; nothing was written to ") + name + ".");
  }
  write_file("old.txt", "old text");
  h_.script().key(keys::ESC);
  const Delivery d = copy("old.txt");
  EXPECT_FALSE(d.ok);
  EXPECT_EQ(read_file("old.txt"), "old text");
  EXPECT_EQ(names_here(), (std::set<std::string>{WORK_FILE, "old.txt"}));
}

TEST_F(StoppedDelivery, ACommandStoppedIsEnded) {
  // It takes nothing: the watch, not the end of the input, stops it.
  h_.script().key(keys::ESC);
  const auto start = std::chrono::steady_clock::now();
  const Delivery d = send("LPT1", command({"sleep", "20"}));
  EXPECT_FALSE(d.ok);
  EXPECT_EQ(d.message, "LPT1: printing was stopped and sleep was ended.");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

TEST_F(StoppedDelivery, ADeviceStopped) {
  write_file("lp0", "");
  h_.script().key(keys::ESC);
  const Delivery d = send("LPT3", device("lp0"));
  EXPECT_EQ(d.message, "LPT3: printing was stopped.");
  // The first block went before Esc was seen, but for its last character,
  // which waits to see whether the next block goes on with it.
  EXPECT_EQ(fs::file_size("lp0"), OutputBlocks::BLOCK - 1);
}

TEST_F(DeliveryTest, AProgressBoxShowsWhileACopyIsOnItsWay) {
  write_file(WORK_FILE, long_report(2));
  test::Headless h;
  // The box as the copy asks for keys between its blocks.
  h.script().check([] {
    EXPECT_TRUE(test::Headless::screen_has("Copying to big.txt")) << test::Headless::dump();
    EXPECT_TRUE(test::Headless::screen_has("50 %")) << test::Headless::dump();
    EXPECT_TRUE(test::Headless::screen_has("Esc or Ctrl+C stops it.")) << test::Headless::dump();
  });
  EXPECT_TRUE(copy("big.txt").ok);
  EXPECT_TRUE(h.script().done());
  EXPECT_EQ(read_file("big.txt"), long_report(2));
  EXPECT_FALSE(test::Headless::screen_has("Copying to big.txt")) << "the box closes";
}

}  // namespace
}  // namespace inv::reports

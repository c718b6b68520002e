// inv dossier: the PDF read back with poppler's tools: its pages, the text
// of every field, the photos embedded, a claim with its totals chain; the
// choices, the refusals, and nothing left when it cannot be written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "attachments/adding.h"
#include "data/fil_stp.h"
#include "data/records/records.h"
#include "samples/media_samples.h"
#include "shell/data_tools/fixture_inventory.h"
#include "shell/subcommands.h"
#include "support/harness.h"
#include "support/tmux.h"

namespace inv::shell {
namespace {

namespace fs = std::filesystem;
namespace samples = media::test;

// The stream is a temporary that closes at the end of the statement, so the file is complete when
// the function returns.
void write(const fs::path& path, const samples::Bytes& b) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

std::string pdf_text(const std::string& file) {
  std::string out;
  // The final "-" sends the text to standard output, where it is captured. UTF-8 is asked for so
  // that characters such as "½" compare equal to the literals in the tests.
  EXPECT_EQ(test::run_command({"pdftotext", "-enc", "UTF-8", file, "-"}, &out), 0);
  return out;
}

int pdf_pages(const std::string& file) {
  std::string info;
  EXPECT_EQ(test::run_command({"pdfinfo", file}, &info), 0);
  const std::size_t at = info.find("Pages:");
  // "Pages:" is six characters long and `stoi` skips the blanks after it, so "Pages:   7" gives 7.
  // Without that line the result is -1, which no page count equals.
  return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
}

// The images pdfimages lists, by their encoding ("jpeg", "image").
std::vector<std::string> pdf_images(const std::string& file) {
  std::string list;
  EXPECT_EQ(test::run_command({"pdfimages", "-list", file}, &list), 0);
  std::vector<std::string> kinds;
  std::istringstream lines(list);
  std::string line;
  for (int n = 0; std::getline(lines, line); ++n) {
    if (n < 2) continue;  // the heading and its rule
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string x; words >> x;) w.push_back(x);
    // The encoding is the ninth column of the list, hence index 8; a shorter row has no such
    // column and is passed over.
    if (w.size() > 8) kinds.push_back(w[8]);
  }
  return kinds;
}

// Gives item 1 three attachments of different kinds on top of the fixture's data, so that a
// dossier has photos to embed and a PDF to take pages from.
class Dossier : public ::testing::Test {
 protected:
  void SetUp() override {
    test::write_fixture_inventory();
    // Item 1 with two photos and a receipt of two pages.
    write("front.jpg", samples::jpeg_of(samples::quarters(800, 600)));
    // One photo is a PNG on purpose: the dossier is expected to hold JPEG images throughout, so
    // this one has to be encoded anew.
    write("side.png", samples::png_of(samples::quarters(300, 400)));
    write("receipt.pdf", samples::pdf_of(2));
    // The set is chosen before the files are opened, and they are open before `add_files` works on
    // the item's attachments.
    data::form_set_names(1);
    data::file::ATTACH.open();
    data::file::INVEN.open();
    data::file::INS.open();
    const attachments::AddReport r = attachments::add_files({{"INVEN", 1}, {"front.jpg", "side.png", "receipt.pdf"}, "As bought"});
    // A fatal failure in `SetUp` makes gtest skip the test body, so no test runs on an item that
    // lacks its attachments.
    ASSERT_EQ(r.added, 3) << attachments::report_text(r);
    // Closed again so that the command under test opens the files itself.
    for (rt::RecordFile* f : {&data::file::ATTACH, &data::file::INVEN, &data::file::INS}) f->close();
  }
  // Puts the folder and the subcommand in front of the caller's arguments. `said` may be left null
  // when the output does not matter.
  int inv(std::vector<std::string> args, std::string* said = nullptr) {
    std::ostringstream out, err;
    args.insert(args.begin(), {"--dir", dir_.path().string(), "dossier"});
    int status = run_command_line(args, subcommands(), [] { return 99; }, out, err);
    fs::current_path(dir_.path());
    if (said) *said = out.str() + err.str();
    return status;
  }
  test::TempDir dir_;
};

TEST_F(Dossier, EveryFieldPhotoAndReceiptPageIsInThePdf) {
  std::string said;
  // The folder for the output is not made by the command. The same call succeeds once the test has
  // made it.
  ASSERT_EQ(inv({"out/dossier.pdf"}, &said), 1) << "the folder out/ does not exist";
  fs::create_directory("out");
  ASSERT_EQ(inv({"out/dossier.pdf"}, &said), 0) << said;
  // The file was named by a relative path, but the message gives the full one.
  EXPECT_EQ(said, "inv dossier: inventory 1, 2 items, 2 photos, 7 pages in " + (dir_.path() / "out/dossier.pdf").string() + "\n");
  // The cover, the summary, item 2 (by location: " Den" first), item 1 over
  // two pages (its notes fill the first; its photos and files the second),
  // then its receipt's two pages.
  EXPECT_EQ(pdf_pages("out/dossier.pdf"), 7);
  const std::string text = pdf_text("out/dossier.pdf");
  // The amounts are for a quantity of 3: 3 × $1,500.50 is $4,501.50 and 3 × $1,234.56 is
  // $3,703.68. A string must appear unbroken in the extracted text, so a line wrap inside one
  // would also fail here.
  for (const char* shown : {"Insurance Dossier", "Ann Owner", "Inventory: Home, main", "Home contents",
                            "Item 1: Chair, oak \"Windsor\" ½ price", "Kitchen", "Furniture", "Purchase", "SN 0001",
                            "W-2", "Maker étude", "Shop \"B\", Ltd", "Visa, card", "1042", "INV-77",
                            "policy number P-1, \"A\"", "Carrier Co", "$99,999,999.99", "$1,500.50 each, $4,501.50 in all",
                            "$1,234.56 each, $3,703.68 in all", "Line 1, \"quoted\" é", "Polish, wax \"twice\"",
                            "Dated tasks, all of them", "front.jpg", "side.png", "As bought", "receipt.pdf",
                            "Küche-Beleg, \"kept\".txt", "Receipt \"A\", é", "Item 2: Radio", "Den, upstairs",
                            "Café \"Electronics\"", "Home, main — page 7"})
    EXPECT_NE(text.find(shown), std::string::npos) << shown;
  // Two photos and two receipt pages, all as JPEG.
  EXPECT_EQ(pdf_images("out/dossier.pdf"), (std::vector<std::string>{"jpeg", "jpeg", "jpeg", "jpeg"}));
}

TEST_F(Dossier, ALocationAPolicyOrAClaimChoosesItsItems) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> in, out;
  };
  // "kitchen" must find "Kitchen", and the blank before "Den" belongs to the location's name. The
  // claim's figures form a chain: 99.9 % of $1,234.57 is $1,233.34, together $2,467.91; 10 % of
  // that is $246.79, making $2,714.70; 8.5 % of that is $230.75, making $2,945.45.
  const Case cases[] = {
      {{"--location", "kitchen"}, {"Item 1: Chair"}, {"Item 2: Radio"}},
      {{"--location", " Den, upstairs"}, {"Item 2: Radio"}, {"Item 1: Chair"}},
      {{"--policy", "Home contents"}, {"Item 1: Chair"}, {"Item 2: Radio"}},
      {{"--claim", "1"},
       {"Claim 1: Water damage, kitchen", "Replace", "Overhead 99.9 %", "Profit 10.0 %", "Sales Tax 8.5 %", "Total Claim",
        "$1,234.57", "$1,233.34", "$2,467.91", "$246.79", "$2,714.70", "$230.75", "$2,945.45", "Item 1: Chair"},
       {"Item 2: Radio"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.push_back("d.pdf");
    std::string said;
    // Each round writes to the same name, so from the second on the command must also replace an
    // existing dossier.
    ASSERT_EQ(inv(args, &said), 0) << said;
    const std::string text = pdf_text("d.pdf");
    for (const std::string& s : c.in) EXPECT_NE(text.find(s), std::string::npos) << c.args[0] << ": " << s;
    // The item that was not chosen must be missing from the text, since a dossier that ignored the
    // choice would still pass the check above.
    for (const std::string& s : c.out) EXPECT_EQ(text.find(s), std::string::npos) << c.args[0] << ": " << s;
  }
}

TEST_F(Dossier, WrongChoicesAndFilesAreRefusedAndNothingIsLeft) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string said;
  };
  // Status 2 is for a command line that is wrong in itself, and 1 is for a proper request that
  // cannot be met: claim `x` is no number and gives 2, while claim 7 does not exist and gives 1.
  // An empty text means that just the status is compared.
  const Case cases[] = {
      {{"--location", "Attic", "d.pdf"}, 1, "inv dossier: no item is chosen: nothing was written\n"},
      {{"--claim", "7", "d.pdf"}, 1, "inv dossier: there is no claim 7: nothing was written\n"},
      {{"--claim", "x", "d.pdf"}, 2, "inv dossier: --claim needs a claim's number, not x\nTry 'inv dossier --help'.\n"},
      {{"--location", "Kitchen", "--policy", "Home", "d.pdf"}, 2,
       "inv dossier: choose one of --location, --policy and --claim\nTry 'inv dossier --help'.\n"},
      {{"d.txt"}, 2, "inv dossier: the dossier's FILE ends in .pdf\nTry 'inv dossier --help'.\n"},
      {{"--set", "5", "d.pdf"}, 1, ""},
      {{"DATA/x.pdf"}, 1, ""},
      {{"--tagged", "d.pdf"}, 2, ""},
  };
  for (const Case& c : cases) {
    std::string said;
    EXPECT_EQ(inv(c.args, &said), c.status) << c.args[0] << ": " << said;
    if (!c.said.empty()) {
      EXPECT_EQ(said, c.said);
    }
    // The cases share one file name, so a dossier left by any of them would show up here.
    EXPECT_FALSE(fs::exists("d.pdf")) << c.args[0];
  }
  // Looks for names that begin with a dot and the dossier's name, which a half-written output
  // would leave beside the target.
  for (const auto& e : fs::directory_iterator("."))
    EXPECT_FALSE(e.path().filename().string().starts_with(".d.pdf")) << "no temporary file is left";
}

}  // namespace
}  // namespace inv::shell

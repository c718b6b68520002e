// Documents through the output routing in the real program under tmux: two
// copies printed with a stand-in lp on PATH, a failing lp, a copy into a file
// whose name a shell would have read, and a PDF read back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/tmux.h"

namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Lines with their blanks run together, empty ones left out: what survives
// any text extraction of a monospaced page.
std::vector<std::string> words_by_line(const std::string& text) {
  std::vector<std::string> out;
  for (const std::string& line : lines_of(text)) {
    std::istringstream words(line);
    std::string w, joined;
    while (words >> w) joined += (joined.empty() ? "" : " ") + w;
    if (!joined.empty() && joined != "\f") out.push_back(joined);
  }
  return out;
}

// A folder of its own holding a stand-in lp that records each call's
// arguments and input beside itself, and fails while a file "fail" is there.
class StandInLp {
 public:
  StandInLp() : dir_(fs::temp_directory_path() / ("inv-lp-" + std::to_string(getpid()))) {
    fs::create_directories(dir_);
    std::ofstream(dir_ / "lp") << "#!/bin/sh\n"
                                  "d=$(dirname \"$0\")\n"
                                  "n=$(( $(cat \"$d/calls\" 2>/dev/null || echo 0) + 1 ))\n"
                                  "echo $n > \"$d/calls\"\n"
                                  "printf '%s\\n' \"$@\" > \"$d/argv.$n\"\n"
                                  "cat > \"$d/input.$n\"\n"
                                  "if [ -f \"$d/fail\" ]; then cat \"$d/fail\" >&2; exit 1; fi\n"
                                  "echo \"request id is office-$n (1 file(s))\"\n";
    fs::permissions(dir_ / "lp", fs::perms::owner_all);
  }
  ~StandInLp() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  const fs::path& dir() const { return dir_; }
  int calls() const {
    int n = 0;
    std::ifstream(dir_ / "calls") >> n;
    return n;
  }

 private:
  fs::path dir_;
};

class RoutingE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!inv::test::have_tmux()) GTEST_SKIP() << "tmux is not installed";
  }
  // The program with the stand-in lp first on PATH, past the welcome page, in
  // the destination menu of a document of the Documents menu.
  std::unique_ptr<inv::test::TmuxPane> start_at_document(char item) {
    inv::test::PaneOptions o;
    o.name = "inv-routing-e2e";
    o.command = "env PATH=" + lp_.dir().string() + ":/usr/bin:/bin TERM=xterm-256color " INV_BINARY " .";
    auto p = std::make_unique<inv::test::TmuxPane>(o);
    // These tests print through lp as a new folder's ports file says: this
    // folder's stand-in ports go before anything is printed.
    fs::remove(p->dir() / "ports.txt");
    EXPECT_TRUE(p->wait_for("Help: Welcome")) << p->screen();
    p->keys({"Escape"});
    EXPECT_TRUE(p->wait_for("File: Sample")) << p->screen();
    p->keys({"d"});
    EXPECT_TRUE(p->wait_for(" Packing List")) << p->screen();
    p->keys({std::string(1, item)});
    EXPECT_TRUE(p->wait_for("Direct the report output to:")) << p->screen();
    return p;
  }
  void leave(inv::test::TmuxPane& p) {
    p.keys({"F7"});
    EXPECT_TRUE(p.wait_for("Direct the report output to:")) << p.screen();
    p.keys({"Escape"});
    EXPECT_TRUE(p.wait_gone("Direct the report output to:")) << p.screen();
    p.keys({"Escape", "Escape"});
    EXPECT_TRUE(p.wait_for("Press Any Key to Exit")) << p.screen();
  }

  StandInLp lp_;
};

TEST_F(RoutingE2E, TwoCopiesRunLpTwiceWithTheSameBytesAndAFailureSaysWhy) {
  auto p = start_at_document('p');
  p->keys({"p"});
  ASSERT_TRUE(p->wait_for("How many copies?")) << p->screen();
  p->text("2");
  p->keys({"F2"});
  ASSERT_TRUE(p->wait_for("2 copies sent to LPT1.")) << p->screen();
  ASSERT_EQ(lp_.calls(), 2);
  const std::string document = read_file(p->dir() / "zuldoc" / "packing.lst");
  for (int call : {1, 2}) {
    EXPECT_EQ(lines_of(read_file(lp_.dir() / ("argv." + std::to_string(call)))),
              (std::vector<std::string>{"-o", "cpi=18", "-o", "lpi=7"}));
    EXPECT_EQ(read_file(lp_.dir() / ("input." + std::to_string(call))), document);
  }

  std::ofstream(lp_.dir() / "fail") << "lp: Error - The printer or class does not exist.\n";
  p->keys({"F2"});
  ASSERT_TRUE(p->wait_for("LPT1: lp ended with exit status 1.")) << p->screen();
  EXPECT_TRUE(p->wait_for("lp: Error - The printer or class does not exist.")) << p->screen();
  p->keys({"Enter"});
  ASSERT_TRUE(p->wait_gone("exit status 1")) << p->screen();
  // The cursor is back on the number of copies (screen row 7, after the "2" at column 49).
  EXPECT_TRUE(p->wait_until([&](const std::string&) {
    return p->tmux({"display", "-p", "-t", "t", "#{cursor_y},#{cursor_x}"}) == "6,49\n";
  })) << p->tmux({"display", "-p", "-t", "t", "#{cursor_y},#{cursor_x}"});
  EXPECT_EQ(p->screen().find("sent to LPT1"), std::string::npos) << p->screen();
  leave(*p);
}

TEST_F(RoutingE2E, ACopyCreatesExactlyTheFileNamedAndAPdfHoldsTheDocumentsText) {
  auto p = start_at_document('m');
  p->keys({"d"});
  ASSERT_TRUE(p->wait_for("Filename:")) << p->screen();
  p->text("a b$(x).txt");
  p->keys({"Enter"});
  ASSERT_TRUE(p->wait_for("Copied to ")) << p->screen();
  const std::string manual = read_file(p->dir() / "zuldoc" / "zul.doc");
  EXPECT_EQ(read_file(p->dir() / "a b$(x).txt"), manual);
  for (const auto& e : fs::directory_iterator(p->dir())) {
    const std::string name = e.path().filename().string();
    EXPECT_TRUE(name == "a b$(x).txt" || name.find(' ') == std::string::npos) << name;
    EXPECT_NE(name, "a");
  }

  p->text("manual.pdf");
  p->keys({"Enter"});
  ASSERT_TRUE(p->wait_for("PDF written: ")) << p->screen();
  const std::string pdf = (p->dir() / "manual.pdf").string();
  ASSERT_EQ(read_file(pdf).substr(0, 5), "%PDF-");
  std::string info, text;
  ASSERT_EQ(inv::test::run_command({"pdfinfo", pdf}, &info), 0) << "not a valid PDF";
  EXPECT_NE(info.find("\nPages: "), std::string::npos) << info;
  // The manual has no form feeds: a sheet takes 66 of its lines, as on a printer.
  const int sheets = static_cast<int>((lines_of(manual).size() + 65) / 66);
  EXPECT_EQ(std::stoi(info.substr(info.find("\nPages: ") + 8)), sheets) << info;
  ASSERT_EQ(inv::test::run_command({"pdftotext", "-layout", "-enc", "UTF-8", pdf, "-"}, &text), 0);
  EXPECT_EQ(words_by_line(text), words_by_line(manual));
  leave(*p);
}

}  // namespace

// The files the program makes in its working directory: its owner's only,
// whatever the umask, and never left half written by a start cut short.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/runtime/keyboard/keys.h"
#include "platform/runtime/procedures/procedures.h"
#include "resources/resources.h"
#include "scenarios/shell_program.h"
#include "shell/shell.h"
#include "support/small_disk.h"

namespace inv::test {
namespace {

namespace fs = std::filesystem;

// The umask for as long as it lives.
class Umask {
 public:
  explicit Umask(mode_t mask) : saved_(::umask(mask)) {}
  ~Umask() { ::umask(saved_); }
  Umask(const Umask&) = delete;
  Umask& operator=(const Umask&) = delete;

 private:
  mode_t saved_;
};

std::string contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string resource(const std::string& path) {
  for (const auto& r : resources::all())
    if (r.path == path) return std::string(r.data);
  return {};
}

// Past the welcome page, the Manual opened (the documents folder is made), then out.
void start_open_the_manual_and_leave(Script& s) {
  s.keys({keys::ESC, 'D', 'M'})
      .check([] { EXPECT_TRUE(fs::exists("zuldoc/zul.doc")) << Headless::dump(); })
      .keys({keys::ESC, keys::ESC, keys::ESC, 'q'});
}

TEST(ShellFiles, EveryFileAndFolderTheProgramMakesIsItsOwnersOnlyWhateverTheUmask) {
  Umask open_to_all(0);
  ShellProgram p;
  start_open_the_manual_and_leave(p.script());
  EXPECT_EQ(p.run(), 0);
  EXPECT_TRUE(fs::exists("ZUL.HLP"));
  EXPECT_TRUE(fs::exists("zuldoc/zul.doc"));
  int seen = 0;
  for (const auto& entry : fs::recursive_directory_iterator(fs::current_path())) {
    struct stat st {};
    ASSERT_EQ(::lstat(entry.path().c_str(), &st), 0);
    const mode_t expected = entry.is_directory() ? 0700 : 0600;
    EXPECT_EQ(st.st_mode & 07777, expected) << fs::relative(entry.path()).string();
    ++seen;
  }
  EXPECT_GT(seen, 5);
}

// The whole program from INV in the working directory as it is.
void start_and_leave() {
  Headless h;
  h.script().keys({keys::ESC, keys::ESC, keys::ESC, 'q'});
  h.run([] { rt::run_program(rt::Procedure{"INV", shell::INV}); });
}

TEST(ShellFiles, AStartCutShortLeavesTheHelpFileWholeOrAbsent) {
  const std::string help = resource("ZUL.HLP");
  ASSERT_GT(help.size(), 4096u);
  TempDir dir;
  // Nothing can grow past 4 kB: writing the help file fails part way.
  on_a_small_disk(
      [] {
        start_and_leave();
        return 0;
      },
      4096);
  if (fs::exists("ZUL.HLP")) {
    EXPECT_EQ(fs::file_size("ZUL.HLP"), help.size()) << "a help file cut short";
    EXPECT_TRUE(contents("ZUL.HLP") == help);
  }
  for (const auto& entry : fs::directory_iterator(dir.path()))
    EXPECT_EQ(entry.path().filename().string().find("ZUL.HLP."), std::string::npos) << entry.path();

  // The next start writes it whole.
  start_and_leave();
  EXPECT_EQ(fs::file_size("ZUL.HLP"), help.size());
  EXPECT_TRUE(contents("ZUL.HLP") == help);
}

}  // namespace
}  // namespace inv::test

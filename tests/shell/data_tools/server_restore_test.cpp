// inv restore onto the server: an inventory moved from a folder onto the
// server and back exports the same, record for record; what the server held
// is kept as the files of a folder; a set in use there refuses the restore.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

#include "platform/runtime/records/record_file.h"
#include "platform/runtime/records/server_choice.h"
#include "platform/runtime/records/whole_database.h"
#include "shell/data_tools/fixture_inventory.h"
#include "shell/data_tools/run_inv.h"
#include "support/harness.h"

namespace inv::shell {
namespace {

namespace fs = std::filesystem;

// While it lasts the tools keep the inventory in the folder, as without a
// server.
class NoServer {
 public:
  NoServer() : chosen_(rt::chosen_server()) {
    if (const char* env = std::getenv("INV_SERVER")) env_ = env;
    unsetenv("INV_SERVER");
    rt::choose_server("");
  }
  ~NoServer() {
    if (env_) setenv("INV_SERVER", env_->c_str(), 1);
    rt::choose_server(chosen_);
  }
  NoServer(const NoServer&) = delete;
  NoServer& operator=(const NoServer&) = delete;

 private:
  std::string chosen_;
  std::optional<std::string> env_;
};

std::string read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Every file an export wrote, with its bytes.
std::map<std::string, std::string> exported(const fs::path& root) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file()) out[fs::relative(e.path(), root).string()] = read(e.path());
  return out;
}

class RestoreOntoServer : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::on_test_server()) GTEST_SKIP() << "runs against the test run's server (OnServer.test_shell)";
    NoServer none;
    fs::create_directory("home");
    fs::current_path("home");
    test::write_fixture_inventory();
    fs::current_path(dir_.path());
  }
  int inv(const fs::path& folder, const std::vector<std::string>& args, std::string* said = nullptr) {
    return test::run_inv(folder, args, dir_.path(), said);
  }
  // Both sets' exports of the inventory the folder works on.
  std::map<std::string, std::string> exports(const fs::path& folder, const std::string& name) {
    std::map<std::string, std::string> out;
    for (const char* set : {"1", "2"}) {
      const fs::path to = dir_.path() / (name + "-" + set);
      EXPECT_EQ(inv(folder, {"export", "--set", set, to.string()}), 0) << folder << " set " << set;
      for (auto& [file, bytes] : exported(to)) out[std::string(set) + "/" + file] = bytes;
    }
    return out;
  }
  test::TempDir dir_;
};

TEST_F(RestoreOntoServer, AnInventoryMovedOntoTheServerAndBackExportsTheSame) {
  std::map<std::string, std::string> at_home;
  {
    NoServer none;
    ASSERT_EQ(inv("home", {"backup", (dir_.path() / "home.tar").string()}), 0);
    at_home = exports("home", "home");
  }
  ASSERT_FALSE(at_home.empty());
  std::string said;
  ASSERT_EQ(inv("office", {"restore", (dir_.path() / "home.tar").string()}, &said), 0) << said;
  EXPECT_NE(said.find("its inventory onto the server"), std::string::npos) << said;
  EXPECT_FALSE(fs::exists("office/DATA")) << "the inventory is on the server";
  EXPECT_EQ(exports("office", "office"), at_home);
  EXPECT_EQ(inv("office", {"check"}, &said), 0) << said;

  ASSERT_EQ(inv("office", {"backup", (dir_.path() / "office.tar").string()}), 0);
  NoServer none;
  ASSERT_EQ(inv("back", {"restore", (dir_.path() / "office.tar").string()}, &said), 0) << said;
  EXPECT_TRUE(fs::exists("back/DATA/SET00001.db"));
  EXPECT_EQ(exports("back", "back"), at_home);
}

TEST_F(RestoreOntoServer, WhatTheServerHeldIsKeptAsAFolderAndASetInUseRefusesIt) {
  {
    NoServer none;
    ASSERT_EQ(inv("home", {"backup", (dir_.path() / "home.tar").string()}), 0);
  }
  ASSERT_EQ(inv("office", {"restore", (dir_.path() / "home.tar").string()}), 0);
  rt::Failure f;
  const auto before = rt::table_rows("DATA/SET00001.db", f);
  ASSERT_EQ(f.code, 0) << f.detail;

  {
    // Another copy of inv works in the first inventory.
    auto held = rt::lock_database_use("DATA/SET00001.db", rt::UseLock::Kind::Shared, 0, f);
    ASSERT_TRUE(held) << f.detail;
    std::string said;
    EXPECT_EQ(inv("office", {"restore", (dir_.path() / "home.tar").string()}, &said), 1);
    EXPECT_NE(said.find("refused: DATA/SET00001.db on the server is open in a copy of inv"), std::string::npos) << said;
  }
  std::vector<fs::path> kept;
  std::string said;
  ASSERT_EQ(inv("office", {"restore", (dir_.path() / "home.tar").string()}, &said), 0) << said;
  for (const auto& e : fs::directory_iterator("office"))
    if (e.path().filename().string().starts_with("before-restore-")) kept.push_back(e.path());
  ASSERT_EQ(kept.size(), 1u) << said;
  EXPECT_NE(said.find(kept[0].filename().string()), std::string::npos) << said;
  // The folder kept holds the server's inventory as it was, as SQLite files.
  NoServer none;
  fs::current_path(kept[0]);
  EXPECT_EQ(rt::table_rows("DATA/SET00001.db", f), before);
  EXPECT_EQ(f.code, 0) << f.detail;
  fs::current_path(dir_.path());
}

}  // namespace
}  // namespace inv::shell

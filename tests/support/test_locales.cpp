/*
 * Builds the test locales with localedef when they are not yet in the build tree, and points the
 * environment at them for the life of a WithLocale. The finished folders serve as the cache,
 * shared by all test processes of that build tree. Only environment variables change here;
 * setlocale is not called.
 */
#include "support/test_locales.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace inv::test {

namespace fs = std::filesystem;

namespace {

// The first name is localedef's input definition, the second the folder it is built into and the
// value for LC_ALL.
constexpr const char* LOCALES[][2] = {{"de_DE", "de_DE.UTF-8"}, {"sv_SE", "sv_SE.UTF-8"}};

// Runs a program from its argument vector; its exit status, -1 when it cannot run.
int run(const std::vector<std::string>& argv) {
  const pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  // A failed execvp shows as 127, and a child killed by a signal as -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Copies the value, since a later setenv may invalidate getenv's pointer. nullopt keeps an unset
// variable apart from an empty one.
std::optional<std::string> saved(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::optional<std::string>(v) : std::nullopt;
}

void put_back(const char* name, const std::optional<std::string>& v) {
  if (v)
    ::setenv(name, v->c_str(), 1);
  else
    ::unsetenv(name);
}

}  // namespace

std::string test_locale_path(std::string* why) {
  const fs::path folder = fs::path(INV_TEST_BINARY_DIR) / "test-locales";
  for (const auto& [source, name] : LOCALES) {
    if (fs::exists(folder / name / "LC_MONETARY")) continue;
    // Built beside its place and renamed, so that tests running at once
    // never see half a locale.
    std::error_code ec;
    fs::create_directories(folder, ec);
    const fs::path part = folder / (std::string(name) + ".part" + std::to_string(::getpid()));
    const int status = run({"localedef", "--no-archive", "-i", source, "-f", "UTF-8", part.string()});
    // localedef can exit nonzero for mere warnings and still write the locale, so only a missing
    // result counts as failure.
    if (status != 0 && !fs::exists(part / "LC_MONETARY")) {
      fs::remove_all(part, ec);
      if (why) *why = "localedef cannot build " + std::string(name) + " (Debian's packages libc-bin and locales)";
      return {};
    }
    // Renaming onto a folder that already has files fails, which leaves the first finished build
    // in place.
    fs::rename(part, folder / name, ec);
    if (ec) fs::remove_all(part, ec);  // another test built it first
  }
  return folder.string();
}

WithLocale::WithLocale(const std::string& name) : locpath_(saved("LOCPATH")), lc_all_(saved("LC_ALL")) {
  const std::string path = test_locale_path(&why_);
  // The environment stays untouched here, with ready_ false and the reason in why_.
  if (path.empty()) return;
  ::setenv("LOCPATH", path.c_str(), 1);
  ::setenv("LC_ALL", name.c_str(), 1);
  ready_ = true;
}

WithLocale::~WithLocale() {
  put_back("LOCPATH", locpath_);
  put_back("LC_ALL", lc_all_);
}

}  // namespace inv::test

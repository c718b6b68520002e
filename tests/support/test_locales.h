#pragma once
// Locales for the tests that read a user's locale (de_DE.UTF-8, sv_SE.UTF-8),
// built once with localedef into a folder of the build tree, so that nothing
// of the machine's own locales is needed or changed. With one in force the
// environment says LOCPATH=that folder and LC_ALL=the locale; the variables
// are put back when it goes.
#include <optional>
#include <string>

namespace inv::test {

// The folder holding the test locales; empty, with the reason in why, when
// they cannot be built (no localedef or no locale sources).
std::string test_locale_path(std::string* why = nullptr);

class WithLocale {
 public:
  explicit WithLocale(const std::string& name);  // "de_DE.UTF-8"
  ~WithLocale();
  WithLocale(const WithLocale&) = delete;
  WithLocale& operator=(const WithLocale&) = delete;
  bool ready() const { return ready_; }
  const std::string& why() const { return why_; }

 private:
  std::optional<std::string> locpath_, lc_all_;
  bool ready_ = false;
  std::string why_;
};

}  // namespace inv::test

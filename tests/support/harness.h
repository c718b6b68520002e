#pragma once
// The headless harness: procedures run on the in-memory display with a
// scripted keyboard. A script is a queue of keys, mouse events, pauses and
// checkpoints (functions that look at the screen at that moment). When the
// queue runs dry the keyboard ends the run by unwinding, like a restart.
#include <deque>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/runtime/keyboard/input.h"
#include "platform/runtime/screen/display.h"
#include "platform/runtime/screen/screen.h"
#include "platform/runtime/values/clock.h"
#include "support/test_server.h"

namespace inv::test {

// Thrown by the script when a procedure waits for a key after the last one.
struct ScriptEnd {};

class Script : public rt::InputSource {
 public:
  Script& key(int k);
  Script& keys(std::initializer_list<int> ks);
  Script& text(std::string_view utf8);  // one key per character (code point)
  Script& paste(std::string_view utf8);  // text pasted in the terminal
  Script& check(std::function<void()> checkpoint);
  // No key for ms milliseconds (the fake clock moves on).
  Script& pause(int ms);
  Script& mouse(int row, int col, int button = 1, bool press = true, bool shift = false);
  Script& click(int row, int col, bool shift = false);  // press and release
  Script& event(const rt::InputEvent& e);

  bool done() const { return items_.empty(); }
  int remaining() const { return static_cast<int>(items_.size()); }

  std::optional<rt::InputEvent> poll(int timeout_ms) override;

  void set_clock(rt::FakeClock* c) { clock_ = c; }

 private:
  struct Item {
    enum class Kind { Event, Check, Pause } kind = Kind::Event;
    rt::InputEvent event{};
    std::function<void()> check;
    int pause_ms = 0;
  };
  std::deque<Item> items_;
  rt::FakeClock* clock_ = nullptr;
};

// Installs a fake clock, the memory display and a script as keyboard input,
// and a clean screen and keyboard; puts everything back when it goes.
class Headless {
 public:
  // today: a day number; default 21 December 2026.
  explicit Headless(int32_t today = 0);
  ~Headless();
  Headless(const Headless&) = delete;
  Headless& operator=(const Headless&) = delete;

  Script& script() { return script_; }
  rt::FakeClock& clock() { return clock_; }
  rt::MemoryDisplay& display() { return display_; }

  // Runs proc until it returns or the script runs dry; true if it returned.
  bool run(const std::function<void()>& proc);

  // What the screen shows.
  static std::string text(int row, int col, int length);
  static std::string row_text(int row);  // the whole row, trailing blanks removed
  // The column where text begins on the row, 0 when it is not there.
  static int column_of(int row, std::string_view text);
  static rt::Attr attr(int row, int col);
  static int fg(int row, int col) { return rt::attr_fg(attr(row, col)); }
  static int bg(int row, int col) { return rt::attr_bg(attr(row, col)); }
  static std::string dump();  // the whole screen, for failure messages
  static bool screen_has(const std::string& text);  // dump() holds text

 private:
  rt::FakeClock clock_;
  rt::MemoryDisplay display_;
  Script script_;
};

// A new, empty folder in the temporary directory, named prefix and a random
// number, that no one else has.
std::filesystem::path fresh_temp_folder(const std::string& prefix);

// The ports file every working directory of the tests gets: the ports LPT1,
// LPT2, LPT3 and COM1 print through the tests' stand-in printer
// (tests/tools/print_stand_in), which records each call in the folder's
// STAND_IN_RECORD; the other ports are not set up. No test reaches a printer.
constexpr const char* STAND_IN_RECORD = "printed.txt";
void write_stand_in_ports(const std::filesystem::path& folder);
// The folder holds nothing but what write_stand_in_ports put there.
bool holds_only_stand_ins(const std::filesystem::path& folder);

// A fresh temporary working directory for one test, with the stand-in ports
// file; the old one comes back (and the temporary one is removed) when it goes.
// On the test run's server its inventory is a fresh database there.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
  ServerDatabase server_;
};

// The working directory moved to a folder while it lasts: a database on the
// test server is named by the folder its programs work in ("DATA/SET00001.db").
class InFolder {
 public:
  explicit InFolder(const std::filesystem::path& folder);
  ~InFolder();
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;

 private:
  std::filesystem::path previous_;
};

// The number an environment variable holds, or fallback when it is unset or empty.
long env_number(const char* name, long fallback);

// The whole of a file, byte for byte; "" when it cannot be read.
std::string file_bytes(const std::filesystem::path& path);

}  // namespace inv::test

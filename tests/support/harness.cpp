/*
 * Plays queued input to procedures that would otherwise wait for a user, and reads the result from
 * an in-memory screen. Script's building methods append items; poll takes them from the front,
 * running checkpoints and moving the fake clock through pauses on the way. Once the queue is
 * empty, a poll that may wait throws ScriptEnd, which Headless::run turns into false. Headless
 * hooks its members into the runtime's global state, so only one should live at a time. The folder
 * helpers give tests a working directory of their own.
 */
#include "support/harness.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>

#include "platform/runtime/keyboard/keyboard.h"
#include "platform/runtime/procedures/procedures.h"
#include "platform/runtime/text/utf8.h"
#include "platform/runtime/values/dates.h"
#include "platform/runtime/values/formats.h"

namespace inv::test {

Script& Script::event(const rt::InputEvent& e) {
  Item it;
  it.kind = Item::Kind::Event;
  it.event = e;
  items_.push_back(std::move(it));
  return *this;
}

Script& Script::key(int k) {
  rt::InputEvent e;
  e.kind = rt::InputEvent::Kind::Key;
  e.key = k;
  return event(e);
}

Script& Script::keys(std::initializer_list<int> ks) {
  for (int k : ks) key(k);
  return *this;
}

// Advances by each character's decoded length, so a two-byte letter such as é becomes one key, not
// two.
Script& Script::text(std::string_view utf8) {
  for (std::size_t at = 0; at < utf8.size();) {
    const rt::text::Decoded d = rt::text::decode(utf8, at);
    key(inv::keys::character(d.code_point));
    at += d.length;
  }
  return *this;
}

Script& Script::paste(std::string_view utf8) {
  rt::InputEvent e;
  e.kind = rt::InputEvent::Kind::Paste;
  e.text = utf8;
  return event(e);
}

Script& Script::check(std::function<void()> checkpoint) {
  Item it;
  it.kind = Item::Kind::Check;
  it.check = std::move(checkpoint);
  items_.push_back(std::move(it));
  return *this;
}

Script& Script::pause(int ms) {
  Item it;
  it.kind = Item::Kind::Pause;
  it.pause_ms = ms;
  items_.push_back(std::move(it));
  return *this;
}

Script& Script::mouse(int row, int col, int button, bool press, bool shift) {
  rt::InputEvent e;
  e.kind = rt::InputEvent::Kind::Mouse;
  e.mouse = rt::MouseEvent{row, col, button, press, shift};
  return event(e);
}

Script& Script::click(int row, int col, bool shift) {
  mouse(row, col, 1, true, shift);
  return mouse(row, col, 1, false, shift);
}

// A timeout of 0 only asks whether input is ready, so an empty queue answers no instead of ending
// the run.
std::optional<rt::InputEvent> Script::poll(int timeout_ms) {
  for (;;) {
    if (items_.empty()) {
      if (timeout_ms == 0) return std::nullopt;
      throw ScriptEnd{};
    }
    Item& it = items_.front();
    switch (it.kind) {
      case Item::Kind::Check: {
        // The checkpoint is moved out and removed before it runs, so it may add to the script or
        // cause another poll without being run twice. The refresh first brings the display up to
        // date. No time passes, and the loop goes on to the next item.
        auto f = std::move(it.check);
        items_.pop_front();
        rt::refresh();
        f();
        continue;
      }
      case Item::Kind::Pause: {
        if (timeout_ms == 0) return std::nullopt;
        // A pause longer than the timeout is spent over several polls: 250 ms polled with 100
        // takes steps of 100, 100 and 50, each advancing the clock and returning no input.
        int step = std::min(timeout_ms, it.pause_ms);
        it.pause_ms -= step;
        if (clock_) clock_->advance_ms(step);
        if (it.pause_ms <= 0) items_.pop_front();
        return std::nullopt;
      }
      case Item::Kind::Event: {
        rt::InputEvent e = it.event;
        items_.pop_front();
        return e;
      }
    }
  }
}

Headless::Headless(int32_t today) : clock_(today ? today : rt::day_number(2026, 12, 21)) {
  script_.set_clock(&clock_);
  rt::set_clock(&clock_);
  rt::set_display(&display_);
  rt::screen().clear();
  rt::screen().set_palette(rt::standard_palette());
  rt::screen().hide_cursor();
  rt::keyboard().reset();
  rt::keyboard().set_source(&script_);
  rt::clear_end_procedure();
  rt::set_formats({});
}

// The globals point at this object's members, so they are detached here, before the members are
// destroyed.
Headless::~Headless() {
  rt::keyboard().reset();
  rt::keyboard().set_source(nullptr);
  rt::set_display(nullptr);
  rt::set_clock(nullptr);
  rt::clear_end_procedure();
  rt::set_formats({});
}

// Only ScriptEnd is caught; any other exception from proc reaches the test.
bool Headless::run(const std::function<void()>& proc) {
  try {
    proc();
    return true;
  } catch (ScriptEnd&) {
    return false;
  }
}

std::string Headless::text(int row, int col, int length) { return rt::screen().text(row, col, length); }

// Columns count from 1, which leaves 0 free to mean not found. Each try compares with the rest of
// the row, so a match never wraps to the next one.
int Headless::column_of(int row, std::string_view text) {
  for (int col = 1; col <= rt::SCREEN_COLS; ++col)
    if (rt::screen().text(row, col, rt::SCREEN_COLS - col + 1).starts_with(text)) return col;
  return 0;
}

std::string Headless::row_text(int row) {
  std::string s = rt::screen().text(row, 1, rt::SCREEN_COLS);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

rt::Attr Headless::attr(int row, int col) { return rt::screen().at(row, col).attr; }

std::string Headless::dump() {
  std::string out;
  for (int r = 1; r <= rt::SCREEN_ROWS; ++r) {
    char label[8];
    std::snprintf(label, sizeof label, "%2d|", r);
    out += label;
    out += rt::screen().text(r, 1, rt::SCREEN_COLS);
    out += "|\n";
  }
  return out;
}

// Searches row by row text with its "%2d|" labels and closing bars, so words split across two rows
// are not found.
bool Headless::screen_has(const std::string& text) { return dump().find(text) != std::string::npos; }

// Text that is no number gives 0, not the fallback, and "12ab" gives 12.
long env_number(const char* name, long fallback) {
  const char* s = std::getenv(name);
  return s && *s ? std::strtol(s, nullptr, 10) : fallback;
}

std::string file_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::filesystem::path fresh_temp_folder(const std::string& prefix) {
  std::random_device rd;
  auto base = std::filesystem::temp_directory_path();
  for (;;) {
    // create_directory returns false for a folder that already exists, so creating it is also the
    // claim on the name; a clash draws another number.
    std::filesystem::path path = base / (prefix + std::to_string(rd()));
    if (std::filesystem::create_directory(path)) return path;
  }
}

void write_stand_in_ports(const std::filesystem::path& folder) {
  std::string text = "# The tests' stand-in printer: every call is recorded in " + std::string(STAND_IN_RECORD) + ".\n";
  for (const char* port : {"LPT1", "LPT2", "LPT3", "COM1"})
    text += std::string(port) + " command '" INV_PRINT_STAND_IN "' " + STAND_IN_RECORD + " " + port + "\n";
  text += "COM2\nCOM3\nCOM4\n";
  const std::filesystem::path ports = folder / "ports.txt";
  std::ofstream(ports, std::ios::binary) << text;
  // As the program would have made it, whatever the umask.
  std::filesystem::permissions(ports, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

bool holds_only_stand_ins(const std::filesystem::path& folder) {
  for (const auto& e : std::filesystem::directory_iterator(folder))
    if (e.path().filename() != "ports.txt") return false;
  return true;
}

TempDir::TempDir() : previous_(std::filesystem::current_path()), path_(fresh_temp_folder("inv-test-")) {
  write_stand_in_ports(path_);
  std::filesystem::current_path(path_);
}

TempDir::~TempDir() {
  // The error code keeps the destructor from throwing. The working directory moves out before the
  // folder is removed.
  std::error_code ec;
  std::filesystem::current_path(previous_, ec);
  std::filesystem::remove_all(path_, ec);
}

InFolder::InFolder(const std::filesystem::path& folder) {
  std::error_code ec;
  previous_ = std::filesystem::current_path(ec);
  std::filesystem::current_path(folder, ec);
}

InFolder::~InFolder() {
  std::error_code ec;
  std::filesystem::current_path(previous_, ec);
}

}  // namespace inv::test

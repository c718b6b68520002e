// The terminal layer in a real terminal: key_echo runs in tmux, tmux types
// every key of the key table, and the codes key_echo shows are compared.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/runtime/keyboard/keys.h"
#include "support/tmux.h"

namespace {

using inv::test::have_tmux;
using inv::test::PaneOptions;
using inv::test::TmuxPane;

std::vector<std::string> words(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// A 100 x 30 pane with the extended keys on, readable after its command ends.
PaneOptions key_pane(const std::string& command) {
  PaneOptions o;
  o.name = "inv-keys";
  o.command = command;
  o.cols = 100;
  o.rows = 30;
  o.extended_keys = true;
  o.remain_on_exit = true;
  return o;
}

struct Typed {
  std::vector<std::string> send_keys;  // arguments of tmux send-keys
  std::string expected;                // key_echo's tokens
};

// The keys of the key table of README.md as tmux types them.
const std::vector<Typed> TABLE = {
    {{"a", "Z", "7"}, "97 90 55"},
    {{"-l", "é½"}, std::to_string(inv::keys::character(U'é')) + " " + std::to_string(inv::keys::character(U'½'))},
    {{"-l", "€東"}, std::to_string(inv::keys::character(U'€')) + " " + std::to_string(inv::keys::character(U'東'))},
    {{"Escape"}, "256"},
    {{"Enter", "BSpace", "Tab", "BTab"}, "257 258 259 276"},
    {{"KP*", "KP-", "KP+"}, "260 264 267"},
    {{"Home", "Up", "PPage", "Left", "Right", "End", "Down", "NPage", "IC", "DC"},
     "261 262 263 265 266 268 269 270 271 272"},
    {{"C-Escape", "C-Enter", "C-BSpace"}, "279 280 281"},
    {{"C-Home", "C-PPage", "C-Left", "C-Right", "C-End", "C-NPage"}, "283 284 285 286 287 288"},
    {{"M-PPage", "M-NPage", "M-Home", "M-End", "M-BSpace", "M-Enter"}, "284 288 283 287 281 280"},
    {{"C-a", "C-b", "C-d", "C-e", "C-f", "C-g", "C-j", "C-k", "C-l", "C-n", "C-o", "C-p", "C-q", "C-r", "C-s",
      "C-t", "C-u", "C-v", "C-w", "C-x", "C-y"},
     "577 578 580 581 582 583 586 587 588 590 591 592 593 594 595 596 597 598 599 600 601"},
    {{"C-c"}, "BRK"},
    // Ctrl+Z stops the program where the shell keeps jobs; key_echo runs
    // without such a shell, so the key is refused.
    {{"C-z"}, "REF"},
    {{"M-a", "M-p", "M-z", "M-0", "M-9", "M-="}, "1089 1104 1114 1072 1081 1085"},
    {{"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"},
     "2049 2050 2051 2052 2053 2054 2055 2056 2057 2058 2059 2060"},
    {{"S-F1", "S-F4", "S-F5", "S-F12"}, "3585 3588 3589 3596"},
    {{"C-F1", "C-F4", "C-F5", "C-F12"}, "2561 2564 2565 2572"},
    {{"M-F1", "M-F4", "M-F5", "M-F12"}, "3073 3076 3077 3084"},
    // Forms tmux does not type itself, as terminals send them.
    {{"-H", "1b", "5b", "31", "33", "3b", "35", "75"}, "280"},
    {{"-H", "1b", "5b", "3c", "30", "3b", "31", "30", "3b", "35", "4d"}, "M1D5,10"},
    {{"-H", "1b", "5b", "3c", "36", "3b", "38", "30", "3b", "32", "35", "6d"}, "M2U25,80S"},
    {{"-H", "1b", "5b", "3c", "36", "35", "3b", "31", "30", "3b", "35", "4d"}, "WD5,10"},
    // Alt as Esc before the key's sequence (rxvt, "Meta sends Escape").
    {{"-H", "1b", "1b", "5b", "36", "7e", "1b", "1b", "5b", "44"}, "288 285"},
};

TEST(Keys, EveryKeyOfTheTableArrivesAsItsCode) {
  if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
  TmuxPane tmux(key_pane(std::string(KEY_ECHO_BINARY) + " 96; sleep 1"));  // time for tmux to show the last words
  ASSERT_TRUE(tmux.wait_for("key_echo ready")) << tmux.screen();

  std::vector<std::string> expected;
  for (const Typed& t : TABLE) {
    tmux.keys(t.send_keys);
    // A lone Esc must not run into the next key (that would be Alt+key).
    if (t.send_keys[0] == "Escape") std::this_thread::sleep_for(std::chrono::milliseconds(150));
    for (const std::string& w : words(t.expected)) expected.push_back(w);
  }
  auto shown = [&](const std::string& s) {
    std::vector<std::string> w = words(s);
    return w.size() >= expected.size() + 2 ? std::vector<std::string>(w.begin() + 2, w.end()) : std::vector<std::string>{};
  };
  tmux.wait_until([&](const std::string& s) { return !shown(s).empty(); });
  EXPECT_EQ(shown(tmux.screen()), expected) << tmux.screen();

  tmux.keys({"`"});
  ASSERT_TRUE(tmux.wait_for("key_echo done")) << tmux.screen();
  EXPECT_EQ(tmux.screen().find("key_echo ready"), std::string::npos) << "the alternate screen is left";
}

TEST(Keys, TheTerminalIsRestoredWhenTheProgramIsKilled) {
  if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
  // The shell shows what stty says after key_echo dies of SIGSEGV.
  TmuxPane tmux(key_pane(std::string("sh -c '") + KEY_ECHO_BINARY +
                         " </dev/tty & sleep 0.5; kill -SEGV $!; wait; stty -a; echo checked'"));
  ASSERT_TRUE(tmux.wait_for("checked")) << tmux.screen();
  std::string s = tmux.screen();
  EXPECT_EQ(s.find("key_echo ready"), std::string::npos) << s;
  EXPECT_NE(s.find(" icanon"), std::string::npos) << s;
  EXPECT_NE(s.find(" echo "), std::string::npos) << s;
}

}  // namespace

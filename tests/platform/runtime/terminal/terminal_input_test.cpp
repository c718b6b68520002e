#include "platform/runtime/terminal/terminal_input.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/runtime/keyboard/keys.h"
#include "platform/runtime/terminal/terminal_signals.h"

namespace inv::rt {
namespace {

// The terminal and the signal pipe stood in for by two pipes.
struct Pipes {
  Pipes() {
    EXPECT_EQ(pipe(keys_fds), 0);
    EXPECT_EQ(pipe2(signal_fds, O_NONBLOCK), 0);
  }
  ~Pipes() {
    for (int fd : {keys_fds[0], keys_fds[1], signal_fds[0], signal_fds[1]})
      if (fd >= 0) close(fd);
  }
  void type(std::string_view s) { ASSERT_EQ(write(keys_fds[1], s.data(), s.size()), static_cast<ssize_t>(s.size())); }
  void signal(char c) { ASSERT_EQ(write(signal_fds[1], &c, 1), 1); }
  int keys_fds[2] = {-1, -1};
  int signal_fds[2] = {-1, -1};
};

int64_t elapsed_ms(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - since).count();
}

TEST(TerminalInput, LoneEscIsAnsweredAfterTheEscapeWait) {
  Pipes p;
  TerminalInput in(p.keys_fds[0], p.signal_fds[0], KeyDecoder{}, 30);
  p.type("\x1b");
  auto start = std::chrono::steady_clock::now();
  auto e = in.poll(1000);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->key, keys::ESC);
  EXPECT_GE(elapsed_ms(start), 25);
  EXPECT_LT(elapsed_ms(start), 50);
}

// A long run looks for Esc without waiting: what was typed meanwhile is
// found, and a lone Esc once the escape wait has passed.
TEST(TerminalInput, APollWithoutWaitingFindsWhatWasTyped) {
  Pipes p;
  TerminalInput in(p.keys_fds[0], p.signal_fds[0], KeyDecoder{}, 30);
  EXPECT_FALSE(in.poll(0));
  p.type("a");
  auto e = in.poll(0);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->key, 'a');
  p.type("");
  EXPECT_FALSE(in.poll(0)) << "an Esc may still begin a longer key";
  std::this_thread::sleep_for(std::chrono::milliseconds(40));
  e = in.poll(0);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->key, keys::ESC);
}

TEST(TerminalInput, EscWithALetterIsAlt) {
  Pipes p;
  TerminalInput in(p.keys_fds[0], p.signal_fds[0], KeyDecoder{}, 30);
  p.type("\x1bx\x1b[6;5~");
  EXPECT_EQ(in.poll(100)->key, keys::alt('X'));
  EXPECT_EQ(in.poll(100)->key, keys::CTRL_PGDN);
  EXPECT_FALSE(in.poll(0));
}

// A poll that does not wait (work asking between its steps whether to stop)
// sees what has been typed, and a lone Esc once the escape wait is over.
TEST(TerminalInput, APollThatDoesNotWaitSeesTheKeysTyped) {
  Pipes p;
  TerminalInput in(p.keys_fds[0], p.signal_fds[0], KeyDecoder{}, 30);
  EXPECT_FALSE(in.poll(0));
  p.type("a\x03");
  auto a = in.poll(0);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->key, 'a');
  auto ctrl_c = in.poll(0);
  ASSERT_TRUE(ctrl_c);
  EXPECT_EQ(ctrl_c->kind, InputEvent::Kind::Break);
  p.type("\x1b");
  EXPECT_FALSE(in.poll(0)) << "the rest of a key may follow the Esc";
  usleep(40 * 1000);
  auto esc = in.poll(0);
  ASSERT_TRUE(esc);
  EXPECT_EQ(esc->key, keys::ESC);
}

TEST(TerminalInput, KeysAreHeldBackWhileTheScreenCannotBeSeen) {
  Pipes p;
  TerminalInput in(p.keys_fds[0], p.signal_fds[0], KeyDecoder{}, 30);
  bool too_small = true;
  in.set_hold([&](const InputEvent&) { return too_small; });
  p.type("\x1b[3~a\x1b[<0;5;5M");
  for (int i = 0; i < 3; ++i) {
    auto e = in.poll(100);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->kind, InputEvent::Kind::Refused) << "Del, a letter and a click are all refused";
  }
  p.signal(terminal_signals::BREAK);
  EXPECT_EQ(in.poll(100)->kind, InputEvent::Kind::Break) << "Ctrl-Break still reaches the program";
  too_small = false;
  p.type("a");
  EXPECT_EQ(in.poll(100)->key, 'a');
}

TEST(TerminalInput, TimesOutWhenNothingComes) {
  Pipes p;
  TerminalInput in(p.keys_fds[0], p.signal_fds[0], KeyDecoder{}, 30);
  auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(in.poll(40));
  EXPECT_GE(elapsed_ms(start), 35);
}

TEST(TerminalInput, SignalsBecomeEvents) {
  Pipes p;
  TerminalInput in(p.keys_fds[0], p.signal_fds[0], KeyDecoder{}, 30);
  int resized = 0;
  in.set_resize_handler([&] { ++resized; });
  p.signal(terminal_signals::BREAK);
  EXPECT_EQ(in.poll(100)->kind, InputEvent::Kind::Break);
  p.signal(terminal_signals::RESIZE);
  p.signal(terminal_signals::RESIZE);
  EXPECT_EQ(in.poll(100)->kind, InputEvent::Kind::Redraw);
  EXPECT_EQ(resized, 1) << "resizes that came together are one";
  EXPECT_FALSE(in.poll(0));
  p.signal(terminal_signals::TERMINATE);
  EXPECT_EQ(in.poll(100)->kind, InputEvent::Kind::Terminate);
}

TEST(TerminalInput, CtrlZAndTheStopSignalsGoToTheJobControlHandlers) {
  Pipes p;
  TerminalInput in(p.keys_fds[0], p.signal_fds[0], KeyDecoder{}, 30);
  int stops = 0, continues = 0;
  bool job_control = true;
  in.set_suspend_handler([&] {
    ++stops;
    return job_control;
  });
  in.set_continue_handler([&] { ++continues; });
  p.type("\x1a");
  EXPECT_EQ(in.poll(100)->kind, InputEvent::Kind::Redraw) << "stopped, gone on, painted again";
  EXPECT_EQ(stops, 1);
  job_control = false;
  p.type("\x1a");
  EXPECT_EQ(in.poll(100)->kind, InputEvent::Kind::Refused) << "no shell to come back to: a beep";
  p.signal(terminal_signals::STOP);  // kill -TSTP
  EXPECT_FALSE(in.poll(50)) << "nothing to paint when there was no stop";
  EXPECT_EQ(stops, 3);
  p.signal(terminal_signals::CONTINUE);  // going on after kill -STOP
  EXPECT_EQ(in.poll(100)->kind, InputEvent::Kind::Redraw);
  EXPECT_EQ(continues, 1);
}

TEST(TerminalInput, MouseReportsPassTheDisplaysMap) {
  Pipes p;
  TerminalInput in(p.keys_fds[0], p.signal_fds[0], KeyDecoder{}, 30);
  in.set_mouse_map([](MouseEvent& m) {
    if (m.col == 80) return false;
    m.row += 1;
    return true;
  });
  p.type("\x1b[<0;10;5M\x1b[<0;80;24M");
  auto click = in.poll(100);
  ASSERT_TRUE(click);
  EXPECT_EQ(click->kind, InputEvent::Kind::Mouse);
  EXPECT_EQ(click->mouse.row, 6);
  EXPECT_EQ(in.poll(100)->kind, InputEvent::Kind::Redraw) << "the display's own click";
}

TEST(TerminalInput, AnOrderToEndGoesBeforeKeysTypedAheadAndDropsThem) {
  Pipes p;
  TerminalInput in(p.keys_fds[0], p.signal_fds[0], KeyDecoder{}, 30);
  p.type("abc\x1b[2~def");
  EXPECT_EQ(in.poll(100)->key, 'a');
  p.signal(terminal_signals::TERMINATE);
  EXPECT_EQ(in.poll(100)->kind, InputEvent::Kind::Terminate) << "b, c, Ins, d, e and f are not taken";
  p.type("g");
  EXPECT_EQ(in.poll(100)->kind, InputEvent::Kind::Terminate);
  EXPECT_EQ(in.poll(0)->kind, InputEvent::Kind::Terminate);
}

TEST(TerminalInput, BreaksOfAChildProgramAreDropped) {
  Pipes p;
  TerminalInput in(p.keys_fds[0], p.signal_fds[0], KeyDecoder{}, 30);
  p.signal(terminal_signals::BREAK);
  p.signal(terminal_signals::TERMINATE);
  in.drop_breaks();
  EXPECT_EQ(in.poll(100)->kind, InputEvent::Kind::Terminate);
}

TEST(TerminalInput, ClosedTerminalTerminates) {
  Pipes p;
  TerminalInput in(p.keys_fds[0], p.signal_fds[0], KeyDecoder{}, 30);
  p.type("a");
  close(p.keys_fds[1]);
  p.keys_fds[1] = -1;
  EXPECT_EQ(in.poll(100)->key, 'a');
  EXPECT_EQ(in.poll(100)->kind, InputEvent::Kind::Terminate);
  EXPECT_EQ(in.poll(100)->kind, InputEvent::Kind::Terminate);
}

}  // namespace
}  // namespace inv::rt

// The terminal set-up on a pseudo-terminal of the test's own: what is asked
// of the terminal, what is put back, and what is refused.
#include "platform/runtime/terminal/terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include "platform/runtime/screen/display.h"
#include "platform/runtime/screen/screen.h"

namespace inv::rt {
namespace {

using namespace std::chrono_literals;

// Sets an environment variable for the test's length.
class Env {
 public:
  // A null value unsets the variable for the test. The old value is copied into a string before
  // the change, because the pointer from getenv may not survive a later setenv.
  Env(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old, had_ = true;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  // Puts the old state back. Objects in one scope are destroyed in reverse order, so a Terminal
  // declared after its Env is gone before the variable changes again.
  ~Env() {
    if (had_)
      setenv(name_.c_str(), old_.c_str(), 1);
    else
      unsetenv(name_.c_str());
  }

 private:
  std::string name_, old_;
  // Tells a variable that was unset from one that was set to an empty string, as old_ is empty in
  // both cases.
  bool had_ = false;
};

// A pseudo-terminal: the program's side (slave) and the terminal's (master),
// whose output a thread collects once `reading` is set.
class Pty {
 public:
  // The slave can only be opened after grantpt and unlockpt. O_NOCTTY keeps the pair from becoming
  // the test process's controlling terminal.
  Pty(int rows, int cols, bool start_reading = true) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    EXPECT_GE(master_, 0);
    EXPECT_EQ(grantpt(master_), 0);
    EXPECT_EQ(unlockpt(master_), 0);
    slave = open(ptsname(master_), O_RDWR | O_NOCTTY);
    EXPECT_GE(slave, 0);
    resize(rows, cols);
    reading = start_reading;
    // Started last, in the body, when master_ and the size are set and the mutex and buffer the
    // thread uses have been constructed.
    reader_ = std::thread([this] { read_loop(); });
  }
  // The thread must be joined before master_ is closed, since read_loop still polls and reads it.
  // It notices done_ at its next turn, after a wait of at most some 20 ms.
  ~Pty() {
    done_ = true;
    reader_.join();
    close(slave);
    close(master_);
  }
  // Setting the size on the master changes what the slave reports. Zero pixels mean that the pixel
  // size is not known.
  void resize(int rows, int cols, int x_pixels = 0, int y_pixels = 0) {
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(cols);
    ws.ws_xpixel = static_cast<unsigned short>(x_pixels);
    ws.ws_ypixel = static_cast<unsigned short>(y_pixels);
    ioctl(master_, TIOCSWINSZ, &ws);
  }
  // Bytes the terminal sends to the program (an answer to a query).
  void send(const std::string& bytes) { EXPECT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size())); }
  // All output so far, once nothing more has come for a moment.
  std::string output() {
    // The pause comes before the lock: the reader needs the mutex to append what arrives
    // meanwhile.
    std::this_thread::sleep_for(100ms);
    std::lock_guard<std::mutex> lock(mutex_);
    return output_;
  }
  termios modes() const {
    termios t{};
    tcgetattr(slave, &t);
    return t;
  }

  int slave = -1;
  std::atomic<bool> reading{true};

 private:
  void read_loop() {
    while (!done_) {
      // While this is false nothing drains the master, so the kernel's buffer can fill up and the
      // program's writes find no room.
      if (!reading) {
        std::this_thread::sleep_for(10ms);
        continue;
      }
      pollfd p{master_, POLLIN, 0};
      // The 20 ms limit lets the loop come back to done_ and reading even when the terminal is
      // silent.
      if (::poll(&p, 1, 20) <= 0) continue;
      char buf[4096];
      ssize_t n = read(master_, buf, sizeof buf);
      if (n <= 0) continue;
      std::lock_guard<std::mutex> lock(mutex_);
      output_.append(buf, static_cast<size_t>(n));
    }
  }
  int master_ = -1;
  std::atomic<bool> done_{false};
  std::thread reader_;
  std::mutex mutex_;
  std::string output_;
};

// True only with both flags set, so a terminal that has lost either line editing or echo no longer
// counts as being in line mode.
bool line_mode(const termios& t) { return (t.c_lflag & ICANON) && (t.c_lflag & ECHO); }

TEST(Terminal, TakesTheTerminalAndPutsItBackAsItWas) {
  // COLORTERM and INV_COLOURS are unset so that the environment the tests are run in cannot choose
  // another colour mode; this test expects the palette to be used.
  Env term("TERM", "xterm-256color"), colorterm("COLORTERM", nullptr), forced("INV_COLOURS", nullptr);
  Pty pty(24, 80);
  ASSERT_TRUE(line_mode(pty.modes()));
  {
    Terminal t(pty.slave, pty.slave);
    std::string error;
    ASSERT_TRUE(t.start(&error)) << error;
    EXPECT_FALSE(line_mode(pty.modes()));
    std::string started = pty.output();
    EXPECT_NE(started.find("\x1b[?1049h"), std::string::npos) << "the alternate screen";
    EXPECT_NE(started.find("\x1b[8;25t"), std::string::npos) << "24 rows: the terminal is asked for a 25th";
    EXPECT_EQ(t.display()->rows(), 24);
    screen().put(1, 1, "drawn", make_attr(7, 1));
    refresh();
    EXPECT_NE(pty.output().find("drawn"), std::string::npos);

    // Pty only collects bytes and does not act on the request for a 25th row, so the test changes
    // the size itself.
    pty.resize(25, 80);  // the terminal granted the row
    t.stop();
  }
  EXPECT_TRUE(line_mode(pty.modes()));
  std::string all = pty.output();
  // Cuts the output at the last "drawn", so that a sequence written during start cannot satisfy
  // the checks on what stop writes.
  std::string ended = all.substr(all.rfind("drawn"));
  EXPECT_NE(ended.find("\x1b[?1049l"), std::string::npos);
  EXPECT_NE(ended.find("\x1b[0 q"), std::string::npos) << "the user's own cursor shape, not a block";
  EXPECT_EQ(ended.find("\x1b[2 q"), std::string::npos);
  EXPECT_NE(ended.find("\x1b]104"), std::string::npos) << "the palette it set is reset";
  EXPECT_NE(ended.find("\x1b[8;24t"), std::string::npos) << "the row it asked for goes back";
}

TEST(Terminal, DirectColourLeavesThePaletteAlone) {
  Env term("TERM", "xterm-256color"), colorterm("COLORTERM", "truecolor"), forced("INV_COLOURS", nullptr);
  Pty pty(25, 80);
  Terminal t(pty.slave, pty.slave);
  std::string error;
  ASSERT_TRUE(t.start(&error)) << error;
  EXPECT_EQ(t.display()->mode(), ColourMode::Direct);
  EXPECT_EQ(pty.output().find("\x1b[8;25t"), std::string::npos) << "25 rows are enough";
  screen().put(1, 1, "colours", make_attr(14, 1));
  refresh();
  t.stop();
  // The output is kept from the beginning, so the absences below cover start, drawing and stop
  // together.
  std::string all = pty.output();
  EXPECT_NE(all.find("colours"), std::string::npos);
  EXPECT_EQ(all.find("\x1b]4;"), std::string::npos) << "no palette entry set";
  EXPECT_EQ(all.find("\x1b]104"), std::string::npos) << "none to reset";
}

TEST(Terminal, TheColourModeCanBeForced) {
  Env term("TERM", "xterm-256color"), colorterm("COLORTERM", "truecolor");
  Pty pty(25, 80);
  {
    // Scoped so that this value is taken back before the wrong one is set below.
    Env forced("INV_COLOURS", "mono");
    Terminal t(pty.slave, pty.slave);
    std::string error;
    ASSERT_TRUE(t.start(&error)) << error;
    EXPECT_EQ(t.display()->mode(), ColourMode::Mono);
    t.stop();
  }
  Env wrong("INV_COLOURS", "rainbow");
  Terminal t(pty.slave, pty.slave);
  std::string error;
  EXPECT_FALSE(t.start(&error));
  EXPECT_NE(error.find("INV_COLOURS"), std::string::npos) << error;
  EXPECT_TRUE(line_mode(pty.modes()));
}

TEST(Terminal, TerminalsThatCannotPlaceTheCursorAreRefused) {
  for (const char* name : {"dumb", "no-such-terminal-type"}) {
    Env term("TERM", name);
    Pty pty(25, 80);
    Terminal t(pty.slave, pty.slave);
    std::string error;
    EXPECT_FALSE(t.start(&error)) << name;
    EXPECT_NE(error.find(name), std::string::npos) << error;
    EXPECT_NE(error.find("xterm-256color"), std::string::npos) << "says what to set instead: " << error;
    EXPECT_TRUE(line_mode(pty.modes())) << name;
    EXPECT_EQ(pty.output(), "") << "nothing written to a terminal it does not know";
  }
}

TEST(Terminal, ANonBlockingTerminalLosesNoPartOfAFrame) {
  Env term("TERM", "xterm-256color"), colorterm("COLORTERM", "truecolor"), forced("INV_COLOURS", nullptr);
  Pty pty(25, 80, false);
  // Left non-blocking by another program; the terminal reads nothing for a while.
  fcntl(pty.slave, F_SETFL, fcntl(pty.slave, F_GETFL) | O_NONBLOCK);
  Terminal t(pty.slave, pty.slave);
  std::string error;
  ASSERT_TRUE(t.start(&error)) << error;
  // A frame of many colours, far more than the terminal's buffer holds.
  for (int row = 1; row <= SCREEN_ROWS; ++row)
    for (int col = 1; col <= SCREEN_COLS; ++col)
      screen().put_char(row, col, 'x', make_attr((row + col) % 16, col % 8));
  // One attribute for the whole text, unlike the cells around it, whose colours change at each
  // column: row 1 has (2, 1) in column 1 and (3, 2) in column 2. The text can therefore be
  // searched for as one unbroken string.
  screen().put(25, 70, "last cell", make_attr(15, 4));
  // Has to run beside refresh and be started before it: a refresh waiting for room would never
  // reach a later line that turns reading on.
  std::thread later([&] {
    std::this_thread::sleep_for(300ms);
    pty.reading = true;
  });
  refresh();
  later.join();
  t.stop();
  EXPECT_NE(pty.output().find("last cell"), std::string::npos) << "the whole frame arrived";
}

TEST(Terminal, ATerminalOfUnknownSizeIsDrawnAndResizedLater) {
  Env term("TERM", "xterm-256color"), colorterm("COLORTERM", "truecolor"), forced("INV_COLOURS", nullptr);
  Pty pty(0, 0);
  Terminal t(pty.slave, pty.slave);
  std::string error;
  ASSERT_TRUE(t.start(&error)) << error;
  EXPECT_EQ(t.display()->rows(), SCREEN_ROWS);
  EXPECT_EQ(t.display()->cols(), SCREEN_COLS);
  screen().clear();
  screen().put(25, 1, "foot of the screen", make_attr(7, 0));
  refresh();
  EXPECT_NE(pty.output().find("foot of the screen"), std::string::npos) << "a first draw without a size";

  pty.resize(30, 100);
  // The pseudo-terminal does not control this process, so the new size brings no SIGWINCH by
  // itself.
  raise(SIGWINCH);
  auto e = t.input()->poll(1000);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->kind, InputEvent::Kind::Redraw);
  EXPECT_EQ(t.display()->rows(), 30);
  t.stop();
}

TEST(Terminal, AQueryIsWrittenAndItsAnswerReadUntilWholeAndTheCellsPixelsAreKnown) {
  Env term("TERM", "xterm-256color");
  Pty pty(25, 80);
  pty.resize(25, 80, 800, 500);
  Terminal t(pty.slave, pty.slave);
  std::string error;
  ASSERT_TRUE(t.start(&error)) << error;
  // 800 pixels over 80 columns give 10, and 500 over 25 rows give 20.
  EXPECT_EQ(display().cell_pixels().width, 10);
  EXPECT_EQ(display().cell_pixels().height, 20);
  // The terminal answers in two pieces; the reading waits for the whole.
  std::thread terminal([&pty] {
    // Answers only once the query has been seen. Each round takes about 110 ms, as output() itself
    // pauses, and the count keeps a missing query from hanging the test.
    for (int i = 0; i < 200 && pty.output().find("?query") == std::string::npos; ++i) std::this_thread::sleep_for(10ms);
    pty.send("\x1b[?62;");
    std::this_thread::sleep_for(50ms);
    pty.send("4c");
  });
  // The first piece, ending in a semicolon, does not satisfy the predicate; with "4c" added the
  // answer ends in c and is whole.
  const std::string answer = display().ask("\x1b[?query", [](std::string_view a) { return a.ends_with("c"); }, 3000);
  terminal.join();
  EXPECT_EQ(answer, "\x1b[?62;4c");
  // A terminal that says nothing leaves an empty answer once the time is up.
  EXPECT_EQ(display().ask("\x1b[c", [](std::string_view a) { return !a.empty(); }, 100), "");
  t.stop();
}

}  // namespace
}  // namespace inv::rt

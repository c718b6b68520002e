/*
 * Plays a random user for the whole program, which asks for input through poll. A call to poll
 * first settles a run that has ended or a pause still going on, then looks at the screen, checks
 * budget and deadline, and hands out one event, either queued or drawn by weight. All chance comes
 * from one generator, so a repeated walk needs the same seed and the same sequence of calls.
 * start_run has to come before each program run; counts and findings add up over the runs. The
 * ring of last keys has a mutex and the progress time is atomic, so another thread may read these
 * two, while the other members have no such protection.
 */
#include "monkey/monkey_keys.h"

#include <iterator>
#include <tuple>

#include "platform/kit/help_context.h"
#include "platform/runtime/keyboard/keys.h"
#include "platform/runtime/screen/screen.h"
#include "platform/runtime/terminal/key_decoder.h"
#include "platform/runtime/text/normalization.h"
#include "platform/runtime/text/utf8.h"

namespace inv::test {

namespace {

using Kind = rt::InputEvent::Kind;

// A key of 0 is no key press: next_event returns it to ask for a pause, and poll keeps it from the
// program.
rt::InputEvent key_event(int k) {
  rt::InputEvent e;
  e.kind = Kind::Key;
  e.key = k;
  return e;
}

rt::InputEvent kind_event(Kind kind) {
  rt::InputEvent e;
  e.kind = kind;
  return e;
}

// These share one weight of 3, so each of the 15 comes with a weight of 0.2. Adding a key here
// makes the others rarer.
constexpr int SPECIALS[] = {keys::GREY_STAR,  keys::GREY_MINUS, keys::GREY_PLUS,      keys::CTRL_HOME,
                            keys::CTRL_END,   keys::CTRL_PGUP,  keys::CTRL_PGDN,      keys::CTRL_LEFT,
                            keys::CTRL_RIGHT, keys::CTRL_ESC,   keys::CTRL_BACKSPACE, keys::CTRL_PRTSC,
                            keys::ALT_EQUALS, keys::WHEEL_UP,   keys::WHEEL_DOWN};
// Four keys share the weight 12, 3 each, while the six jumps below share 5, about 0.8 each: the
// walk mostly goes step by step.
constexpr int MOVES[] = {keys::UP, keys::DOWN, keys::LEFT, keys::RIGHT};
constexpr int JUMPS[] = {keys::HOME, keys::END, keys::PGUP, keys::PGDN, keys::TAB, keys::SHIFT_TAB};

// What comes next, and how often: letters pick menu items and fill fields,
// Enter and Ins open and write, Esc (which backs out, and ends the program
// from the menu bar) comes seldom, so that the walk gets deep.
enum class Pick {
  Letter, Digit, Punctuation, Character, Paste, TerminalBytes, Enter, Move, Jump, Ins, Del, Backspace, Esc,
  CtrlEnter, Special, CtrlLetter, AltLetter, AltDigit, FKey, ModifiedFKey, Mouse, Break, Resize, Refused, End,
  Pause,
};
struct Weight {
  Pick pick;
  double weight;
};
// The weights are relative and need not add up to 100; here the sum is 104.45. A letter is thus
// drawn about 29 times in 100, and End about once in 2,100 draws, so a run can get far before it
// is told to end. The order of rows is free, but a Pick without a row here is never drawn, and a
// new one also needs a case in next_event.
constexpr Weight WEIGHTS[] = {
    {Pick::Letter, 30},  {Pick::Digit, 4},        {Pick::Punctuation, 3}, {Pick::Character, 4},
    {Pick::Paste, 0.6},  {Pick::TerminalBytes, 0.6},
    {Pick::Enter, 14},   {Pick::Move, 12},        {Pick::Jump, 5},        {Pick::Ins, 4},
    {Pick::Del, 2},      {Pick::Backspace, 3},    {Pick::Esc, 4},         {Pick::CtrlEnter, 2},
    {Pick::Special, 3},  {Pick::CtrlLetter, 1.5}, {Pick::AltLetter, 1.5}, {Pick::AltDigit, 0.5},
    {Pick::FKey, 2},     {Pick::ModifiedFKey, 1}, {Pick::Mouse, 4},       {Pick::Break, 0.4},
    {Pick::Resize, 0.5}, {Pick::Refused, 0.3},    {Pick::End, 0.05},      {Pick::Pause, 1.5},
};

// Index into WEIGHTS, each as often as its weight says.
std::discrete_distribution<int> pick_distribution() {
  std::vector<double> w;
  for (const Weight& x : WEIGHTS) w.push_back(x.weight);
  return std::discrete_distribution<int>(w.begin(), w.end());
}

// Characters beyond ASCII that text fields must take: accented letters and
// those of other scripts, wide ones, combining marks (typed alone they join
// the letter before), right-to-left letters, emoji and what builds emoji
// sequences (ZWJ, a skin tone, the emoji selector, regional indicators),
// and characters that show in no cell.
constexpr char32_t CHARACTERS[] = {
    U'é', U'Ü', U'ß', U'Ł', U'ř', U'ş', U'ő', U'€', U'Æ', U'ø', U'Ω', U'λ', U'Ж', U'я', U'東', U'京', U'한',
    U'ｶ', U'\u0301', U'\u0308', U'\u0323', U'\u20DD', U'א', U'ש', U'ل', U'م', U'\u200F', U'\U0001F600',
    U'\U0001F468', U'\u200D', U'\U0001F3FD', U'\uFE0F', U'\U0001F1E9', U'\U0001F1EA', U'\u00AD', U'\u3164',
    U'\uFFFD', U'\u00A0'};

// Bytes a terminal might send around text: pieces of UTF-8 cut short or
// overlong, stray continuation bytes, C1 controls, pastes begun and ended.
const std::string TERMINAL_PIECES[] = {"\xc3",        "\xa9",         "\xe6\x9d",     "\xf0\x9f\x98", "\xff",
                                       "\xc0\xaf",    "\xed\xa0\x80", "\xc2\x85",     "\x1b[200~",     "\x1b[201~",
                                       "\r\n",        "\t",           "a",            "東",             "e\xcc\x81",
                                       "\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9", "\x1b[A", "\x1b"};

struct KeyName {
  int key;
  const char* name;
};
// Names for the keys that describe cannot work out from their code. One that is missing here still
// gets a report, as "key" and its number.
constexpr KeyName KEY_NAMES[] = {
    {keys::ESC, "Esc"},
    {keys::ENTER, "Enter"},
    {keys::BACKSPACE, "Backspace"},
    {keys::TAB, "Tab"},
    {keys::GREY_STAR, "grey *"},
    {keys::HOME, "Home"},
    {keys::UP, "Up"},
    {keys::PGUP, "PgUp"},
    {keys::GREY_MINUS, "grey -"},
    {keys::LEFT, "Left"},
    {keys::RIGHT, "Right"},
    {keys::GREY_PLUS, "grey +"},
    {keys::END, "End"},
    {keys::DOWN, "Down"},
    {keys::PGDN, "PgDn"},
    {keys::INS, "Ins"},
    {keys::DEL, "Del"},
    {keys::SHIFT_TAB, "Shift+Tab"},
    {keys::CTRL_ESC, "Ctrl+Esc"},
    {keys::CTRL_ENTER, "Ctrl+Enter"},
    {keys::CTRL_BACKSPACE, "Ctrl+Backspace"},
    {keys::CTRL_PRTSC, "Ctrl+PrtSc"},
    {keys::CTRL_HOME, "Ctrl+Home"},
    {keys::CTRL_PGUP, "Ctrl+PgUp"},
    {keys::CTRL_LEFT, "Ctrl+Left"},
    {keys::CTRL_RIGHT, "Ctrl+Right"},
    {keys::CTRL_END, "Ctrl+End"},
    {keys::CTRL_PGDN, "Ctrl+PgDn"},
    {keys::ALT_EQUALS, "Alt+="},
    {keys::WHEEL_UP, "wheel up"},
    {keys::WHEEL_DOWN, "wheel down"},
};

}  // namespace

// Each kind but Key returns from the switch; a key goes on through tests that run from characters
// to named keys, letters with Ctrl or Alt, digits and F-keys, and the first match wins.
std::string describe(const rt::InputEvent& e) {
  switch (e.kind) {
    case Kind::Break:
      return "Ctrl-Break";
    case Kind::Terminate:
      return "order to end";
    case Kind::Refused:
      return "refused character";
    case Kind::Redraw:
      return "resize";
    case Kind::Suspend:
      return "Ctrl+Z";
    case Kind::Paste:
      return "paste of " + std::to_string(e.text.size()) + " bytes";
    case Kind::Mouse:
      return "mouse " + std::to_string(e.mouse.button) + (e.mouse.press ? " press" : " release") + " at " +
             std::to_string(e.mouse.row) + "," + std::to_string(e.mouse.col) + (e.mouse.shift ? " with Shift" : "");
    case Kind::Key:
      break;
  }
  int k = e.key;
  if (k >= 32 && k < 127) return std::string("'") + static_cast<char>(k) + "'";
  if (keys::is_printable(k)) {
    char code[16];
    // Characters beyond ASCII are given by code point, é as U+00E9, so that combining or invisible
    // ones can be told apart in the report. The longest result, U+ and eight hex digits, fits the
    // 16 bytes.
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(keys::char_of(k)));
    return code;
  }
  // The table is searched before the Ctrl and Alt letters, so a code listed there keeps its own
  // name even if a later test would match it too.
  for (const KeyName& n : KEY_NAMES)
    if (n.key == k) return n.name;
  if (keys::is_ctrl_letter(k)) return std::string("Ctrl+") + keys::letter_of(k);
  if (keys::is_alt_letter(k)) return std::string("Alt+") + keys::letter_of(k);
  if (k >= keys::alt_digit(0) && k <= keys::alt_digit(9)) return "Alt+" + std::to_string(k - keys::alt_digit(0));
  struct Fn {
    int base;
    const char* name;
  };
  // The base is the code for number 0, which is no key, hence the > and not >=. This relies on the
  // twelve codes of a row being consecutive: a code 3 above the Ctrl base gives "Ctrl+F3".
  for (Fn f : {Fn{keys::f(0), "F"}, Fn{keys::ctrl_f(0), "Ctrl+F"}, Fn{keys::alt_f(0), "Alt+F"},
               Fn{keys::shift_f(0), "Shift+F"}})
    if (k > f.base && k <= f.base + 12) return f.name + std::to_string(k - f.base);
  return "key " + std::to_string(k);
}

// kept_ gets its full size here, as note writes by index and does not append. The touch gives the
// watchdog a starting time before any run has begun.
MonkeyKeys::MonkeyKeys(uint64_t seed, long key_budget, Clock::time_point deadline)
    : seed_(seed), random_(seed), pick_(pick_distribution()), budget_(key_budget), deadline_(deadline), kept_(KEPT) {
  touch();
}

// Resets what belongs to a single run. given_, spent_, reached_ and stop_boxes_ stay, so budget
// and findings cover all runs together, and once spent_ is set a further run is told to end as
// well.
void MonkeyKeys::start_run(rt::FakeClock* clock) {
  clock_ = clock;
  ended_ = false;
  pause_left_ms_ = 0;
  stop_box_up_ = false;
  // A release or decoded key still queued from the last run must not reach the new one.
  pending_.clear();
  ++runs_;
  std::lock_guard lock(kept_mutex_);
  kept_[kept_next_++ % KEPT] = "-- run " + std::to_string(runs_) + " starts";
  touch();
}

// Puts one line into the ring, over the oldest once it is full. poll counts an event before noting
// it, so the first has number 1. The text is made before the lock is taken, which keeps the lock
// short.
void MonkeyKeys::note(const rt::InputEvent& e, int pause_ms) {
  std::string text = pause_ms ? "pause " + std::to_string(pause_ms) + " ms" : describe(e);
  std::lock_guard lock(kept_mutex_);
  // kept_next_ just grows, and the remainder gives the slot: with 200 slots the entry after number
  // 199 goes to slot 0 again.
  kept_[kept_next_++ % KEPT] = std::to_string(given_) + ": " + text;
}

std::string MonkeyKeys::last_keys() const {
  std::lock_guard lock(kept_mutex_);
  std::string out;
  // The next slot to be written holds the oldest entry, so reading starts there. After three
  // entries it starts at slot 3, passes over the empty ones up to 199, and ends with 0, 1 and 2.
  for (std::size_t i = 0; i < KEPT; ++i) {
    const std::string& k = kept_[(kept_next_ + i) % KEPT];
    if (!k.empty()) out += k + "\n";
  }
  return out;
}

// Called by poll before an event is chosen, so what it records is the state that the event will
// meet, the result of the keys before it.
void MonkeyKeys::look_at_screen() {
  const kit::HelpContext& now = kit::help_context();
  ++reached_[(now.procedure.empty() ? "(start)" : now.procedure) + (now.label.empty() ? "" : "/" + now.label)];
  // The opening quote is part of the pattern, so the text after the match is the reason itself.
  static const std::string STOP = "Program Stop  \"";
  bool up = false;
  for (int row = 1; row <= rt::SCREEN_ROWS && !up; ++row) {
    std::string line = rt::screen().text(row, 1, rt::SCREEN_COLS);
    auto at = line.find(STOP);
    if (at == std::string::npos) continue;
    up = true;
    std::string reason = line.substr(at + STOP.size());
    // A box that stays up over several keys is recorded once, and again only after a look that
    // found none. The test is for a reason that starts with Ctrl-Break and its closing quote, so a
    // longer reason that merely begins that way is still recorded.
    if (!stop_box_up_ && reason.rfind("Ctrl-Break\"", 0) != 0)
      stop_boxes_.push_back("after " + std::to_string(given_) + " keys: " + line.substr(at));
  }
  stop_box_up_ = up;
}

rt::InputEvent MonkeyKeys::mouse_event() {
  rt::InputEvent e;
  e.kind = Kind::Mouse;
  // Half the presses go where something is shown: buttons, menu items, rows.
  int row = 1, col = 1;
  // A screen of nothing but spaces leaves row and column at 1,1. Both count from 1.
  if (random_() % 2) {
    std::vector<std::pair<int, int>> shown;
    for (int r = 1; r <= rt::SCREEN_ROWS; ++r)
      for (int c = 1; c <= rt::SCREEN_COLS; ++c)
        if (rt::screen().at(r, c).ch != ' ') shown.emplace_back(r, c);
    if (!shown.empty()) std::tie(row, col) = shown[random_() % shown.size()];
  } else {
    row = 1 + static_cast<int>(random_() % rt::SCREEN_ROWS);
    col = 1 + static_cast<int>(random_() % rt::SCREEN_COLS);
  }
  int b = static_cast<int>(random_() % 10);
  e.mouse.row = row;
  e.mouse.col = col;
  // Of ten values, 0 to 7 give button 1, 8 gives button 2 and 9 gives button 3.
  e.mouse.button = b < 8 ? 1 : b == 8 ? 2 : 3;
  e.mouse.shift = random_() % 10 == 0;
  int how = static_cast<int>(random_() % 10);
  // how decides the gesture: 0 to 6 is a press with its release queued, 7 and 8 a press with no
  // release queued, 9 a release alone. The program thus meets unpaired events too.
  e.mouse.press = how != 9;
  if (how < 7) {
    // A click: the release follows at the same cell.
    rt::InputEvent release = e;
    release.mouse.press = false;
    pending_.push_back(release);
  }
  return e;
}

rt::InputEvent MonkeyKeys::next_event() {
  // Queued events go first and draw nothing from the distribution, so a click's release follows
  // its press directly and decoded bytes keep their order.
  if (!pending_.empty()) {
    rt::InputEvent e = pending_.front();
    pending_.erase(pending_.begin());
    return e;
  }
  // n must not be 0; the result is from 0 to n - 1.
  auto below = [this](std::size_t n) { return static_cast<int>(random_() % n); };
  auto pick = [&](const auto& list) { return list[below(std::size(list))]; };
  static const std::string PUNCTUATION = " .,-/'&()#:;!?+*=%$@_\"";
  switch (WEIGHTS[pick_(random_)].pick) {
    case Pick::Letter:
      return key_event((below(2) ? 'a' : 'A') + below(26));
    case Pick::Digit:
      return key_event('0' + below(10));
    case Pick::Punctuation:
      return key_event(static_cast<unsigned char>(PUNCTUATION[static_cast<std::size_t>(below(PUNCTUATION.size()))]));
    case Pick::Character:
      return key_event(keys::character(pick(CHARACTERS)));
    case Pick::Paste: {
      rt::InputEvent e = kind_event(Kind::Paste);
      std::string text;
      // 1 to 30 characters: a line break in one of ten, a small letter in four, and one from
      // CHARACTERS in five.
      for (int n = 1 + below(30); n > 0; --n) {
        const int what = below(10);
        if (what == 0)
          text += '\n';
        else if (what < 5)
          text += static_cast<char>('a' + below(26));
        else
          rt::text::append(text, pick(CHARACTERS));
      }
      // Pasted text comes as the key decoder gives it: well-formed, in NFC.
      e.text = rt::text::nfc(text);
      return e;
    }
    case Pick::TerminalBytes: {
      std::string bytes;
      // 1 to 8 pieces are joined before decoding, so neighbours can form something new: \xc3
      // followed by \xa9 is a well-formed é, while either one alone is not.
      for (int n = 1 + below(8); n > 0; --n) bytes += pick(TERMINAL_PIECES);
      std::vector<rt::InputEvent> events = rt::decode_keys(bytes);
      // Bytes that decode to nothing still have to give an event, and the lines below need at
      // least one in the list.
      if (events.empty()) return kind_event(Kind::Refused);
      pending_.insert(pending_.end(), events.begin() + 1, events.end());
      return events.front();
    }
    case Pick::Enter:
      return key_event(keys::ENTER);
    case Pick::Move:
      return key_event(pick(MOVES));
    case Pick::Jump:
      return key_event(pick(JUMPS));
    case Pick::Ins:
      return key_event(keys::INS);
    case Pick::Del:
      return key_event(keys::DEL);
    case Pick::Backspace:
      return key_event(keys::BACKSPACE);
    case Pick::Esc:
      return key_event(keys::ESC);
    case Pick::CtrlEnter:
      return key_event(keys::CTRL_ENTER);
    case Pick::Special:
      return key_event(pick(SPECIALS));
    case Pick::CtrlLetter:
      return key_event(keys::ctrl(static_cast<char>('A' + below(26))));
    case Pick::AltLetter:
      return key_event(keys::alt(static_cast<char>('A' + below(26))));
    case Pick::AltDigit:
      return key_event(keys::alt_digit(below(10)));
    case Pick::FKey:
      // The number starts at 1, as keys::f(0) is just the base that describe counts from.
      return key_event(keys::f(1 + below(12)));
    case Pick::ModifiedFKey: {
      int n = 1 + below(12);
      int m = below(3);
      return key_event(m == 0 ? keys::ctrl_f(n) : m == 1 ? keys::alt_f(n) : keys::shift_f(n));
    }
    case Pick::Mouse:
      return mouse_event();
    case Pick::Break:
      return kind_event(Kind::Break);
    case Pick::Resize:
      return kind_event(Kind::Redraw);
    case Pick::Refused:
      return kind_event(Kind::Refused);
    case Pick::End:
      return kind_event(Kind::Terminate);
    case Pick::Pause:
      break;
  }
  // Reached by Pause alone, as the other cases return.
  return key_event(0);
}

// Returns nothing when no key came within the timeout. Time passes on the run's fake clock and not
// in reality, so pauses cost the test no waiting. Calls that give nothing do not touch the
// progress time, so a program that keeps polling after its order to end looks stuck to the
// watchdog.
std::optional<rt::InputEvent> MonkeyKeys::poll(int timeout_ms) {
  if (ended_) {
    // The clock moves on even after the end, so that whatever the program waits for while closing
    // can run out.
    if (clock_ && timeout_ms > 0) clock_->advance_ms(timeout_ms);
    return std::nullopt;
  }
  if (pause_left_ms_ > 0) {
    if (timeout_ms == 0) return std::nullopt;
    // A pause is used up over several calls: 700 ms polled with a timeout of 300 passes as 300,
    // 300 and 100. A poll with timeout 0 finds no key and leaves the pause as it is.
    int step = std::min(timeout_ms, pause_left_ms_);
    pause_left_ms_ -= step;
    if (clock_) clock_->advance_ms(step);
    return std::nullopt;
  }
  // Keys typed ahead are there for a test half the time.
  if (timeout_ms == 0 && pending_.empty() && random_() % 2) return std::nullopt;
  look_at_screen();
  // The real clock is read just when given_ is a multiple of 64, the first call included. spent_
  // is not reset, so it ends later runs too.
  if (given_ >= budget_ || (given_ % 64 == 0 && Clock::now() >= deadline_)) spent_ = true;
  if (spent_) {
    ended_ = true;
    touch();
    // This order to end is noted but not counted in given_, so its line repeats the number of the
    // event before it.
    note(kind_event(Kind::Terminate), 0);
    return kind_event(Kind::Terminate);
  }
  rt::InputEvent e = next_event();
  ++given_;
  touch();
  if (e.kind == Kind::Key && e.key == 0) {  // a pause: no key for a while
    // 50 to 1549 ms. The pause has already been counted as one event of the budget.
    pause_left_ms_ = 50 + static_cast<int>(random_() % 1500);
    note(e, pause_left_ms_);
    // This goes one level deep at most: pause_left_ms_ is now above 0, so the call returns from
    // the pause branch.
    return poll(timeout_ms);
  }
  // An End drawn by chance finishes this run alone; spent_ stays as it is and the caller may start
  // another.
  if (e.kind == Kind::Terminate) ended_ = true;
  note(e, 0);
  return e;
}

}  // namespace inv::test

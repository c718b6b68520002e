#pragma once
// Terminal input bytes to the program's events: characters (UTF-8, an
// ill-formed sequence refused), control keys, escape sequences of the common
// terminals (xterm, vt220, rxvt, the Linux console, tmux) with xterm
// modifiers, the CSI u and modifyOtherKeys forms, SGR mouse reports with the
// wheel, and bracketed paste (ESC [200~ text ESC [201~) as one Paste event.
// Esc before a whole sequence is Alt held with that key, as rxvt and
// terminals set to "Meta sends Escape" send it. Unknown sequences are
// swallowed whole. A lone Esc stays pending until flush() says that nothing
// followed it in time.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/keyboard/input.h"

namespace inv::rt {

class KeyDecoder {
 public:
  struct Options {
    bool ctrl_h_is_backspace = false;  // the terminal's Backspace key sends ^H
    int screen_rows = 25, screen_cols = 80;  // mouse reports outside are dropped
  };
  // A paste keeps at most this many bytes; the rest is dropped (and refused).
  static constexpr std::size_t MAX_PASTE = 1 << 16;
  KeyDecoder() : KeyDecoder(Options{}) {}
  explicit KeyDecoder(Options options) : options_(options) {}

  // An exact escape sequence taken from the terminal's description; it wins
  // over the built-in reading of the same bytes.
  void add_sequence(std::string bytes, int key);

  void feed(std::string_view bytes);
  // A sequence is incomplete: more bytes or a flush() will finish it.
  bool pending() const { return state_ != State::Ground; }
  // A paste is being read: it may take longer to come than a key.
  bool in_paste() const { return state_ == State::Paste; }
  // Nothing more came in time: a lone Esc is the Esc key, ESC O is Alt+O, a
  // paste whose end did not come is what came of it, anything else
  // incomplete is dropped.
  void flush();

  std::optional<InputEvent> next();
  bool has_event() const { return !events_.empty(); }
  // Forgets every event not taken yet and any sequence begun.
  void discard();

 private:
  enum class State : uint8_t { Ground, Utf8, Escape, AltEscape, Csi, Ss3, LinuxF, MouseX10, Discard, Paste };
  void byte(unsigned char b);
  void ground(unsigned char b);
  void escape(unsigned char b);
  void alt_escape(unsigned char b);
  void csi(unsigned char b);
  void utf8(unsigned char b);
  void ss3(unsigned char b);
  void finish_csi(unsigned char final_byte);
  void finish_mouse(int code, int col, int row, bool press);
  void paste_byte(unsigned char b);
  void finish_paste();
  bool finish_known_sequence();
  void key(int k);
  void code(std::optional<int> k);
  void refused();
  void reset();

  Options options_;
  State state_ = State::Ground;
  std::string seq_;  // bytes of the sequence being read, from its ESC
  bool alt_ = false;  // an Esc came before the sequence's own
  char32_t utf8_value_ = 0;
  int utf8_left_ = 0, utf8_length_ = 0;
  std::string paste_;          // the bytes pasted so far, the end marker's start included
  bool paste_cut_ = false;     // bytes beyond MAX_PASTE were dropped
  int x10_button_ = 1;  // legacy mouse releases do not say which button
  std::deque<InputEvent> events_;
  std::map<std::string, int, std::less<>> known_;
};

// Every event of a byte string typed in one go, the pending Esc included.
std::vector<InputEvent> decode_keys(std::string_view bytes, KeyDecoder::Options options = {});

}  // namespace inv::rt

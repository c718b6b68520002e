/*
 * Turns the raw bytes a terminal sends into a queue of input events: keys, mouse clicks, wheel
 * notches, pastes and marks for refused input. feed() runs the bytes one by one through a state
 * machine whose state lasts between calls, so a sequence may arrive in pieces; next() hands the
 * events out in order. A lone Esc looks like the start of a sequence, so it stays pending until
 * another byte comes or flush() is called. reset() leads back to Ground and clears seq_ and alt_,
 * so handlers use or copy these first.
 */
#include "platform/runtime/terminal/key_decoder.h"

#include "platform/runtime/keyboard/keys.h"
#include "platform/runtime/terminal/key_tables.h"
#include "platform/runtime/text/cells.h"
#include "platform/runtime/text/normalization.h"
#include "platform/runtime/text/utf8.h"

namespace inv::rt {

namespace {

using terminal::Modifiers;

// Longer sequences are not keys: the rest is swallowed up to its final byte.
constexpr size_t MAX_SEQUENCE = 64;

// Bracketed paste: what the terminal sends around pasted text.
constexpr int PASTE_START = 200;
constexpr std::string_view PASTE_END = "\x1b[201~";

// Pasted text as a field can take it: well-formed, in NFC, line breaks as
// "\n" (CR LF and CR too), tabs as blanks, no other control character.
// Whether anything was left out.
bool clean_paste(std::string_view bytes, std::string& out) {
  bool dropped = false;
  std::string kept;
  for (std::size_t at = 0; at < bytes.size();) {
    const rt::text::Decoded d = rt::text::decode(bytes, at);
    const char32_t u = d.code_point;
    if (!d.valid) {
      dropped = true;
    } else if (u == '\r' || u == '\n') {
      // Steps over the LF of a CR LF, so that "a\r\nb" becomes "a\nb" with one line break.
      if (u == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n') ++at;
      kept += '\n';
    } else if (u == '\t') {
      kept += ' ';
    } else if (rt::text::is_control(u)) {
      dropped = true;
    } else {
      kept.append(bytes.substr(at, d.length));
    }
    at += d.length;
  }
  // Normalized as a whole at the end, since leaving out a character can bring a combining mark
  // next to its base.
  rt::text::nfc_into(out, kept);
  return dropped;
}

bool is_parameter(unsigned char b) { return b >= 0x30 && b <= 0x3f; }
bool is_intermediate(unsigned char b) { return b >= 0x20 && b <= 0x2f; }
bool is_final(unsigned char b) { return b >= 0x40 && b <= 0x7e; }

struct CsiParts {
  char marker = 0;  // < = > ? before the parameters
  bool intermediates = false;
  std::vector<int> params;  // 0 where a parameter is left out
  // A 0 counts as left out: param(1, 1) gives 1 for "3" as well as for "3;0".
  int param(size_t i, int fallback) const { return i < params.size() && params[i] ? params[i] : fallback; }
};

// body: the bytes between the introducer and the final byte. Sub-parameters
// (kitty's "5:1") keep their first part.
CsiParts parse_parameters(std::string_view body) {
  CsiParts parts;
  size_t i = 0;
  if (!body.empty() && body[0] >= '<' && body[0] <= '?') parts.marker = body[i++];
  int value = 0;
  bool in_sub = false, any = false;
  for (; i < body.size(); ++i) {
    char c = body[i];
    if (c >= '0' && c <= '9') {
      // Digits past a million are ignored, so the value stays below ten million and cannot
      // overflow.
      if (!in_sub && value < 1'000'000) value = value * 10 + (c - '0');
      any = true;
    } else if (c == ':') {
      in_sub = true;
    } else if (c == ';') {
      parts.params.push_back(value);
      value = 0;
      in_sub = false;
      any = true;
    } else if (is_intermediate(static_cast<unsigned char>(c))) {
      parts.intermediates = true;
    }
  }
  // An empty body gives no parameters at all, while "1;" gives two, 1 and 0.
  if (any) parts.params.push_back(value);
  return parts;
}

// A key read from a sequence, with the Alt of an Esc before it.
int sequence_key(int k, bool alt, Modifiers m = {}) {
  if (alt) m.alt = true;
  return terminal::with_modifiers(k, m);
}

}  // namespace

// Known sequences are looked up only once a CSI or SS3 sequence is complete, so others are not
// stored. Adding the same bytes again replaces the key.
void KeyDecoder::add_sequence(std::string bytes, int key) {
  if (bytes.size() >= 3 && bytes[0] == '\x1b' && (bytes[1] == '[' || bytes[1] == 'O')) known_[std::move(bytes)] = key;
}

void KeyDecoder::feed(std::string_view bytes) {
  for (char c : bytes) byte(static_cast<unsigned char>(c));
}

std::optional<InputEvent> KeyDecoder::next() {
  if (events_.empty()) return std::nullopt;
  InputEvent e = events_.front();
  events_.pop_front();
  return e;
}

// Also drops a half-read sequence or paste. The known sequences stay.
void KeyDecoder::discard() {
  events_.clear();
  paste_.clear();
  paste_cut_ = false;
  reset();
}

void KeyDecoder::reset() {
  state_ = State::Ground;
  seq_.clear();
  alt_ = false;
}

void KeyDecoder::key(int k) {
  InputEvent e;
  e.kind = InputEvent::Kind::Key;
  e.key = k;
  events_.push_back(e);
}

void KeyDecoder::refused() {
  InputEvent e;
  e.kind = InputEvent::Kind::Refused;
  events_.push_back(e);
}

// The tables return some special values in place of keys; these become events of their own kind.
// An empty result adds nothing.
void KeyDecoder::code(std::optional<int> k) {
  if (!k) return;
  if (*k == terminal::BREAK_KEY) {
    InputEvent e;
    e.kind = InputEvent::Kind::Break;
    events_.push_back(e);
  } else if (*k == terminal::REFUSED_KEY) {
    refused();
  } else if (*k == terminal::SUSPEND_KEY) {
    InputEvent e;
    e.kind = InputEvent::Kind::Suspend;
    events_.push_back(e);
  } else {
    key(*k);
  }
}

void KeyDecoder::byte(unsigned char b) {
  switch (state_) {
    case State::Ground: ground(b); return;
    case State::Utf8: utf8(b); return;
    case State::Escape: escape(b); return;
    case State::AltEscape: alt_escape(b); return;
    case State::Csi: csi(b); return;
    case State::Ss3: ss3(b); return;
    case State::LinuxF: {
      bool alt = alt_;
      reset();
      // The Linux console sends ESC [ [ A to E for F1 to F5. Any other byte ends the sequence
      // without a key.
      if (b >= 'A' && b <= 'E') key(sequence_key(keys::f(b - 'A' + 1), alt));
      return;
    }
    case State::MouseX10:
      // Three raw bytes follow ESC [ M, for button, column and row, each sent with 32 added:
      // column 1 arrives as 33. They are collected whatever their value, so seq_ is complete at 6
      // bytes.
      seq_ += static_cast<char>(b);
      if (seq_.size() == 6) {
        int cb = static_cast<unsigned char>(seq_[3]) - 32;
        int col = static_cast<unsigned char>(seq_[4]) - 32;
        int row = static_cast<unsigned char>(seq_[5]) - 32;
        if (alt_) key(keys::ESC);
        reset();
        if ((cb & 3) == 3) {
          // A release here does not say which button went up, so the last one pressed is put in,
          // as its terminal code. After a right click (x10_button_ 2) a code of 3 becomes 2; the
          // modifier bits are kept.
          finish_mouse((cb & ~3) | (x10_button_ == 3 ? 1 : x10_button_ == 2 ? 2 : 0), col, row, false);
        } else {
          finish_mouse(cb, col, row, true);
        }
      }
      return;
    case State::Paste: paste_byte(b); return;
    case State::Discard:
      // A byte that cannot belong to a sequence ends the swallowing and is decoded afresh.
      if (is_final(b)) {
        reset();
      } else if (!is_parameter(b) && !is_intermediate(b)) {
        reset();
        byte(b);
      }
      return;
  }
}

void KeyDecoder::ground(unsigned char b) {
  if (b == 0x1b) {
    state_ = State::Escape;
    seq_.assign(1, '\x1b');
  } else if (b < 0x20 || b == 0x7f) {
    code(terminal::control_byte_key(b, options_.ctrl_h_is_backspace));
  } else if (b < 0x80) {
    key(b);
  } else if ((b & 0xe0) == 0xc0) {
    // The lead byte gives the top bits and the number of bytes still to come. E2 82 AC starts as 2
    // with two to go, becomes 0x82 and ends as 0x20AC.
    state_ = State::Utf8, utf8_value_ = b & 0x1f, utf8_left_ = utf8_length_ = 1;
  } else if ((b & 0xf0) == 0xe0) {
    state_ = State::Utf8, utf8_value_ = b & 0x0f, utf8_left_ = utf8_length_ = 2;
  } else if ((b & 0xf8) == 0xf0) {
    state_ = State::Utf8, utf8_value_ = b & 0x07, utf8_left_ = utf8_length_ = 3;
  } else {
    // A continuation byte without a lead byte, or F8 and above.
    refused();
  }
}

void KeyDecoder::utf8(unsigned char b) {
  // The character was cut short. The byte that broke it is decoded from the start, so an Esc or a
  // letter there is not lost.
  if ((b & 0xc0) != 0x80) {
    refused();
    reset();
    byte(b);
    return;
  }
  utf8_value_ = (utf8_value_ << 6) | (b & 0x3f);
  if (--utf8_left_ > 0) return;
  reset();
  // The shortest form only: no overlong form, no surrogate, nothing past U+10FFFF.
  static constexpr char32_t LOWEST[] = {0, 0x80, 0x800, 0x10000};
  const int k = keys::character(utf8_value_);
  if (utf8_value_ < LOWEST[utf8_length_] || !keys::is_printable(k)) {
    refused();  // a C1 control too
    return;
  }
  key(k);
}

void KeyDecoder::paste_byte(unsigned char b) {
  // Past the most a paste keeps, the last bytes are still kept to see its end by.
  if (paste_.size() >= MAX_PASTE + PASTE_END.size()) {
    // The first MAX_PASTE bytes stay and the rest slides along, so the tail is the latest bytes
    // and the end mark can be recognized however long the paste is.
    paste_.erase(MAX_PASTE, 1);
    paste_cut_ = true;
  }
  paste_ += static_cast<char>(b);
  if (std::string_view(paste_).ends_with(PASTE_END)) finish_paste();
}

void KeyDecoder::finish_paste() {
  if (std::string_view(paste_).ends_with(PASTE_END)) paste_.resize(paste_.size() - PASTE_END.size());
  // Reached when flush() ends a paste that had no end mark: the tail kept for finding the mark may
  // then still be there.
  if (paste_.size() > MAX_PASTE) {
    paste_.resize(MAX_PASTE);
    paste_cut_ = true;
  }
  InputEvent e;
  e.kind = InputEvent::Kind::Paste;
  const bool dropped = clean_paste(paste_, e.text);
  // The text comes before the refusal, so what could be kept is delivered even if a part was left
  // out.
  if (!e.text.empty()) events_.push_back(std::move(e));
  if (dropped || paste_cut_) refused();
  paste_.clear();
  paste_cut_ = false;
  reset();
}

void KeyDecoder::escape(unsigned char b) {
  if (b == '[') {
    state_ = State::Csi;
    seq_ += '[';
  } else if (b == 'O') {
    state_ = State::Ss3;
    seq_ += 'O';
  } else if (b == 0x1b) {
    state_ = State::AltEscape;  // Esc and a sequence, or Esc typed twice
  } else if (b >= 0x80) {
    // Esc followed by a non-ASCII character gives two events, the Esc key and then the character.
    key(keys::ESC);
    reset();
    ground(b);
  } else {
    reset();
    code(terminal::alt_key(b));
  }
}

void KeyDecoder::alt_escape(unsigned char b) {
  if (b == '[' || b == 'O') {
    // The second Esc was not added to seq_, which therefore reads as it would without Alt; the
    // known sequences and the length checks work unchanged. alt_ remembers the extra Esc.
    state_ = b == '[' ? State::Csi : State::Ss3;
    seq_ += static_cast<char>(b);
    alt_ = true;
    return;
  }
  // Not a sequence: the first Esc was a key of its own.
  key(keys::ESC);
  // The second Esc is now the pending one and may itself begin a sequence, so three in a row leave
  // two pending.
  state_ = State::Escape;
  escape(b);
}

void KeyDecoder::csi(unsigned char b) {
  seq_ += static_cast<char>(b);
  // A third byte of '[' or 'M' leads to a form with its own layout. Both are final bytes, so they
  // have to be tested before the general case.
  if (seq_.size() == 3 && b == '[') {
    state_ = State::LinuxF;
  } else if (seq_.size() == 3 && b == 'M') {
    state_ = State::MouseX10;
  } else if (b == '$' || is_final(b)) {
    // rxvt ends Shift+key sequences with '$', which would otherwise be an intermediate.
    finish_csi(b);
  } else if (is_parameter(b) || is_intermediate(b)) {
    if (seq_.size() > MAX_SEQUENCE) state_ = State::Discard;
  } else {
    seq_.pop_back();
    reset();
    // A control or non-ASCII byte breaks off the sequence, which gives no key, and is decoded on
    // its own.
    byte(b);
  }
}

void KeyDecoder::ss3(unsigned char b) {
  seq_ += static_cast<char>(b);
  if ((b >= '0' && b <= '9') || b == ';') {
    if (seq_.size() > MAX_SEQUENCE) state_ = State::Discard;
    return;
  }
  if (!is_final(b)) {
    seq_.pop_back();
    reset();
    byte(b);
    return;
  }
  if (!finish_known_sequence()) {
    CsiParts parts = parse_parameters(std::string_view(seq_).substr(2, seq_.size() - 3));
    // The modifier is the last parameter, so ESC O 5 P and ESC O 1 ; 5 P both give 5; with none it
    // is 1.
    int modifier = parts.params.empty() ? 1 : parts.params.back();
    if (auto k = terminal::final_key(static_cast<char>(b), true))
      key(sequence_key(*k, alt_, Modifiers::from_parameter(modifier)));
  }
  reset();
}

// Needs the whole sequence in seq_, so it has to run before reset(). Sequences added by the caller
// thus win over the built-in tables.
bool KeyDecoder::finish_known_sequence() {
  auto it = known_.find(seq_);
  if (it == known_.end()) return false;
  key(sequence_key(it->second, alt_));
  return true;
}

void KeyDecoder::finish_csi(unsigned char final_byte) {
  if (finish_known_sequence()) {
    reset();
    return;
  }
  std::string_view body = std::string_view(seq_).substr(2, seq_.size() - 3);
  // body points into seq_, so it is parsed before reset() clears that.
  CsiParts p = parse_parameters(body);
  bool alt = alt_;
  reset();
  if (p.marker == '<' && (final_byte == 'M' || final_byte == 'm')) {
    if (alt) key(keys::ESC);  // Esc, then a click: not a key with Alt
    if (p.params.size() == 3) finish_mouse(p.params[0], p.params[1], p.params[2], final_byte == 'M');
    return;
  }
  // Sequences with another marker or with intermediates, such as ESC [ ? 1 ; 2 c, are not taken as
  // keys.
  if (p.marker || (p.intermediates && final_byte != '$')) return;
  Modifiers m = Modifiers::from_parameter(p.param(1, 1));
  if (alt) m.alt = true;
  switch (final_byte) {
    case '~':
      if (p.param(0, 0) == PASTE_START && p.params.size() == 1) {
        state_ = State::Paste;
        // Set after reset(), so that the bytes from here on go to paste_byte() until the end mark.
        paste_.clear();
        paste_cut_ = false;
      } else if (p.param(0, 0) == 27 && p.params.size() >= 3) {
        // In this form the second parameter holds the modifiers and the third the code point.
        code(terminal::code_point_key(static_cast<char32_t>(p.params[2]), m));
      } else if (auto k = terminal::tilde_key(p.param(0, 0))) {
        key(terminal::with_modifiers(*k, m));
      }
      return;
    case 'u':
      code(terminal::code_point_key(static_cast<char32_t>(p.param(0, 0)), m));
      return;
    case '^':
    case '$':
    case '@':
      if (auto k = terminal::tilde_key(p.param(0, 0))) {
        Modifiers rxvt;
        // The final byte is the modifier here: '^' is Ctrl, '$' Shift and '@' both.
        rxvt.ctrl = final_byte != '$';
        rxvt.shift = final_byte != '^';
        key(sequence_key(*k, alt, rxvt));
      }
      return;
    default:
      if (auto k = terminal::final_key(static_cast<char>(final_byte), false)) key(terminal::with_modifiers(*k, m));
      return;
  }
}

void KeyDecoder::finish_mouse(int code, int col, int row, bool press) {
  if (code & (32 | 128)) return;  // motion, the extra buttons
  // Positions are 1-based; a report from outside the screen is dropped.
  if (row < 1 || col < 1 || row > options_.screen_rows || col > options_.screen_cols) return;
  if (code & 64) {
    // The wheel: 64 up, 65 down, one report per notch (66 and 67 are sideways).
    if (!press || (code & 3) > 1) return;
    InputEvent e;
    e.kind = InputEvent::Kind::Mouse;
    e.mouse.row = row;
    e.mouse.col = col;
    e.mouse.press = false;
    e.mouse.wheel = (code & 1) ? 1 : -1;
    events_.push_back(e);
    return;
  }
  static constexpr int BUTTONS[4] = {1, 3, 2, 0};  // terminal order: left, middle, right
  int button = BUTTONS[code & 3];
  if (!button) return;
  // Kept for the older reports, whose release does not name its button.
  if (press) x10_button_ = button;
  InputEvent e;
  e.kind = InputEvent::Kind::Mouse;
  e.mouse.row = row;
  e.mouse.col = col;
  e.mouse.button = button;
  e.mouse.press = press;
  e.mouse.shift = code & 4;
  events_.push_back(e);
}

// Settles what is pending when no more bytes are expected: a lone Esc is the Esc key, Esc O is
// Alt+O, and an unfinished character is refused. An open paste is delivered as far as it came.
// Other unfinished sequences are dropped.
void KeyDecoder::flush() {
  if (state_ == State::Escape) {
    key(keys::ESC);
  } else if (state_ == State::AltEscape) {
    key(keys::ESC);
    key(keys::ESC);
  } else if (state_ == State::Ss3 && seq_.size() == 2) {
    if (alt_) key(keys::ESC);
    key(keys::alt('O'));
  } else if (state_ == State::Utf8) {
    refused();
  } else if (state_ == State::Paste) {
    finish_paste();
  }
  reset();
}

// Decodes a complete input in one go; the flush makes an Esc at its very end count as a key.
std::vector<InputEvent> decode_keys(std::string_view bytes, KeyDecoder::Options options) {
  KeyDecoder d(options);
  d.feed(bytes);
  d.flush();
  std::vector<InputEvent> out;
  while (auto e = d.next()) out.push_back(*e);
  return out;
}

}  // namespace inv::rt

/*
 * Translates the numbers, final letters and bytes of terminal key reports into the program's key
 * codes. Reports with a number or final letter give a base key from a table, and with_modifiers
 * then turns it into the key with modifiers held. code_point_key does the whole step for reports
 * that carry a character code, using with_modifiers for named keys and alt_key for Alt with a
 * character. Nothing here keeps state, and an empty result means that no key fits.
 */
#include "platform/runtime/terminal/key_tables.h"

#include <array>

#include "platform/runtime/keyboard/keys.h"

namespace inv::rt::terminal {

namespace {

struct Entry {
  int from, to;
};

// The numbering has gaps, so F keys are listed rather than computed: 15 is F5 but 17 is F6. An
// unlisted number such as 16 comes back empty.
constexpr std::array<Entry, 20> TILDE = {{
    {1, keys::HOME},   {2, keys::INS},    {3, keys::DEL},    {4, keys::END},    {5, keys::PGUP},
    {6, keys::PGDN},   {7, keys::HOME},   {8, keys::END},    {11, keys::f(1)},  {12, keys::f(2)},
    {13, keys::f(3)},  {14, keys::f(4)},  {15, keys::f(5)},  {17, keys::f(6)},  {18, keys::f(7)},
    {19, keys::f(8)},  {20, keys::f(9)},  {21, keys::f(10)}, {23, keys::f(11)}, {24, keys::f(12)},
}};

// Finals shared by CSI and SS3.
constexpr std::array<Entry, 11> CURSOR_FINALS = {{
    {'A', keys::UP},
    {'B', keys::DOWN},
    {'C', keys::RIGHT},
    {'D', keys::LEFT},
    {'H', keys::HOME},
    {'F', keys::END},
    {'P', keys::f(1)},
    {'Q', keys::f(2)},
    {'R', keys::f(3)},
    {'S', keys::f(4)},
    {'Z', keys::SHIFT_TAB},
}};

// SS3 only: the application keypad (DECKPAM) and rxvt's Ctrl+arrows.
constexpr std::array<Entry, 23> KEYPAD_FINALS = {{
    {'k', keys::GREY_PLUS}, {'m', keys::GREY_MINUS}, {'j', keys::GREY_STAR}, {'o', '/'},
    {'M', keys::ENTER},     {'n', '.'},              {'l', ','},             {'X', '='},
    {'p', '0'},             {'q', '1'},              {'r', '2'},             {'s', '3'},
    {'t', '4'},             {'u', '5'},              {'v', '6'},             {'w', '7'},
    {'x', '8'},             {'y', '9'},              {'a', keys::UP},        {'b', keys::DOWN},
    {'c', keys::CTRL_RIGHT}, {'d', keys::CTRL_LEFT}, {'I', keys::TAB},
}};

// Here from is itself a key code. Keys without an entry, such as the Up arrow, keep their plain
// code in with_modifiers.
constexpr std::array<Entry, 9> CTRL_KEYS = {{
    {keys::HOME, keys::CTRL_HOME},
    {keys::END, keys::CTRL_END},
    {keys::PGUP, keys::CTRL_PGUP},
    {keys::PGDN, keys::CTRL_PGDN},
    {keys::LEFT, keys::CTRL_LEFT},
    {keys::RIGHT, keys::CTRL_RIGHT},
    {keys::ENTER, keys::CTRL_ENTER},
    {keys::ESC, keys::CTRL_ESC},
    {keys::BACKSPACE, keys::CTRL_BACKSPACE},
}};

// Keypad keys of the CSI u protocol (kitty numbering).
constexpr char32_t KITTY_FUNCTIONAL_FIRST = 57344, KITTY_FUNCTIONAL_LAST = 57454;
// The digits take 57399 to 57408, right before KP_DECIMAL. All of these lie inside the functional
// range above, so code_point_key must test them before it rejects that range.
constexpr char32_t KP_0 = 57399, KP_DECIMAL = 57409, KP_DIVIDE = 57410, KP_MULTIPLY = 57411,
                   KP_SUBTRACT = 57412, KP_ADD = 57413, KP_ENTER = 57414, KP_EQUAL = 57415;

template <size_t N>
std::optional<int> look_up(const std::array<Entry, N>& table, int from) {
  for (const Entry& e : table)
    if (e.from == from) return e.to;
  return std::nullopt;
}

bool is_function_key(int key) { return key >= keys::f(1) && key <= keys::f(12); }

}  // namespace

// Parameter 6 gives bits 5, which is Shift and Ctrl; parameter 9 gives bits 8, which is Alt.
// Higher bits are ignored.
Modifiers Modifiers::from_parameter(int parameter) {
  Modifiers m;
  if (parameter < 2) return m;
  int bits = parameter - 1;
  m.shift = bits & 1;
  m.alt = (bits & 2) || (bits & 8);  // Meta counts as Alt
  m.ctrl = bits & 4;
  return m;
}

std::optional<int> tilde_key(int number) { return look_up(TILDE, number); }

std::optional<int> final_key(char final_byte, bool ss3) {
  // The ss3 flag matters only for finals not found here: 'M' is Enter after SS3 but empty after
  // CSI.
  if (auto k = look_up(CURSOR_FINALS, final_byte)) return k;
  if (ss3) return look_up(KEYPAD_FINALS, final_byte);
  return std::nullopt;
}

int with_modifiers(int key, Modifiers m) {
  if (is_function_key(key)) {
    // Relies on the F key codes being consecutive. Only one modifier can be expressed, and Ctrl
    // wins over Alt and Alt over Shift, so Ctrl+Shift+F5 becomes Ctrl+F5.
    int n = key - keys::f(0);
    if (m.ctrl) return keys::ctrl_f(n);
    if (m.alt) return keys::alt_f(n);
    if (m.shift) return keys::shift_f(n);
    return key;
  }
  // Alt stands in for Ctrl where desktops take the Ctrl form (Ctrl+PgUp switches tabs).
  if (m.ctrl || m.alt) {
    if (auto k = look_up(CTRL_KEYS, key)) return *k;
  }
  // Tab has no entry in CTRL_KEYS, so Ctrl+Shift+Tab also ends here as Shift+Tab.
  if (m.shift && key == keys::TAB) return keys::SHIFT_TAB;
  return key;
}

std::optional<int> code_point_key(char32_t cp, Modifiers m) {
  switch (cp) {
    case 9: return with_modifiers(keys::TAB, m);
    case 13: return with_modifiers(keys::ENTER, m);
    case 27: return with_modifiers(keys::ESC, m);
    case 8:
    case 127: return with_modifiers(keys::BACKSPACE, m);
    case KP_MULTIPLY: return keys::GREY_STAR;
    case KP_SUBTRACT: return keys::GREY_MINUS;
    case KP_ADD: return keys::GREY_PLUS;
    case KP_ENTER: return with_modifiers(keys::ENTER, m);
    case KP_DIVIDE: return '/';
    case KP_DECIMAL: return '.';
    case KP_EQUAL: return '=';
    default: break;
  }
  // 57402 gives '3'. Modifiers held with a keypad digit are ignored.
  if (cp >= KP_0 && cp < KP_0 + 10) return static_cast<int>('0' + (cp - KP_0));
  // The CSI u protocol's other keys without a character (F13 and up, the
  // media keys, the modifiers alone) are numbered in the private use area.
  if (cp >= KITTY_FUNCTIONAL_FIRST && cp <= KITTY_FUNCTIONAL_LAST) return std::nullopt;
  bool letter = (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z');
  // Ctrl is tested before Alt, so Ctrl+Alt+A is read as Ctrl+A.
  if (m.ctrl) {
    if (!letter) return std::nullopt;
    if (keys::upper_letter(static_cast<char>(cp)) == 'C') return BREAK_KEY;
    if (keys::upper_letter(static_cast<char>(cp)) == 'Z') return SUSPEND_KEY;
    return keys::ctrl(static_cast<char>(cp));
  }
  if (m.alt) {
    // The limit must come before the cast to a byte: U+0161 would otherwise shrink to 0x61 and
    // pass for Alt+A.
    if (cp < 128) return alt_key(static_cast<unsigned char>(cp));
    return std::nullopt;
  }
  if (letter && m.shift) return keys::upper_letter(static_cast<char>(cp));
  if (cp < 32 || cp == 127) return std::nullopt;
  const int k = keys::character(cp);
  // A typed character the program cannot show is reported as refused instead of empty, so a caller
  // can tell it from a key without a use.
  return keys::is_printable(k) ? k : REFUSED_KEY;
}

std::optional<int> control_byte_key(unsigned char byte, bool ctrl_h_is_backspace) {
  switch (byte) {
    case 3: return BREAK_KEY;
    case 26: return SUSPEND_KEY;
    case 8: return ctrl_h_is_backspace ? keys::BACKSPACE : keys::CTRL_BACKSPACE;
    case 9: return keys::TAB;
    case 13: return keys::ENTER;
    case 27: return keys::ESC;
    case 127: return keys::BACKSPACE;
    default: break;
  }
  // Byte 1 is Ctrl+A and byte 26 would be Ctrl+Z. The switch has to come first, because Break,
  // Suspend, Tab, Enter and ^H fall in the same range. 0 and 28 to 31 give nothing.
  if (byte >= 1 && byte <= 26) return keys::ctrl(static_cast<char>('A' + byte - 1));
  return std::nullopt;
}

std::optional<int> alt_key(unsigned char byte) {
  if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z')) return keys::alt(static_cast<char>(byte));
  if (byte >= '0' && byte <= '9') return keys::alt_digit(byte - '0');
  switch (byte) {
    case '=': return keys::ALT_EQUALS;
    case '\r': return keys::CTRL_ENTER;
    case '\b':
    case 0x7f: return keys::CTRL_BACKSPACE;
    default: return std::nullopt;
  }
}

}  // namespace inv::rt::terminal

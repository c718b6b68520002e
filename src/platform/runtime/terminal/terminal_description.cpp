/*
 * Fills a TerminalDescription from the terminfo entry that TERM names. setupterm loads the entry
 * into state kept by the curses library, and the tigetstr, tigetnum and tigetflag lookups read it
 * from there, so they must come after it. A string the entry lacks leaves the default already in
 * the struct. The result is built in a local value and moved to the caller at the end, so a failed
 * read leaves *out as it was and sets the error message.
 */
#include "platform/runtime/terminal/terminal_description.h"

#include <curses.h>
#include <term.h>
#undef bell  // a terminfo name that would hide TerminalControls::bell

#include <cstdlib>
#include <string_view>

#include "platform/runtime/keyboard/keys.h"

namespace inv::rt {

namespace {

// tigetstr answers null for a string the entry lacks and -1 for a name that is no string
// capability; both take the fallback.
std::string string_capability(const char* name, std::string fallback) {
  char* s = tigetstr(const_cast<char*>(name));
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return fallback;
  return s;
}

bool has_string(const char* name) {
  char* s = tigetstr(const_cast<char*>(name));
  return s != nullptr && s != reinterpret_cast<char*>(-1);
}

struct KeyCapability {
  const char* name;
  int key;
};

constexpr KeyCapability KEY_CAPABILITIES[] = {
    {"kf1", keys::f(1)},   {"kf2", keys::f(2)},     {"kf3", keys::f(3)},   {"kf4", keys::f(4)},
    {"kf5", keys::f(5)},   {"kf6", keys::f(6)},     {"kf7", keys::f(7)},   {"kf8", keys::f(8)},
    {"kf9", keys::f(9)},   {"kf10", keys::f(10)},   {"kf11", keys::f(11)}, {"kf12", keys::f(12)},
    {"khome", keys::HOME}, {"kend", keys::END},     {"kpp", keys::PGUP},   {"knp", keys::PGDN},
    {"kich1", keys::INS},  {"kdch1", keys::DEL},    {"kcuu1", keys::UP},   {"kcud1", keys::DOWN},
    {"kcub1", keys::LEFT}, {"kcuf1", keys::RIGHT},  {"kcbt", keys::SHIFT_TAB},
};

}  // namespace

bool read_terminal_description(int fd, TerminalDescription* out, std::string* error) {
  const char* term = std::getenv("TERM");
  int status = 0;
  if (term == nullptr || *term == '\0') {
    *error = "inv cannot tell what terminal this is: TERM is not set.";
    return false;
  }
  // Passing a status pointer makes setupterm return on failure instead of ending the program.
  // Status 0 means that there is no usable entry for this TERM; other failures are reported as
  // missing descriptions.
  if (setupterm(nullptr, fd, &status) != OK) {
    *error = status == 0 ? std::string("inv does not know the terminal type \"") + term +
                               "\"; set TERM to a known one, such as xterm-256color."
                         : std::string("inv cannot find the terminal descriptions (terminfo).");
    return false;
  }
  // cup is just tested, not kept: TerminalDisplay writes its own cursor addressing.
  if (!has_string("cup")) {
    *error = std::string("inv needs a terminal that can place the cursor, and \"") + term +
             "\" cannot; set TERM to the terminal in use, such as xterm-256color.";
    return false;
  }
  TerminalDescription d;
  TerminalControls& c = d.controls;
  c.hide_cursor = string_capability("civis", c.hide_cursor);
  c.show_cursor = string_capability("cnorm", c.show_cursor);
  c.bell = string_capability("bel", c.bell);
  // An absent number comes back negative and is stored as 0, which the display treats as fewer
  // than 16 colours.
  int colours = tigetnum(const_cast<char*>("colors"));
  c.colours = colours > 0 ? colours : 0;

  // The Linux console has no cursor shapes of this kind; others take DECSCUSR.
  std::string_view term_name = term;
  bool linux_console = term_name.starts_with("linux");
  if (has_string("Ss")) {
    // tiparm reuses its result buffer, so each result is copied into a string before the next
    // call.
    std::string ss = string_capability("Ss", "");
    c.line_cursor = tiparm(ss.c_str(), 3);
    c.block_cursor = tiparm(ss.c_str(), 1);
    // Shape 0 is the one the user set up; the descriptions' Se is often a
    // steady block, which is not what the user had.
    d.reset_cursor_shape = tiparm(ss.c_str(), 0);
  } else if (linux_console) {
    // With empty strings the display writes nothing when the shape changes.
    c.line_cursor = c.block_cursor = d.reset_cursor_shape = "";
  }

  d.enter_screen = string_capability("smcup", d.enter_screen);
  d.leave_screen = string_capability("rmcup", d.leave_screen);
  d.wrap_off = string_capability("rmam", d.wrap_off);
  d.wrap_on = string_capability("smam", d.wrap_on);
  d.keypad_on = string_capability("smkx", d.keypad_on);
  d.keypad_off = string_capability("rmkx", d.keypad_off);
  d.normal_cursor = c.show_cursor;

  bool settable = tigetflag(const_cast<char*>("ccc")) > 0 && has_string("initc");
  const char* colorterm = std::getenv("COLORTERM");
  d.mode = choose_colour_mode(settable, c.colours, colorterm ? colorterm : "");
  // The user's choice replaces the derived mode. An empty value counts as not set, but an unknown
  // name fails the whole read.
  if (const char* forced = std::getenv("INV_COLOURS"); forced != nullptr && *forced != '\0') {
    auto mode = colour_mode_named(forced);
    if (!mode) {
      *error = std::string("INV_COLOURS is \"") + forced + "\"; it must be one of direct, palette, 256, 16, 8, mono.";
      return false;
    }
    d.mode = *mode;
  }
  if (d.mode == ColourMode::Palette) {
    // initc takes components from 0 to 1000, so 63 becomes 1000 and 32 becomes 507. The string is
    // captured by value because the function outlives this call. When the colours are not
    // settable, set_colour stays empty and the TerminalDisplay constructor supplies osc4.
    if (settable) {
      std::string initc = string_capability("initc", "");
      c.set_colour = [initc](int index, Rgb rgb) {
        return std::string(tiparm(initc.c_str(), index, rgb.r * 1000 / 63, rgb.g * 1000 / 63, rgb.b * 1000 / 63));
      };
    }
    d.restore_colours = string_capability("oc", d.restore_colours);
  }

  for (const KeyCapability& k : KEY_CAPABILITIES)
    if (has_string(k.name)) d.key_sequences.emplace_back(string_capability(k.name, ""), k.key);
  // A missing kbs falls back to DEL, which leaves the flag false.
  d.ctrl_h_is_backspace = string_capability("kbs", "\x7f") == "\b";
  *out = std::move(d);
  return true;
}

}  // namespace inv::rt

/*
 * Turns the text of the ports file into a table of destinations, one slot a port, and makes the
 * file when there is none. load_ports reads or creates the text and hands it to parse_ports, which
 * finds the slot by the port's name and leaves the rest of the line to read_destination. A
 * destination that cannot be read does not stop the others: its port stays not set up and carries
 * the reason in problem.
 */
#include "reports/routing/ports.h"

#include <array>
#include <cerrno>
#include <sstream>

#include "platform/runtime/os/regular_files.h"
#include "platform/runtime/text/code_page.h"
#include "platform/runtime/values/strings.h"
#include "reports/routing/replacing_file.h"

namespace inv::reports {

namespace {

// The carriage return counts as a blank so that a file with CRLF line ends reads the same: getline
// leaves it at the end of the line.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
  return s;
}

// The next blank-separated word of s, taken off it.
std::string_view take_word(std::string_view& s) {
  s = trim(s);
  std::size_t end = 0;
  while (end < s.size() && !is_blank(s[end])) ++end;
  std::string_view word = s.substr(0, end);
  // The rest is trimmed too, so an empty s afterwards means that nothing but blanks followed the
  // word; read_destination finds a missing device path this way.
  s = trim(s.substr(end));
  return word;
}

int port_index(std::string_view name) {
  for (int i = 0; i < PORT_COUNT; ++i)
    if (rt::equal_nocase(name, PORT_NAMES[static_cast<std::size_t>(i)])) return i;
  return -1;
}

// rest is the line after the port's name. On failure kind stays None and problem holds the reason;
// an empty rest gives None without a problem, a port simply not set up.
Destination read_destination(std::string_view rest) {
  Destination d;
  const std::string_view kind = take_word(rest);
  if (kind.empty()) return d;
  if (rt::equal_nocase(kind, "command")) {
    std::vector<std::string> words = split_words(rest, d.problem);
    // Keeps argv from being empty for a Command, which destination_summary relies on when it takes
    // argv.front(). A reason already given by split_words is kept.
    if (words.empty() && d.problem.empty()) d.problem = "the command has no program";
    if (!d.problem.empty()) return d;
    d.kind = Destination::Kind::Command;
    d.argv = std::move(words);
  } else if (rt::equal_nocase(kind, "device")) {
    if (rest.empty()) {
      d.problem = "the device has no path";
      return d;
    }
    d.kind = Destination::Kind::Device;
    // The path is all that is left of the line, blanks inside it included; quotes and backslashes
    // get no treatment as they do in a command.
    d.path = std::string(rest);
  } else {
    d.problem = "\"" + std::string(kind) + "\" is neither command nor device";
  }
  return d;
}

}  // namespace

std::vector<std::string> split_words(std::string_view line, std::string& problem) {
  std::vector<std::string> words;
  std::string word;
  // Tells an empty word from no word: a pair of quotes with nothing between sets it without adding
  // a character, so an empty argument is still pushed.
  bool in_word = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (is_blank(c)) {
      if (in_word) words.push_back(std::move(word));
      word.clear();
      in_word = false;
      continue;
    }
    in_word = true;
    if (c == '\\' && i + 1 < line.size()) {
      word += line[++i];
    } else if (c == '\'' || c == '"') {
      const std::size_t start = i;
      // Quoted text joins the word around it: a'b c'd gives the one word ab cd. i stops on the
      // closing quote, which the outer loop then steps over.
      for (++i; i < line.size() && line[i] != c; ++i) {
        if (c == '"' && line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\'))
          ++i;
        word += line[i];
      }
      if (i >= line.size()) {
        problem = "a quote opened at column " + std::to_string(start + 1) + " is not closed";
        return {};
      }
    } else {
      word += c;
    }
  }
  if (in_word) words.push_back(std::move(word));
  return words;
}

PortTable parse_ports(std::string_view text) {
  PortTable table;
  std::array<std::string, PORT_COUNT> encodings;
  std::istringstream in{std::string(text)};
  std::string raw;
  while (std::getline(in, raw)) {
    std::string_view line = trim(raw);
    if (line.empty() || line.front() == '#') continue;
    const int port = port_index(take_word(line));
    if (port < 0) continue;
    // Works on a copy of line, so a line that is not an encoding line reaches read_destination
    // with its first word still there.
    if (std::string_view rest = line; rt::equal_nocase(take_word(rest), "encoding")) {
      encodings[static_cast<std::size_t>(port)] = std::string(take_word(rest));
      continue;
    }
    // A later line for the same port replaces the earlier one as a whole.
    table[static_cast<std::size_t>(port)] = read_destination(line);
  }
  for (std::size_t i = 0; i < table.size(); ++i) {
    Destination& d = table[i];
    if (encodings[i].empty() || d.kind != Destination::Kind::Device) continue;
    if (!rt::text::CodePage::open(encodings[i])) {
      d = Destination{};
      d.problem = "the code page \"" + encodings[i] + "\" is not known";
      continue;
    }
    d.encoding = encodings[i];
  }
  return table;
}

std::string default_ports_text() {
  return "# Where inv sends a report printed on each port of its Print form.\n"
         "# One line a port: its name, then one of\n"
         "#   command PROGRAM ARGUMENTS...\n"
         "#       the program gets the report as UTF-8 text on its standard input;\n"
         "#       it is started directly, never through a shell: '...' and \"...\"\n"
         "#       keep blanks in an argument, \\ keeps the next character\n"
         "#   device PATH\n"
         "#       the report is written to the device raw, printer codes included\n"
         "#       (a USB or serial printer), its text in code page 437\n"
         "# A line NAME encoding PAGE gives a device port another code page:\n"
         "#   cp850, iso-8859-15, utf-8 or any other that ICU knows; a character\n"
         "#   the page lacks prints as ? in each column it takes\n"
         "# A port with nothing after its name is not set up.\n"
         "# lp's options cpi=18 and lpi=7 fit 133 columns and 66 lines a page on\n"
         "# A4 and Letter paper alike.\n"
         "LPT1 command lp -o cpi=18 -o lpi=7\n"
         "LPT2\n"
         "LPT3\n"
         "COM1\n"
         "COM2\n"
         "COM3\n"
         "COM4\n"
         "# For example:\n"
         "#   LPT2 command lp -d office -o cpi=18 -o lpi=7\n"
         "#   LPT3 device /dev/usb/lp0\n"
         "#   COM1 device /dev/ttyS0\n"
         "#   COM1 encoding cp850\n";
}

Ports load_ports() {
  Ports ports;
  std::string text;
  int error = 0;
  std::string why = rt::read_regular(PORTS_FILE, text, &error);
  if (error == ENOENT) {
    text = default_ports_text();
    ReplacingFile file(PORTS_FILE);
    // commit(false) does not replace, so a file that appeared after the first read is kept and
    // read instead of the defaults.
    if (file.write(text) && file.commit(false) == EEXIST) {
      // Another copy of the program wrote its own meanwhile.
      why = rt::read_regular(PORTS_FILE, text);
    } else {
      why.clear();  // written, or a folder that takes no file: the defaults hold
    }
  }
  if (!why.empty()) {
    ports.problem = std::string(PORTS_FILE) + " cannot be read: " + why + ".";
    return ports;
  }
  ports.table = parse_ports(text);
  return ports;
}

std::string destination_summary(const Destination& d) {
  switch (d.kind) {
    case Destination::Kind::Command: {
      const std::string& program = d.argv.front();
      const std::size_t slash = program.find_last_of('/');
      return slash == std::string::npos ? program : program.substr(slash + 1);
    }
    case Destination::Kind::Device:
      return d.path;
    case Destination::Kind::None:
      break;
  }
  return "not set up";
}

}  // namespace inv::reports

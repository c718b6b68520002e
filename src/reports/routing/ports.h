#pragma once
// The ports a report can be printed on (LPT1 to LPT3, COM1 to COM4) and where
// each one sends it, as the ports file in the working directory says: a
// command that takes the report on its standard input (a print spooler), or a
// device written raw (a USB or serial printer).
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace inv::reports {

constexpr int PORT_COUNT = 7;
// In the order of the print-job form and of the device marks X_P.DEVMARK1..7.
constexpr std::array<std::string_view, PORT_COUNT> PORT_NAMES{"LPT1", "LPT2", "LPT3", "COM1",
                                                               "COM2", "COM3", "COM4"};
constexpr const char* PORTS_FILE = "ports.txt";

struct Destination {
  enum class Kind { None, Command, Device };
  Kind kind = Kind::None;
  std::vector<std::string> argv;  // Command: the program and its arguments
  std::string path;               // Device
  // Device: the code page it prints in, an ICU name ("cp437", "cp850",
  // "utf-8"); set by a line "NAME encoding PAGE".
  std::string encoding = "cp437";
  std::string problem;            // why the port's line could not be read (Kind::None)
};
using PortTable = std::array<Destination, PORT_COUNT>;

// Cuts a command line into words without a shell: blanks separate words,
// '...' keeps everything up to the next ', "..." everything but \" and \\,
// and \ outside quotes keeps the next character. Nothing is expanded.
// Empty, with the reason in problem, when a quote is not closed.
std::vector<std::string> split_words(std::string_view line, std::string& problem);

// The ports file's text: one line a port, "NAME command PROGRAM ARGS..." or
// "NAME device PATH"; a port with nothing after its name is not set up; a
// line "NAME encoding PAGE" gives a device port its code page (before or
// after its device line), a page ICU does not know leaving the port not set
// up; blank lines and lines starting with # are skipped.
PortTable parse_ports(std::string_view text);
// The file a new working directory gets: LPT1 prints through lp.
std::string default_ports_text();
struct Ports {
  PortTable table;
  // Why the ports file cannot be read; no port is then set up.
  std::string problem;
};
// Reads the ports file, writing the default one first when there is none (a
// folder that takes no file leaves the default table). A name that is not a
// regular file (a named pipe, a device, a folder) is refused, never waited on.
Ports load_ports();

// A short form of the destination for the print-job form.
std::string destination_summary(const Destination& d);

}  // namespace inv::reports
